/*
 * Puts together the channel screen of one group and keeps its layout in step with storage and the
 * service. The signals from make_state are shared with the rail, the section and the dialogs,
 * which report back by setting them. On mount the saved layout is loaded, given a default if it
 * lacks one, and open_group starts the fetches. The channel list lands in GROUP_CHANNELS_CACHE,
 * and from there one effect reconciles the layout while another subscribes the channels. Setting a
 * target signal opens a dialog or the access editor, and clearing it closes that again.
 */
#include "src/ui/chat_list/channel_select_view/channel_select_view.h"

#include <algorithm>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"
#include "src/ui/chat_list/channel_access_editor/channel_dialog_look.h"
#include "src/ui/chat_list/channel_select_view/channel_actions.h"
#include "src/ui/chat_list/channel_select_view/channel_section.h"
#include "src/ui/chat_list/channel_select_view/group_rail.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/tab_bar.h"
#include "src/ui/groups_api/group_channels.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/group_config_sync/channel_access_refresh.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "wire/channel_subscriptions.h"
#include "wire/frame_senders.h"

namespace tavik::channel_select_view {

namespace {

using veltra::Element;

constexpr const char* kScreen =
    "display: flex; height: 100vh; background: var(--tc-bg-primary); color: var(--tc-text-primary); "
    "overflow: hidden;";
// position: relative makes this column the frame for the tab bar, which is placed absolutely at
// its bottom edge.
constexpr const char* kColumn =
    "flex: 1; min-width: 0; display: flex; flex-direction: column; position: relative;";
// The later padding-top replaces the 12px of the shorthand: on a screen with a 47px top inset the
// header gets 63px, without an inset 16px.
constexpr const char* kHeader =
    "display: flex; align-items: center; gap: 10px; padding: 12px 16px; padding-top: "
    "calc(env(safe-area-inset-top, "
    "0px) + 16px); background: var(--tc-header-bg); cursor: pointer;";
constexpr const char* kHeaderName =
    "font-size: 15px; font-weight: 700; white-space: nowrap; overflow: hidden; text-overflow: ellipsis;";
constexpr const char* kToolbar = "display: flex; align-items: center; gap: 8px; padding: 8px 16px;";
constexpr const char* kSearchButton =
    "flex: 1; height: 32px; border: none; border-radius: 8px; background: var(--tc-input-bg); color: "
    "var(--tc-text-secondary); text-align: left; padding: 0 10px; cursor: pointer;";
constexpr const char* kSearchField =
    "flex: 1; height: 32px; border: none; border-radius: 8px; background: var(--tc-input-bg); color: "
    "var(--tc-text-primary); padding: 0 10px;";
constexpr const char* kEditOn =
    "width: 32px; height: 32px; border-radius: 8px; border: none; cursor: pointer; color: "
    "var(--tc-text-primary); "
    "background: var(--tc-input-bg);";
constexpr const char* kEditOff =
    "width: 32px; height: 32px; border-radius: 8px; border: none; cursor: pointer; color: "
    "var(--tc-text-secondary); background: transparent;";
// The 72px at the bottom let the last row scroll clear of the tab bar, which lies over the list
// and takes no room of its own.
constexpr const char* kList = "flex: 1; overflow-y: auto; padding: 4px 0 72px;";
constexpr const char* kTabBar = "position: absolute; left: 0; right: 0; bottom: 0; z-index: 700;";
constexpr const char* kDialogText = "font-size: 14px; color: var(--tc-text-secondary); line-height: 1.5;";
constexpr const char* kDialogField =
    "width: 100%; box-sizing: border-box; margin: 12px 0; height: 36px; border-radius: 8px; border: none; "
    "background: var(--tc-input-bg); color: var(--tc-text-primary); padding: 0 10px;";
constexpr const char* kDialogButtons = "display: flex; justify-content: flex-end; gap: 8px;";
constexpr const char* kCancel =
    "border: none; border-radius: 8px; padding: 8px 14px; background: var(--tc-input-bg); color: "
    "var(--tc-text-primary); cursor: pointer;";
constexpr const char* kDeleteOn =
    "border: none; border-radius: 8px; padding: 8px 14px; background: #FF3B30; color: white; cursor: "
    "pointer;";
constexpr const char* kDeleteOff =
    "border: none; border-radius: 8px; padding: 8px 14px; background: var(--tc-input-bg); color: "
    "var(--tc-text-primary); cursor: not-allowed; opacity: 0.4;";

// The braces evaluate the use_signal calls from left to right, so the hooks run in the same order
// on each render. That order must also follow ViewState's fields: several signals share a type,
// and two of those swapped would still compile.
ViewState make_state() {
  return {veltra::use_signal(false),
          veltra::use_signal(std::string()),
          veltra::use_signal(false),
          veltra::use_signal(std::optional<RenameState>()),
          veltra::use_signal(std::optional<DeleteChannelTarget>()),
          veltra::use_signal(std::string()),
          veltra::use_signal(std::optional<std::string>()),
          veltra::use_signal(std::string()),
          veltra::use_signal(std::optional<AccessTarget>()),
          veltra::use_signal(std::vector<RailRow>()),
          veltra::use_signal(std::optional<std::string>()),
          veltra::use_signal(std::set<std::string>()),
          veltra::use_signal(ChannelLayout())};
}

// Opening a group: configuration and access, the channel list, the
// member's roles. The realtime subscriptions follow the cache (below).
void open_group(const std::string& group_id) {
  group_config_sync::ensure_group_config(group_id);
  group_config_sync::refresh_channel_access(group_id);
  // The channel list is fetched in the background, so the view first draws from whatever the cache
  // holds. The group id is captured by value because the task outlives this call.
  identity::spawn_for_session([group_id]() -> veltra::Task<void> {
    auto channels = co_await groups_api::list_all_group_channels_bounded(group_id);
    // A failed fetch and an empty answer both leave the cached list alone, so a lost connection
    // doesn't empty the view.
    if (!channels || channels->empty()) co_return;
    // Filled outside the cache and then moved in with one change, so readers see either the old
    // list or the full new one. Only this group's entry is replaced.
    chat_list::ChannelRecordsList list;
    for (auto& record : *channels) *list.add_entries() = std::move(record);
    chat_list::GROUP_CHANNELS_CACHE.with_mut([&](chat_list::GroupChannelsCacheMap& cache) {
      (*cache.mutable_entries())[group_id] = std::move(list);
    });
  });
  // Starts without waiting for the channel list; neither result depends on the other here.
  channel_service::refresh_member_roles(group_id, false);
}

// The typed text stays in the caller's signal, and the caller's close has to clear both target and
// text, since the overlay and Cancel do nothing but call it. The lead is followed directly by the
// bold word "confirm", so it must end in "Type " with its space.
Element delete_dialog(const char* dialog_id, const std::string& title, const std::string& lead,
                      veltra::Signal<std::string> text, std::function<void()> close,
                      std::function<void()> confirm) {
  using namespace veltra::html;
  // Reading the signal here ties the button to the typing: each change draws the dialog again and
  // decides anew whether delete is enabled.
  const bool enabled = confirms_delete(text.read());
  return components::overlay(
      {.name = dialog_id,
       .look = chat_list::kChannelDialogBackdrop,
       .on_close = close,
       .card_style = std::string(chat_list::kChannelDialogCard),
       .backdrop_id = dialog_id},
      {div({style(chat_list::kChannelDialogTitle)}, title),
       div({style(kDialogText)}, lead, b({}, "confirm"), " below to proceed."),
       input({class_("delete-confirm-field"), style(kDialogField),
              placeholder("Type confirm to enable delete"), value(text.read()),
              on_input([text](veltra::FormData& e) { text.set(e.value); })}),
       div({style(kDialogButtons)},
           button({class_("delete-cancel"), style(kCancel), on_click([close] { close(); })}, "Cancel"),
           button({class_("delete-confirm"), style(enabled ? kDeleteOn : kDeleteOff), disabled(!enabled),
                   on_click([confirm, enabled] {
                     // Checked in the handler as well, so the delete doesn't rest on the disabled
                     // attribute alone.
                     if (enabled) confirm();
                   })},
                  "Delete"))});
}

// The group's name as its row in the user's groups holds it now (a rename,
// another member's too, lands there), else the name the opener knew.
std::string shown_group_name(const std::string& group_id, const std::string& known) {
  for (const wire::UserGroupRecord& row : groups_api::USER_GROUPS.read()) {
    if (row.id() != group_id) continue;
    // The first row with this id decides. If its name is blank the search stops, and the name the
    // opener passed in is used, so the header isn't left empty by a blank row.
    if (!models::trim_white_space(row.name()).empty()) return row.name();
    break;
  }
  return known;
}

}  // namespace

// Props and the state's signal handles are captured by value in the handlers, which run after this
// render has returned. The hooks and effects come before the elements and under no condition, so
// each render calls them in the same order.
Element ChannelSelectView(const ChannelSelectViewProps& props) {
  using namespace veltra::html;
  const ViewState state = make_state();
  const std::string group_id = props.group_id;

  // Mounted per group: the layout, its default and the opening steps are this group's.
  veltra::use_hook([&] {
    ChannelLayout layout = chat_list::load_added_channels(group_id);
    // Has a value only if the "Channels" entry was missing. A stored entry, even an empty one,
    // passes through without a save.
    if (auto with_default = with_default_layout(layout)) {
      layout = std::move(*with_default);
      chat_list::save_added_channels(group_id, layout);
    }
    // Set before open_group, so the work it starts finds this group's layout in place and not the
    // empty one from make_state.
    state.layout.set(std::move(layout));
    open_group(group_id);
    return true;
  });

  // The view saves every change of its layout at once, so a stored layout
  // that differs was written behind its back (a create the service never
  // saved took its channel back): the view takes it, in edit mode too.
  veltra::use_effect([state, group_id] {
    // The value is dropped on purpose: the read subscribes this effect to saves, and without it a
    // layout stored elsewhere would not be noticed.
    chat_list::ADDED_CHANNELS_SAVES.read();
    ChannelLayout stored = chat_list::load_added_channels(group_id);
    // A stored layout without the "Channels" entry is ignored, so a cleared store can't empty the
    // view. The view's own layout is peeked at, not read, so a change to it doesn't by itself run
    // this effect.
    if (stored.contains(kChannelsCategory) && stored != state.layout.peek())
      state.layout.set(std::move(stored));
  });

  veltra::use_effect([state, group_id] {
    // Channels must not shift under the user while they are being edited. The edit flag is read
    // before the return, so leaving edit mode runs the effect again and catches up with what
    // arrived meanwhile.
    if (state.edit_mode.read()) return;
    // Read only to subscribe: the reconcile leaves archived channels out, so it has to run again
    // when that set changes.
    chat_list::ARCHIVED_CHANNELS.read();
    const ChannelLayout layout = state.layout.read();
    const std::vector<std::string> listed = live_cached_channel_names(group_id);
    // Writing the layout wakes this effect again, and it ends there because an already reconciled
    // layout gives no value. With channels b and c, a layout of lobby, a, b becomes lobby, b, c;
    // the second run finds nothing to change.
    if (auto next = reconciled_channels(group_id, layout)) {
      state.layout.with_mut([&](ChannelLayout& l) { l[std::string(kChannelsCategory)] = std::move(*next); });
      // Saved after the signal is set, so the effect above, which follows saves, finds the stored
      // and the shown layout equal and leaves both alone.
      chat_list::save_added_channels(group_id, state.layout.peek());
    }
    // Once the service lists a channel under its name, that name replaces the local rename. An
    // empty list says nothing about names, so the renames stay.
    if (!listed.empty()) drop_listed_renames(group_id, listed);
  });

  // Every cached channel of the group is subscribed once per session run; the
  // realtime registry forgets at sign-out and asks again on every open.
  veltra::use_effect([group_id] {
    const auto& cache = chat_list::GROUP_CHANNELS_CACHE.read().entries();
    auto entry = cache.find(group_id);
    // No entry means the list hasn't loaded yet. The read above has already subscribed the effect,
    // so it runs again when the entry arrives.
    if (entry == cache.end()) return;
    for (const wire::ChannelRecord& record : entry->second.entries()) {
      const std::string id(models::trim_white_space(record.channel_uuid()));
      // The effect runs on each change of the cache, for other groups too, so the registry is
      // asked first to keep a channel from being subscribed twice. Records with a blank id have
      // nothing to subscribe to.
      if (!id.empty() && !wire::is_channel_subscribed(id)) wire::send_subscribe_frame(id);
    }
  });

  veltra::use_effect([state] { follow_user_groups(state.rail_rows); });

  // Either is enough: the group's owner needs no separate power. The section uses the result to
  // decide whether its access button can be clicked.
  const bool may_manage = groups_api::self_is_group_owner(group_id) ||
                          groups_api::self_has_power(group_id, groups_api::kManageChannelsPower);
  const bool open_flag = groups_api::group_open_flag(group_id);

  std::string photo;
  {
    const auto& photos = groups_api::GROUP_PHOTOS.read();
    // Looked up with find, so a group without a photo leaves the address empty and adds no entry
    // to the shared map.
    if (auto it = photos.find(group_id); it != photos.end()) photo = it->second;
  }
  const std::string group_name = shown_group_name(group_id, props.group_name);
  Element header =
      div({class_("channel-select-header"), style(kHeader), on_click([props] { props.on_header(); })},
          veltra::component(components::Avatar,
                            {.name = group_name, .image_url = photo, .size = 28, .is_group = true}),
          span({class_("channel-select-title"), style(kHeaderName)}, group_name));

  Element search =
      state.search_open.read()
          ? div({style("flex: 1; display: flex; gap: 4px;")},
                input({class_("channel-search-field"), style(kSearchField), placeholder("Search channels"),
                       autofocus(true), value(state.search_query.read()),
                       on_input([state](veltra::FormData& e) { state.search_query.set(e.value); })}),
                button({class_("channel-search-clear"), style(kCancel), on_click([state] {
                          // The query is emptied along with closing the field. The section filters
                          // by the query whether or not the field is open, so a leftover text
                          // would keep hiding channels with nothing on screen to explain it.
                          state.search_query.set("");
                          state.search_open.set(false);
                        })},
                       "✕"))
          : button({class_("channel-search-open"), style(kSearchButton),
                    on_click([state] { state.search_open.set(true); })},
                   "Search");
  const bool edit = state.edit_mode.read();
  Element toolbar = div({style(kToolbar)}, std::move(search),
                        button({class_("channel-edit-switch"), style(edit ? kEditOn : kEditOff),
                                attr("title", edit ? "Done" : "Edit"),
                                on_click([state, group_id] { toggle_edit_mode(state, group_id); })},
                               edit ? "✓" : "✎"));

  Element section = channel_section({.group_id = group_id,
                                     .category = std::string(kChannelsCategory),
                                     .state = state,
                                     .may_manage = may_manage,
                                     .open_group = open_flag,
                                     .on_select_channel = props.on_select_channel});

  Element tab_bar =
      div({style(kTabBar)},
          veltra::component(components::TabBar, {.active = props.tab, .on_select = props.on_select_tab}));

  Element channel_dialog = veltra::empty();
  if (auto target = state.delete_channel.read()) {
    // Clears target and text together: the missing target takes the dialog away, and the empty
    // text makes the next one start with its button off.
    auto close = [state] {
      state.delete_channel.set(std::nullopt);
      state.delete_channel_text.set("");
    };
    channel_dialog = delete_dialog(
        "delete-channel-dialog", "Delete channel",
        "You are about to delete # " + target->display_name + ". This cannot be undone. Type ",
        state.delete_channel_text, close, [state, group_id] { delete_channel_confirmed(state, group_id); });
  }
  Element category_dialog = veltra::empty();
  if (auto category = state.delete_category.read()) {
    auto close = [state] {
      state.delete_category.set(std::nullopt);
      state.delete_category_text.set("");
    };
    const auto& renames = chat_list::CATEGORY_RENAMES.read();
    auto renamed = renames.find(category_key(group_id, *category));
    // The dialog names the category as the user sees it, while the state keeps the stored name,
    // which the rename key is built from.
    const std::string shown = renamed == renames.end() ? *category : renamed->second;
    category_dialog = delete_dialog("delete-category-dialog", "Delete category",
                                    "You are about to delete the \"" + shown +
                                        "\" category and every channel in it. This cannot be undone. Type ",
                                    state.delete_category_text, close,
                                    [state, group_id] { delete_category_confirmed(state, group_id); });
  }
  Element editor = veltra::empty();
  // The id in the target may be empty, for a channel that has no uuid yet, so the name is passed
  // along to identify it.
  if (auto target = state.access.read()) {
    editor = veltra::component(chat_list::ChannelAccessEditor,
                               {.group_id = group_id,
                                .channel_id = target->channel_id,
                                .channel_name = target->channel_name,
                                .on_close = [state] { state.access.set(std::nullopt); }});
  }

  // The dialogs, the editor and the rail's menu sit beside the column and not inside the list, so
  // they neither scroll with it nor are placed relative to the column.
  return div({id("screen-channel-select"), class_("channel-select-view"), style(kScreen)},
             group_rail({.current_group = group_id,
                         .state = state,
                         .on_back = props.on_back,
                         .on_select_group = props.on_select_group}),
             div({style(kColumn)}, std::move(header), std::move(toolbar),
                 div({class_("channel-list"), style(kList)}, std::move(section)), std::move(tab_bar)),
             std::move(channel_dialog), std::move(category_dialog), std::move(editor),
             rail_menu(state, group_id));
}

}  // namespace tavik::channel_select_view
