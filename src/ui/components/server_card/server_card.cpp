/*
 * Renders a group's card as a bottom sheet and lets its name and description be edited in place.
 * SERVER_CARD drives it: open_server_card fills it, ServerCardOverlay turns it into a mounted
 * ServerCard, and the card's on_close empties it again. Inside the card, `editing` shows the
 * pencil buttons, a pencil sets `active_field`, and that swaps the text for an input bound to a
 * local signal. A commit passes the local text to the group functions and then settles what the
 * field shows from the stored row.
 */
#include "src/ui/components/server_card/server_card.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/server_card/server_card_signal.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/groups_api/channel_profile.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_config_sync/group_profile.h"
#include "src/ui/state/member_names/group_mentions.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::components {

namespace {

// The text whose input is open. It is held as an optional, where empty means that both show as
// plain text, so the two inputs are never open together.
enum class Field { Name, Bio };

using palette::kAccent;
using palette::kBgSecondary;
using palette::kInputBg;
using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;

std::string icon_svg(int px, components::Icon which, std::string_view stroke_width) {
  return components::icon(which, {.size = px, .stroke_width = stroke_width});
}

// The group's stored row, if the user has one.
std::optional<wire::UserGroupRecord> stored_row(std::string_view group_id) {
  // Searches the list from the start and returns a copy, so the caller holds nothing that points
  // into USER_GROUPS when a later save changes it.
  const auto& rows = groups_api::USER_GROUPS.peek();
  auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id);
  if (row == rows.end()) return std::nullopt;
  return *row;
}

std::string group_link_text(std::string_view group_id) {
  const auto& slugs = groups_api::SERVER_GROUP_URL_SLUGS.read();
  // An empty slug counts as none: both cases show the placeholder, so a link that ends in a bare
  // "/g/" never appears.
  if (auto slug = slugs.find(group_id); slug != slugs.end() && !slug->second.empty())
    return config::app_config().web_front.host + "/g/" + slug->second;
  return "Group link is being prepared\u2026";
}

std::uint64_t member_count(std::string_view group_id) {
  // A cached count wins, even when it is 0. Without one, the number of mention candidates stands
  // in for it.
  if (auto cached = groups_api::group_cache_lookup(group_id)) return *cached;
  return member_names::mention_candidates(group_id).size();
}

std::string group_photo(std::string_view group_id, const std::string& passed) {
  const auto& photos = groups_api::GROUP_PHOTOS.read();
  // An entry in GROUP_PHOTOS wins over the address passed in, even if the entry is empty. `passed`
  // counts only when the group has no entry.
  if (auto photo = photos.find(group_id); photo != photos.end()) return photo->second;
  return passed;
}

}  // namespace

veltra::Element ServerCard(const ServerCardProps& p) {
  using namespace veltra::html;
  auto editing = veltra::use_signal(false);
  // Starts from the name the card was opened with, whereas the description below starts from the
  // stored row, or empty when the user has no row for this group. From then on both hold what is
  // typed, not what is stored.
  auto name_edit = veltra::use_signal([&p] { return p.name; });
  auto description_edit = veltra::use_signal([&p] {
    auto row = stored_row(p.group_id);
    return row ? row->bio() : std::string();
  });
  auto active_field = veltra::use_signal([] { return std::optional<Field>(); });

  // The handlers below run on later events, when the reference `p` may no longer hold, so they
  // capture copies of these strings by value.
  const std::string group_id = p.group_id;
  const std::string opened_name = p.name;
  // Nothing waits on a commit. The field then shows the stored name, so a
  // refused, blank or trimmed name never looks saved as typed.
  auto commit_name = [group_id, opened_name, name_edit, editing] {
    group_config_sync::save_group_profile(group_id, name_edit.peek(), std::nullopt);
    // Looked up after the save, so a name that was applied is the one picked up here. With no
    // stored row, the field goes back to the name the card was opened with.
    auto row = stored_row(group_id);
    name_edit.set(row ? row->name() : opened_name);
    editing.set(false);
  };
  // One that was not applied shows the stored text again.
  auto commit_bio = [group_id, description_edit] {
    // Passes only the description, with nullopt in the name's place. When it is applied, the typed
    // text stays in the field and the stored row isn't read. Edit mode isn't touched here, unlike
    // in commit_name.
    if (groups_api::update_channel_profile(group_id, std::nullopt, description_edit.peek())) return;
    auto row = stored_row(group_id);
    description_edit.set(row ? row->bio() : std::string());
  };

  // Read once for the whole render, so the pencils and the toggle's label and border agree with
  // each other.
  const bool is_editing = editing.read();
  const std::optional<Field> active = active_field.read();

  // Captures by reference because it is called only while this render runs. The click handler it
  // creates lives longer and therefore copies the signal and the field. `shrink` set to true adds
  // flex-shrink: 0, which keeps the pencil at its 22 px beside a long description.
  auto edit_button = [&](Field field, bool shrink) {
    return span({style(fmt::format("width: 22px; height: 22px; display: flex; align-items: center; "
                                   "justify-content: center; cursor: pointer; border-radius: 6px; color: {}; "
                                   "background: {};{}",
                                   kTextSecondary, kInputBg, shrink ? " flex-shrink: 0;" : "")),
                 dangerous_inner_html(icon_svg(12, components::Icon::Edit, "1.8")),
                 on_click([active_field, field] { active_field.set(field); })});
  };

  veltra::Element name_row;
  // `active` alone decides between input and text; `is_editing` matters only in the text form,
  // where it adds the pencil. Each keystroke goes into name_edit, which is where commit_name takes
  // the text from.
  if (active == Field::Name) {
    name_row =
        div({style("display: flex; align-items: center; gap: 8px; min-width: 0;")},
            input({type("text"), placeholder("Channel name"), value(name_edit.read()),
                   style(fmt::format(
                       "flex: 1; min-width: 0; font-size: 24px; font-weight: 800; color: {}; background: "
                       "{}; border: 1px solid {}; border-radius: 8px; padding: 4px 10px; outline: none;",
                       kTextPrimary, kInputBg, kAccent)),
                   on_input([name_edit](veltra::FormData& e) { name_edit.set(e.value); }),
                   on_blur([commit_name] { commit_name(); }),
                   on_keydown([commit_name, active_field](veltra::KeyboardData& e) {
                     // Other keys are left alone, so typing goes on as usual through on_input.
                     if (e.key != "Enter") return;
                     commit_name();
                     // Closes the input after the commit has put the stored name in name_edit, so
                     // the plain text that replaces it shows that name and not the typed one.
                     active_field.set(std::nullopt);
                   })}));
  } else {
    // Shows name_edit, not p.name, so a rename made in this card is visible even though its props
    // still carry the old name. The pencil is wrapped in an optional so that both branches of the
    // choice have one type.
    name_row =
        div({style("display: flex; align-items: center; gap: 8px; min-width: 0;")},
            div({class_("tc-nowrap-ellipsis"),
                 style(fmt::format("font-size: 24px; font-weight: 800; color: {}; flex: 1; min-width: 0;",
                                   kTextPrimary))},
                name_edit.read()),
            is_editing ? std::optional(edit_button(Field::Name, false)) : std::nullopt);
  }

  veltra::Element description_row;
  if (active == Field::Bio) {
    // Enter is left to the textarea: it starts a new line.
    description_row = div(
        {style("display: flex; align-items: flex-start; gap: 8px; margin-top: 6px;")},
        textarea({placeholder("Channel description"), value(description_edit.read()),
                  style(fmt::format("flex: 1; min-width: 0; font-size: 14px; line-height: 1.5; color: {}; "
                                    "background: {}; border: 1px solid {}; border-radius: 8px; padding: 6px "
                                    "10px; outline: none; resize: vertical; min-height: 60px;",
                                    kTextPrimary, kInputBg, kAccent)),
                  on_input([description_edit](veltra::FormData& e) { description_edit.set(e.value); }),
                  on_blur([commit_bio] { commit_bio(); })}));
  } else {
    // Reads the local signal too, so an applied description shows at once. The row aligns to the
    // top, which keeps the pencil beside the first line of a long text.
    description_row =
        div({style("display: flex; align-items: flex-start; gap: 8px; margin-top: 6px;")},
            div({style(fmt::format("font-size: 14px; color: {}; line-height: 1.5; flex: 1; min-width: 0;",
                                   kTextSecondary))},
                description_edit.read()),
            is_editing ? std::optional(edit_button(Field::Bio, true)) : std::nullopt);
  }

  // The id, a dot and the link share one line. min-width: 0 on the link lets it become narrower
  // than its text, so a long address gives way instead of widening the sheet. The link is plain
  // text without a click handler.
  auto link_row = div({style("display: flex; align-items: center; gap: 8px; margin-top: 4px; min-width: 0;")},
                      span({style(fmt::format("font-size: 14px; color: {};", kTextSecondary))}, p.group_id),
                      span({style(fmt::format("font-size: 12px; color: {};", kTextSecondary))}, "\u00b7"),
                      span({class_("tc-nowrap-ellipsis"),
                            style(fmt::format("font-size: 13px; color: {}; min-width: 0;", kAccent))},
                           group_link_text(p.group_id)));

  // Only the member count depends on the group; the "Community" and "Unencrypted" chips are fixed
  // text. The row wraps, so a narrow window moves chips to a second line.
  auto chips_row = div(
      {style("display: flex; align-items: center; gap: 8px; margin-top: 10px; flex-wrap: wrap;")},
      div({style(
              fmt::format("display: flex; align-items: center; gap: 6px; padding: 4px 10px; border-radius: "
                          "12px; background: {}; font-size: 12px; font-weight: 600; color: {};",
                          kBgSecondary, kTextSecondary))},
          span({style("width: 14px; height: 14px; display: inline-flex;"),
                dangerous_inner_html(icon_svg(14, components::Icon::People, "2"))}),
          "Community"),
      div({style(fmt::format("display: flex; align-items: center; gap: 6px; font-size: 13px; color: {};",
                             kTextSecondary))},
          span({style(fmt::format(
              "width: 8px; height: 8px; border-radius: 50%; background: {}; display: inline-block;",
              kTextSecondary))}),
          fmt::format("{} Members", member_count(p.group_id))),
      div({style("display: flex; align-items: center; gap: 6px; padding: 3px 10px; border-radius: 12px; "
                 "font-size: 12px; font-weight: 700; background: rgba(255, 152, 0, 0.14); color: #FF9500; "
                 "border: 1px solid rgba(255, 152, 0, 0.45);")},
          span({style("width: 12px; height: 12px; display: inline-flex;"),
                dangerous_inner_html(icon_svg(12, components::Icon::LockOpen, "2"))}),
          "Unencrypted"));

  // Positioned absolutely, so it has to be placed inside the cover's relative div below to land in
  // that corner. The click flips the value that `editing` has at that moment, not the one this
  // render saw, because a commit may have switched it off since.
  auto edit_toggle =
      div({style(fmt::format(
               "position: absolute; top: 12px; right: 12px; display: flex; align-items: center; gap: "
               "4px; padding: 5px 10px; border-radius: 999px; background: rgba(0,0,0,0.4); "
               "backdrop-filter: blur(6px); border: 1px solid {}; cursor: pointer; font-size: 11px; "
               "font-weight: 700; color: {};",
               is_editing ? kAccent : std::string_view("rgba(255,255,255,0.15)"), kAccent)),
           on_click([editing] { editing.set(!editing.peek()); })},
          span({style("width: 12px; height: 12px; display: inline-flex;"),
                dangerous_inner_html(icon_svg(12, components::Icon::Edit, "1.8"))}),
          is_editing ? "Editing" : "Edit",
          span({style(fmt::format(
                   "font-size: 9px; padding: 1px 5px; border-radius: 999px; background: {}; color: {};",
                   kSeparator, kAccent))},
               "MOD"));

  // Shared by the two rows below, which are dimmed and have no click handler.
  const std::string inactive_text =
      fmt::format("font-size: 16px; font-weight: 500; color: {};", kTextSecondary);
  auto inactive_rows = div(
      {style(
          "margin: 0 10px 16px; background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
      div({style(fmt::format("padding: 14px 16px; border-bottom: 0.5px solid {}; cursor: not-allowed; "
                             "opacity: 0.6;",
                             kSeparator))},
          span({style(inactive_text)}, "Report Group")),
      div({style("padding: 14px 16px; cursor: not-allowed; opacity: 0.6;")},
          span({style(inactive_text)}, "Leave Server")));

  // A copy for the backdrop's click handler, which runs after this render has returned.
  auto on_close = p.on_close;
  // Backdrop and sheet are siblings, and z-index 501 over 500 puts the sheet on top. bottom_offset
  // is used twice, to raise the sheet and to shorten it: with 50 the sheet starts 50 px up and may
  // be 80vh - 50px tall, so its top edge stays within 80vh. The avatar hangs 28 px below the cover
  // and the text block starts with 36 px of padding, which leaves 8 px between them. The avatar
  // takes p.name, so it doesn't follow the typing.
  return veltra::fragment(
      {div({attr("data-server-card", "backdrop"),
            style("position: fixed; inset: 0; background: transparent; z-index: 500;"),
            on_click([on_close] { on_close(); })}),
       div({attr("data-server-card", "sheet"),
            style(fmt::format(
                "position: fixed; bottom: {0}px; left: 50%; transform: translateX(-50%); width: "
                "100%; z-index: 501; background: var(--tc-bg-secondary); border-radius: 14px 14px 0 "
                "0; max-height: calc(80vh - {0}px); overflow-y: auto; padding-bottom: "
                "var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 16px));",
                p.bottom_offset)),
            stop_propagation_handler()},
           div({style("display: flex; justify-content: center; padding: 8px 0 4px;")},
               div({style("width: 36px; height: 4px; border-radius: 2px; background: #C7C7CC;")})),
           div({style("position: relative; margin: 0 10px 0;")},
               div({style(
                   "width: 100%; height: 120px; background: var(--tc-bg-primary); border-radius: 12px 12px "
                   "0 0;")}),
               div({style("position: absolute; bottom: -28px; left: 16px; border: 3px solid "
                          "var(--tc-bg-secondary); border-radius: 16px; overflow: hidden;")},
                   veltra::component(Avatar, {.name = p.name,
                                              .image_url = group_photo(p.group_id, p.photo_url),
                                              .size = 60,
                                              .is_group = true})),
               std::move(edit_toggle)),
           div({style("padding: 36px 20px 12px;")}, std::move(name_row), std::move(description_row),
               std::move(link_row), std::move(chips_row)),
           std::move(inactive_rows))});
}

veltra::Element ServerCardOverlay() {
  const std::optional<ServerCardTarget>& target = SERVER_CARD.read();
  // With no target the card is gone from the tree, and its unsaved texts go with it.
  if (!target) return veltra::empty();
  // Keyed by group: another group's card mounts with state of its own.
  return veltra::component(ServerCard,
                           {.group_id = target->group_id,
                            .name = target->name,
                            .photo_url = target->photo_url,
                            .on_close = [] { SERVER_CARD.set(std::nullopt); },
                            .bottom_offset = 0},
                           veltra::Key(target->group_id));
}

// Works whether or not a card is open: setting SERVER_CARD replaces the current target.
void open_server_card(std::string group_id, std::string name) {
  // Stays empty when no picture is stored yet. The card still finds one that arrives later, since
  // group_photo looks in GROUP_PHOTOS first on each render.
  std::string photo;
  const auto& photos = groups_api::GROUP_PHOTOS.peek();
  // The lookup needs group_id, so it has to come before the next line moves it away.
  if (auto it = photos.find(group_id); it != photos.end()) photo = it->second;
  SERVER_CARD.set(ServerCardTarget{std::move(group_id), std::move(name), std::move(photo)});
}

}  // namespace tavik::components
