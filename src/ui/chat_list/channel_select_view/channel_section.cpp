/*
 * Turns the view's shared signals into elements and wires the clicks back to them. channel_section
 * settles title, fold and edit mode first, and only for an unfolded section asks
 * section_channel_names which channels to draw; shown_channel_name gives the row text and one of
 * the two texts a search is matched against. The delete and access buttons only set a target in
 * ViewState, from which the owner of that state draws a dialog or editor, while moves, adds and
 * rename commits call the action functions directly. Keys and lookups use the stored name, since
 * the shown one can change.
 */
#include "src/ui/chat_list/channel_select_view/channel_section.h"

#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_select_view/channel_actions.h"
#include "src/ui/chat_list/channel_service/channel_reorder.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/postability/postability.h"
#include "src/ui/components/icons.h"
#include "veltra/vdom/html.h"

namespace tavik::channel_select_view {

namespace {

using veltra::Element;

constexpr const char* kHeader =
    "display: flex; align-items: center; gap: 6px; padding: 10px 16px 4px; color: var(--tc-text-secondary);";
constexpr const char* kTitle =
    "font-size: 12px; font-weight: 700; letter-spacing: 0.5px; text-transform: uppercase; "
    "flex: 1; min-width: 0;";
constexpr const char* kTitleField =
    "font-size: 12px; font-weight: 700; text-transform: uppercase; flex: 1; min-width: 0;";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 8px; padding: 8px 16px; cursor: pointer; user-select: none;";
constexpr const char* kHash = "color: #999; font-size: 17px; width: 16px; text-align: center;";
// min-width: 0 lets the name shrink below the width of its text inside the flex row; without it a
// long name would push the controls out instead of ending in an ellipsis.
constexpr const char* kName =
    "font-size: 15px; flex: 1; min-width: 0; white-space: nowrap; overflow: hidden; "
    "text-overflow: ellipsis;";
constexpr const char* kNameField = "font-size: 15px; flex: 1; min-width: 0;";
constexpr const char* kControl =
    "border: none; background: transparent; color: var(--tc-text-secondary); cursor: pointer; font-size: "
    "14px; "
    "padding: 2px 4px;";
// Goes with the access button that has no click handler; the faded look and the cursor tell the
// member it is off.
constexpr const char* kAccessOff =
    "border: none; background: transparent; color: var(--tc-text-secondary); cursor: not-allowed; opacity: "
    "0.4; "
    "font-size: 14px; padding: 2px 4px;";
constexpr const char* kAddRow =
    "display: flex; align-items: center; gap: 8px; padding: 8px 16px; cursor: pointer;";
constexpr const char* kAddSquare =
    "width: 20px; height: 20px; border-radius: 6px; background: var(--tc-input-bg); display: flex; "
    "align-items: center; justify-content: center;";

// The rename field of a channel or the category: input, Enter, Escape, blur.
Element rename_field(const ViewState& state, const char* css, std::string kind, std::string key,
                     const std::string& text, const char* field_class) {
  using namespace veltra::html;
  // The field's own maxlength limits typing, and cut_rename_text applies the app's limit again to
  // whatever text arrives. The handlers capture kind and key by value because they run after this
  // call has returned.
  return input({class_(field_class), style(css), maxlength("40"), value(text), autofocus(true),
                on_input([state](veltra::FormData& e) {
                  state.rename.with_mut([&](std::optional<RenameState>& r) {
                    // The typed text lives in the shared rename state, not in the field. The check
                    // covers an input event that arrives once the rename has been closed; there is
                    // then nothing to write to.
                    if (r) r->text = cut_rename_text(e.value);
                  });
                }),
                on_keydown([state, kind, key](veltra::KeyboardData& e) {
                  if (e.key == "Enter") commit_rename(state, kind, key);
                  // Clearing the state is the whole cancel: with no rename set, the next render
                  // draws the plain text again.
                  if (e.key == "Escape") state.rename.set(std::nullopt);
                }),
                on_blur([state, kind, key] { commit_rename(state, kind, key); })});
}

}  // namespace

std::string shown_channel_name(const std::string& group_id, const std::string& category,
                               const std::string& name) {
  const auto& renames = chat_list::CHANNEL_RENAMES.read();
  // A local rename comes first, so it also wins over the lobby's fixed title below.
  if (auto it = renames.find(channel_key(group_id, category, name)); it != renames.end()) return it->second;
  if (chat_list::is_welcome_lobby_slug(name)) return "Welcome Lobby";
  return name;
}

std::vector<std::string> section_channel_names(const std::string& group_id, const std::string& category,
                                               const ChannelLayout& layout, const std::string& query) {
  std::vector<std::string> extra;
  // A category that the layout lacks gives an empty list here instead of an error, and the group's
  // ordered channels are then asked for without extra names.
  if (auto it = layout.find(category); it != layout.end()) extra = it->second;
  std::vector<std::string> names = chat_list::ordered_group_channels(group_id, extra);
  // The trim makes a query of spaces count as empty, which lists everything. Only ASCII letters
  // are folded, so accented capitals match just themselves.
  const std::string q = models::ascii_lower(models::trim_white_space(query));
  std::vector<std::string> shown;
  for (const std::string& n : names) {
    if (!q.empty()) {
      // Both names are searched: a channel "general" renamed to "Announcements" is found by "ann"
      // and still by "gen".
      const bool hit =
          models::ascii_lower(shown_channel_name(group_id, category, n)).find(q) != std::string::npos ||
          models::ascii_lower(n).find(q) != std::string::npos;
      if (!hit) continue;
    }
    // Checked apart from the search and with the stored name, so neither an empty query nor a
    // local rename can bring in a channel the member may not view.
    if (!postability::can_view_channel(group_id, n)) continue;
    shown.push_back(n);
  }
  return shown;
}

Element channel_section(const SectionInput& in) {
  using namespace veltra::html;
  const ViewState& state = in.state;
  const std::string cat_key = category_key(in.group_id, in.category);
  const auto& category_renames = chat_list::CATEGORY_RENAMES.read();
  auto renamed = category_renames.find(cat_key);
  const std::string title = renamed == category_renames.end() ? in.category : renamed->second;
  const auto& folded_set = state.folded.read();
  // An entry under the group's category key or under the bare category name folds the section.
  const bool folded = folded_set.contains(cat_key) || folded_set.contains(in.category);
  const bool edit = state.edit_mode.read();
  const auto rename = state.rename.read();

  // The state holds one rename for the whole view. Kind and key must both match, since the kind
  // tells a category's rename from a channel's; every other title or row stays plain text.
  Element title_el =
      rename && rename->kind == "cat" && rename->key == cat_key
          ? rename_field(state, kTitleField, "cat", cat_key, rename->text, "channel-category-rename")
          : span({class_("channel-category-title"), style(kTitle), on_click([state, cat_key, title, edit] {
                    // The field starts with the title as shown, so an earlier rename is edited
                    // further rather than begun anew from the stored category name.
                    if (edit) state.rename.set(RenameState{"cat", cat_key, title});
                  })},
                 title);
  std::vector<Element> header_controls;
  if (edit) {
    header_controls.push_back(
        button({class_("channel-category-up"), style(kControl), attr("title", "Move up")}, "↑"));
    header_controls.push_back(
        button({class_("channel-category-down"), style(kControl), attr("title", "Move down")}, "↓"));
    header_controls.push_back(button(
        {class_("channel-category-delete"), style(kControl), attr("title", "Delete"),
         on_click([state, category = in.category] {
           state.delete_category.set(category);
           // The text is emptied with each new target; a "confirm" left from an earlier dialog
           // would otherwise open this one with its delete button already enabled.
           state.delete_category_text.set("");
         }),
         dangerous_inner_html(components::icon(components::Icon::Trash, {.size = 14, .round = false}))}));
    header_controls.push_back(button({class_("channel-category-rename-button"), style(kControl),
                                      attr("title", "Rename"), on_click([state, cat_key, title] {
                                        state.rename.set(RenameState{"cat", cat_key, title});
                                      })},
                                     "✎"));
  }
  Element header = div({class_("channel-category"), style(kHeader)},
                       span({class_("channel-category-chevron"),
                             style(folded ? "color: #999; cursor: pointer; display: inline-block; transform: "
                                            "rotate(-90deg);"
                                          : "color: #999; cursor: pointer; display: inline-block;"),
                             on_click([state, cat_key] {
                               state.folded.with_mut([&](std::set<std::string>& set) {
                                 // erase returns how many entries it removed. Zero means the
                                 // section was open, so the key goes in and folds it; one means it
                                 // was folded and is now open.
                                 if (!set.erase(cat_key)) set.insert(cat_key);
                               });
                             })},
                            "⌄"),
                       std::move(title_el), veltra::fragment(std::move(header_controls)));
  // Leaves before any channel is looked up. A folded section therefore has neither rows nor an add
  // row, in edit mode too.
  if (folded) return div({class_("channel-section")}, std::move(header));

  const std::vector<std::string> names =
      section_channel_names(in.group_id, in.category, state.layout.read(), state.search_query.read());
  std::vector<Element> rows;
  for (const std::string& n : names) {
    // Made from the stored name, so a row keeps its identity when its shown name changes, and the
    // same key can be compared with the open rename.
    const std::string key = channel_key(in.group_id, in.category, n);
    const std::string shown = shown_channel_name(in.group_id, in.category, n);
    const bool lobby = chat_list::is_welcome_lobby_slug(n);
    Element name_el = rename && rename->kind == "chan" && rename->key == key
                          ? rename_field(state, kNameField, "chan", key, rename->text, "channel-rename-field")
                          : span({class_("channel-row-name"), style(kName)}, shown);
    if (!edit) {
      rows.push_back(div({veltra::html::key(key), class_("channel-row"), attr("data-channel", n), style(kRow),
                          on_click([in, n, lobby] {
                            if (lobby) {
                              // The lobby is opened by its fixed slug and needs no cached record,
                              // so it can be selected before the channel list has loaded.
                              in.on_select_channel(std::string(kLobby));
                              return;
                            }
                            // The id is looked up at the click, so a list that arrived after the
                            // drawing counts. A channel without a cached id is passed on as an
                            // empty string, which the receiver of the callback has to handle.
                            in.on_select_channel(
                                chat_list::find_cached_channel_id(in.group_id, n).value_or(""));
                          })},
                         span({style(kHash)}, "#"), std::move(name_el)));
      continue;
    }
    std::vector<Element> controls;
    controls.push_back(button({class_("channel-move-up"), style(kControl), attr("title", "Move up"),
                               on_click([state, group = in.group_id, category = in.category, n] {
                                 // The delta is one place: -1 is toward the top, +1 toward the
                                 // bottom. The layout signal itself is handed over, so the move
                                 // works on the layout at the time of the click and not on the one
                                 // drawn.
                                 channel_service::move_channel_in_layout(state.layout, group, category, n,
                                                                         -1);
                               })},
                              "↑"));
    controls.push_back(button({class_("channel-move-down"), style(kControl), attr("title", "Move down"),
                               on_click([state, group = in.group_id, category = in.category, n] {
                                 channel_service::move_channel_in_layout(state.layout, group, category, n,
                                                                         +1);
                               })},
                              "↓"));
    // The lobby gets no access button at all; for other channels the button is drawn either way
    // and only its handler depends on may_manage.
    if (!lobby) {
      if (in.may_manage) {
        controls.push_back(button(
            {class_("channel-access"), style(kControl),
             attr("title", in.open_group ? "Viewing is public; edit who can post" : "Who can view and post?"),
             on_click([state, group = in.group_id, n] {
               // A channel the server does not know yet opens with no id: its
               // access is then kept on this device only.
               const postability::ResolvedChannel ref = postability::resolve_group_channel(group, n);
               state.access.set(AccessTarget{
                   postability::is_uuid_form(ref.channel_id) ? ref.channel_id : std::string(), n});
             }),
             dangerous_inner_html(components::icon(components::Icon::Eye, {.size = 14, .round = false}))}));
      } else {
        controls.push_back(button(
            {class_("channel-access"), style(kAccessOff),
             attr("title", "You need the “Who can view & post” permission"),
             dangerous_inner_html(components::icon(components::Icon::Eye, {.size = 14, .round = false}))}));
      }
    }
    controls.push_back(button(
        {class_("channel-delete"), style(kControl), attr("title", "Delete"),
         on_click([state, key, n, shown, lobby] {
           if (lobby) return;
           // The target carries the stored name beside the shown one: the dialog's text uses the
           // shown name, while the key and stored name identify the channel.
           state.delete_channel.set(DeleteChannelTarget{key, n, shown});
           state.delete_channel_text.set("");
         }),
         dangerous_inner_html(components::icon(components::Icon::Trash, {.size = 14, .round = false}))}));
    controls.push_back(button(
        {class_("channel-rename"), style(kControl), attr("title", "Rename"), on_click([state, key, shown] {
           // Starts from the shown name; for the lobby without a rename that is "Welcome Lobby",
           // not its slug.
           state.rename.set(RenameState{"chan", key, shown});
         })},
        "✎"));
    rows.push_back(div({veltra::html::key(key), class_("channel-row channel-row-edit"),
                        attr("data-channel", n), style(kRow)},
                       span({style(kHash)}, "#"), std::move(name_el), veltra::fragment(std::move(controls))));
  }
  Element add_row = veltra::empty();
  if (edit) {
    add_row = div({class_("channel-add"), style(kAddRow),
                   on_click([state, group = in.group_id, category = in.category, names] {
                     confirm_add_channel(state, group, category, names);
                   })},
                  span({style(kAddSquare)}, "+"), span({style("font-size: 14px;")}, "Add channel"));
  }
  return div({class_("channel-section")}, std::move(header),
             div({class_("channel-rows")}, veltra::fragment(std::move(rows))), std::move(add_row));
}

}  // namespace tavik::channel_select_view
