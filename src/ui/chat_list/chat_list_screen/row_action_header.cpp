/*
 * Builds the bar of actions for one chat row and the dialog shown when a pin is refused. The row
 * is picked by the id in `menu_target`: setting it shows the bar, clearing it hides the bar.
 * Buttons pass their work on to the row action functions and then clear the target, except for the
 * move arrows, which leave the bar open. A refused pin sets `pin_limit_open`, which the dialog
 * reads, so the two elements are tied only through the shared signals.
 */
#include "src/ui/chat_list/chat_list_screen/row_action_header.h"

#include <fmt/format.h>

#include "src/ui/chat_list/chat_list_screen/row_actions.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

using veltra::Element;

constexpr const char* kHeader =
    "display: flex; align-items: center; justify-content: space-between; gap: 8px; padding: 10px 12px; "
    "min-height: 44px; background: var(--tc-bg-primary); border-bottom: 0.5px solid var(--tc-separator);";
// `min-width: 0` here and on the title lets a long title shrink to an ellipsis and not push the
// buttons out of the bar.
constexpr const char* kLeft =
    "display: flex; align-items: center; gap: 8px; min-width: 0; flex: 1; cursor: pointer;";
constexpr const char* kClose = "width: 20px; height: 20px; display: flex; flex-shrink: 0;";
constexpr const char* kTitle = "font-size: 16px; font-weight: 600; min-width: 0;";
constexpr const char* kGroup =
    "display: flex; align-items: center; gap: 0; flex-shrink: 0; border-radius: 8px; overflow: hidden";
constexpr const char* kButton =
    "height: 30px; display: flex; align-items: center; gap: 4px; padding: 0 8px; border: none; "
    "background: var(--tc-bg-secondary); color: var(--tc-text-primary); ";
constexpr const char* kIcon = "width: 15px; height: 15px; display: flex;";
constexpr const char* kLabel = "font-size: 13px; font-weight: 600; white-space: nowrap;";

constexpr components::OverlayLook kPinLimitLook{
    .z_index = 9300, .backdrop = "rgba(0,0,0,0.5)", .padding = "24px"};
constexpr const char* kCard =
    "background: var(--tc-bg-primary); border-radius: 16px; padding: 24px; max-width: 320px; width: 100%; "
    "border: 1px solid var(--tc-separator); box-shadow: 0 12px 40px rgba(0,0,0,0.35); text-align: center;";
constexpr const char* kCardTitle = "font-size: 17px; font-weight: 700;";
constexpr const char* kCardText = "font-size: 14px; line-height: 1.5; text-align: center; margin: 20px 0;";
constexpr const char* kOk =
    "width: 100%; padding: 12px; border-radius: 12px; background: #3F4147; border: 1px solid #4E5058; "
    "color: #FFFFFF; font-size: 15px; font-weight: 600; cursor: pointer;";

// `id` names both the parameter and the html helper, so the helper needs its full name in the
// body. The icon goes in as raw markup, so pass only markup from `components::icon`, never text
// from a chat. An empty label gives a button with the icon alone.
Element action_button(std::string id, std::string icon, std::string label, std::string extra_style,
                      veltra::Callback<> run) {
  using namespace veltra::html;
  std::vector<Element> parts;
  parts.push_back(span({style(kIcon), dangerous_inner_html(std::move(icon))}));
  if (!label.empty()) parts.push_back(span({style(kLabel)}, std::move(label)));
  return button({veltra::html::id(std::move(id)), type("button"), style(std::string(kButton) + extra_style),
                 on_click([run] { run(); })},
                std::move(parts));
}

}  // namespace

Element row_action_header(const RowActionState& s, const std::vector<ChatListEntry>& entries,
                          const std::set<std::string>& archived) {
  using namespace veltra::html;
  // Read, not peeked, so the bar is rendered again when the target changes.
  const std::optional<std::string> target = s.menu_target.read();
  if (!target) return veltra::empty();
  const ChatListEntry* row = nullptr;
  for (const ChatListEntry& e : entries) {
    if (e.id == *target) row = &e;
  }
  // The target can name a chat that has since left the list; then there is no bar, though the
  // signal keeps its value.
  if (!row) return veltra::empty();
  // The click handlers below run after this call has returned, so they capture copies and not a
  // pointer into `entries`.
  const ChatListEntry entry = *row;
  const bool is_archived = archived.contains(entry.id);
  const bool pinned = is_chat_pinned(entry.id, entry.pinned_by_default);
  const PinInputs inputs = pin_inputs(entries, archived);
  const auto close = [menu = s.menu_target] { menu.set(std::nullopt); };

  std::vector<Element> buttons;
  // The notes row gets the arrows even when it is not pinned; `move_pinned` adds an id that the
  // order lacks.
  if (pinned || entry.id == kSelfNotesEntryId) {
    // The handler keeps the pinned ids as of this render. It does not close the bar, so a row can
    // be moved several places in a row of clicks.
    buttons.push_back(action_button(
        "row-action-up",
        components::icon(components::Icon::ChevronUp, {.size = 15, .stroke_width = "2.5", .round = false}),
        "", "cursor: pointer;", [id = entry.id, ids = inputs.pinned_ids] { move_pinned(id, ids, true); }));
    buttons.push_back(action_button(
        "row-action-down",
        components::icon(components::Icon::ChevronDown, {.size = 15, .stroke_width = "2.5", .round = false}),
        "", "cursor: pointer;", [id = entry.id, ids = inputs.pinned_ids] { move_pinned(id, ids, false); }));
  }
  buttons.push_back(
      action_button("row-action-pin", components::icon(components::Icon::Pin, {.size = 15, .round = false}),
                    pinned ? "Unpin" : "Pin",
                    is_archived ? "cursor: not-allowed; opacity: 0.4;" : "cursor: pointer; opacity: 1;",
                    [s, entry, is_archived, count = inputs.pinned_count, close] {
                      switch (toggle_pin(entry.id, entry.pinned_by_default, is_archived, count)) {
                        case PinOutcome::Unchanged:
                          // Nothing happened, so the bar stays open; this return skips the `close`
                          // below.
                          return;
                        case PinOutcome::LimitReached:
                          // The bar closes as well, leaving the dialog alone on screen.
                          s.pin_limit_open.set(true);
                          break;
                        case PinOutcome::Pinned:
                        case PinOutcome::Unpinned:
                          break;
                      }
                      close();
                    }));
  buttons.push_back(action_button(
      "row-action-archive", components::icon(components::Icon::Archive, {.size = 15, .round = false}),
      is_archived ? "Unarchive" : "Auto Archive", "cursor: pointer;", [s, id = entry.id, close] {
        // `toggle_archive` stores the new set and returns it; setting the signal is what updates
        // the screen. The set is peeked at click time, so changes made since the render are kept.
        s.archived_chats.set(toggle_archive(id, s.archived_chats.peek()));
        close();
      }));
  buttons.push_back(action_button(
      "row-action-report", components::icon(components::Icon::Flag, {.size = 15, .round = false}),
      entry.is_group ? "Report Group" : "Report Message", "cursor: pointer;", [entry, close] {
        // `entry` is the handler's own copy, so the report does not depend on the row still being
        // listed.
        report_chat(entry);
        close();
      }));
  return div({id("row-action-header"), style(kHeader)},
             div({id("row-action-close"), style(kLeft), on_click(close)},
                 span({style(kClose),
                       dangerous_inner_html(components::icon(
                           components::Icon::Close, {.size = 20, .stroke_width = "2.5", .round = false}))}),
                 span({class_("tc-nowrap-ellipsis"), style(kTitle)}, entry.title)),
             div({style(kGroup)}, std::move(buttons)));
}

// Closing by the backdrop or by OK does the same thing: it turns the flag off, and the next render
// returns nothing.
Element pin_limit_dialog(const veltra::Signal<bool>& open) {
  using namespace veltra::html;
  if (!open.read()) return veltra::empty();
  auto close = [open] { open.set(false); };
  return components::overlay(
      {.name = "pin-limit",
       .look = kPinLimitLook,
       .on_close = close,
       .card_style = std::string(kCard),
       .backdrop_id = "pin-limit-dialog"},
      {div({style(kCardTitle)}, "Pin limit reached"),
       div({style(kCardText)},
           fmt::format("You can pin up to {} chats. Unpin one first, then pin this chat.", kChatPinCap)),
       button({id("pin-limit-ok"), type("button"), style(kOk), on_click(close, Propagation::Stop)}, "OK")});
}

}  // namespace tavik::chat_list
