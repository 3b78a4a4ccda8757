/*
 * Draws a ticket composer: the attach menu, the strip of staged files, the text field and the send
 * button. It keeps no state of its own; text, staged list and menu state are signals from the
 * owner, which rendering reads and the handlers write. Picking, retrying and removing go to the
 * attachment functions, which change the same list and so bring about the next render. The send
 * rule is worked out once per render and decides both the button's look and whether a click calls
 * on_send.
 */
#include "src/ui/settings/support_tickets/ticket_composer.h"

#include <fmt/format.h>

#include <algorithm>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/components/icons.h"
#include "src/ui/media_upload/attachment_texts.h"
#include "src/ui/settings/support_tickets/ticket_attachments.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::support_tickets {

// A single entry that is uploading or shows a status blocks the send, even beside text or finished
// files. The loop therefore looks at the whole list before it allows anything: with one uploaded
// and one uploading entry the answer is no. Otherwise one uploaded file is enough without text,
// and text of nothing but white space counts as none.
bool ticket_send_allowed(std::string_view text, const Attachments& staged, bool disabled) {
  if (disabled) return false;
  bool uploaded = false;
  for (const auto& entry : staged) {
    if (entry.uploading || entry.status) return false;
    uploaded = uploaded || entry.uploaded.has_value();
  }
  return uploaded || !models::trim_white_space(text).empty();
}

namespace {

using veltra::Element;

constexpr const char* kTile =
    "height: 54px; display: flex; flex-direction: column; align-items: center; justify-content: center; gap: "
    "3px; color: #DBDEE1; cursor: pointer;";

// The second tile carries the line that divides the two, so the first must be built with false.
Element menu_tile(std::string_view label, std::string icon, bool second, veltra::Callback<> on_pick) {
  using namespace veltra::html;
  return div(
      {attr("data-ticket-attach-entry", label),
       style(second ? std::string(kTile) + " border-left: 1px solid var(--tc-separator);" : kTile),
       on_click([on_pick] { on_pick(); })},
      span({style("width: 20px; height: 20px; display: flex;"), dangerous_inner_html(std::move(icon))}),
      span({style("font-size: 9.5px; color: #949BA4;")}, std::string(label)));
}

Element attach_menu(const TicketComposerProps& props) {
  using namespace veltra::html;
  // Copies the signal handles instead of keeping the props, because the click comes after this
  // function has returned and the reference may be gone by then.
  const auto pick = [list = props.staged, menu = props.menu_open](PickMode mode) {
    return veltra::Callback<>([list, menu, mode] {
      // Closed before the picker starts, so the menu is gone whether the pick brings files, fails
      // or is cancelled.
      menu.set(false);
      veltra::spawn(pick_ticket_attachments(list, mode));
    });
  };
  return div(
      {attr("data-ticket-attach-menu", props.composer_id),
       style("display: grid; grid-template-columns: repeat(2, 80px); width: 160px; margin: 8px 0 0 12px; "
             "padding: 0; background: #232428; border: 1px solid var(--tc-separator); overflow: hidden;")},
      menu_tile("Photo/Video", components::icon(components::Icon::Media, {.size = 20, .stroke_width = "1.9"}),
                false, pick(PickMode::Media)),
      menu_tile("File", components::icon(components::Icon::File, {.size = 20, .stroke_width = "1.9"}), true,
                pick(PickMode::File)));
}

// Goes by the prefix of the type: a picture frame for images, a triangle for videos and a
// paperclip for everything else, an empty type included.
std::string_view strip_icon(std::string_view mime) {
  if (mime.starts_with("image/")) return "\U0001F5BC\uFE0F";
  if (mime.starts_with("video/")) return "\u25B6";
  return "\U0001F4CE";
}

// Shows one staged file with its icon, name, second line and controls. The handlers keep the
// entry's id and not the entry, since the list may have changed by the time of the click. The id
// is also the tile's key, so the other tiles keep their identity when one is removed.
Element strip_tile(const PendingTicketAttachment& entry, const veltra::Signal<Attachments>& list) {
  using namespace veltra::html;
  const bool failed = entry.status.has_value();
  // An upload in progress hides any status, a status hides the size, and the size shows only when
  // neither is there.
  std::string second = entry.uploading ? "Uploading\u2026"
                       : failed        ? *entry.status
                                       : media_upload::byte_size_text(entry.byte_size);
  std::optional<Element> retry;
  // A failure without the waiting mark, such as a file that is too large, gets the red line but no
  // Retry; removing it is the only control left.
  if (failed && entry.waiting) {
    retry = div({attr("data-ticket-staged-retry", entry.id),
                 style("font-size: 10px; font-weight: 700; color: var(--tc-text-primary); cursor: pointer;"),
                 on_click([list, id = entry.id] { retry_ticket_attachment(list, id); })},
                "Retry");
  }
  return div(
      {key(entry.id), attr("data-ticket-staged", entry.id),
       style(fmt::format("display: flex; align-items: center; gap: 7px; min-width: 150px; max-width: 220px; "
                         "padding: 7px 8px; border-radius: 9px; background: var(--tc-bg-secondary); border: "
                         "0.5px solid {};",
                         failed ? "#FF3B30" : "var(--tc-separator)"))},
      span({style("font-size: 17px; flex-shrink: 0;")}, std::string(strip_icon(entry.mime))),
      div({style("min-width: 0; flex: 1;")},
          div({class_("tc-nowrap-ellipsis"), style("font-size: 12px; color: var(--tc-text-primary);")},
              entry.name),
          div({attr("data-ticket-staged-line", ""), class_("tc-nowrap-ellipsis"),
               style(fmt::format("font-size: 10px; color: {};",
                                 failed ? "#FF3B30" : "var(--tc-text-secondary)"))},
              std::move(second))),
      std::move(retry),
      div({attr("data-ticket-staged-remove", entry.id),
           style("font-size: 16px; line-height: 1; color: var(--tc-text-secondary); cursor: pointer; "
                 "flex-shrink: 0;"),
           on_click([list, id = entry.id] { remove_ticket_attachment(list, id); })},
          "\u00D7"));
}

Element staged_strip(const Attachments& entries, const veltra::Signal<Attachments>& list) {
  using namespace veltra::html;
  std::vector<Element> tiles;
  for (const auto& entry : entries) tiles.push_back(strip_tile(entry, list));
  return div(
      {attr("data-ticket-strip", ""), style("display: flex; gap: 6px; overflow-x: auto; padding: 8px 12px 0; "
                                            "-webkit-overflow-scrolling: touch;")},
      std::move(tiles));
}

}  // namespace

// Reading the signals here ties the composer to them, so a change of text, list or menu renders it
// again. The click handlers copy the two decisions of that render, which is why they must be
// computed before the elements are built.
veltra::Element TicketComposer(const TicketComposerProps& props) {
  using namespace veltra::html;
  const Attachments& staged = props.staged.read();
  const bool allowed = ticket_send_allowed(props.text.read(), staged, props.disabled);
  // Nine staged files still leave the button open, ten close it. The picker applies the limit
  // again, since one pick can bring more files than there is room for.
  const bool attach_open = !props.disabled && staged.size() < kMaxTicketAttachments;
  const auto text = props.text;
  const auto send = props.on_send;
  std::optional<Element> menu;
  if (props.menu_open.read()) menu = attach_menu(props);
  std::optional<Element> strip;
  // An empty list gives no strip at all, so its padding takes no space above the field.
  if (props.show_strip && !staged.empty()) strip = staged_strip(staged, props.staged);
  return div(
      {attr("data-ticket-composer", props.composer_id),
       style(
           "position: relative; background: var(--tc-input-bg); border-top: 0.5px solid var(--tc-separator); "
           "flex-shrink: 0;")},
      std::move(menu), std::move(strip),
      div({style("display: flex; align-items: flex-end; padding: 8px 12px; gap: 6px; padding-bottom: "
                 "calc(var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px)) + 8px);")},
          div({attr("data-ticket-attach", props.composer_id),
               style(
                   fmt::format("width: 36px; height: 36px; border-radius: 50%; background: #383A40; display: "
                               "flex; align-items: center; justify-content: center; cursor: {}; opacity: {}; "
                               "flex-shrink: 0; margin-bottom: 4px;",
                               attach_open ? "pointer" : "not-allowed", attach_open ? "1" : "0.45")),
               on_click([attach_open, menu = props.menu_open] {
                 // The button is a plain div that no disabled state protects, so the handler tests
                 // the condition itself. The menu state is peeked at because a handler needs the
                 // present value and no subscription.
                 if (attach_open) menu.set(!menu.peek());
               })},
              span({style("width: 20px; height: 20px;"),
                    dangerous_inner_html(components::icon(
                        components::Icon::Plus, {.size = 20, .color = "#949BA4", .stroke_width = "2.5"}))})),
          div({style("flex: 1; background: #383A40; border-radius: 24px; padding: 0 14px; display: flex; "
                     "align-items: flex-end; min-height: 44px;")},
              textarea(
                  {attr("data-ticket-field", props.composer_id), attr("rows", "1"), value(text.read()),
                   placeholder(props.placeholder), attr("maxlength", "4096"), disabled(props.disabled),
                   style("flex: 1 1 auto; width: 100%; min-width: 0; border: none; background: transparent; "
                         "outline: none; font-size: 16px; font-family: inherit; line-height: 22px; height: "
                         "22px; max-height: 132px; resize: none; overflow-y: auto; color: #DBDEE1; "
                         "caret-color: #DBDEE1; -webkit-appearance: none; appearance: none; padding: 0; "
                         "margin: 11px 0; cursor: text; touch-action: auto; overflow-wrap: normal; "
                         "word-break: normal; text-align: left;"),
                   on_input([text](veltra::FormEvent& e) {
                     // Every input is cut here as well as by maxlength, which browsers count in
                     // UTF-16 units and apply only to the user's own editing. The cut counts
                     // characters, so one of several bytes is not split.
                     text.set(std::string(models::first_chars(e.value, kTicketTextMaxChars)));
                   })})),
          div({attr("data-ticket-send", props.composer_id),
               style(fmt::format(
                   "width: 36px; height: 36px; border-radius: 50%; background: #383A40; display: "
                   "flex; align-items: center; justify-content: center; cursor: {}; flex-shrink: 0; "
                   "opacity: {}; margin-bottom: 4px;",
                   allowed ? "pointer" : "not-allowed", allowed ? "1" : "0.45")),
               on_click([allowed, send] {
                 // The cursor and the dimming do not stop a click, so this test is what holds back
                 // a send while a file is uploading.
                 if (allowed) send();
               })},
              span({style("width: 18px; height: 18px;")},
                   svg({attr("viewBox", "0 0 24 24"), attr("width", "18"), attr("height", "18")},
                       path({attr("d", "M2 21 23 12 2 3v7l15 2-15 2v7z"), attr("fill", "white"),
                             attr("stroke", "none")}))))));
}

}  // namespace tavik::support_tickets
