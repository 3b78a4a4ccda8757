/*
 * Draws a system line as a centred pill, plain or clickable. The raw text is read twice, once for
 * a restored message's target and once for the words to show, and whether there is a target picks
 * the pill. A click does not navigate by itself: it writes the jump target signal in the row
 * handles, and whoever reads that signal acts on it.
 */
#include "src/ui/chat_view/message_row/system_pill.h"

#include <string>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_view/message_row/body_blocks.h"
#include "src/ui/components/icons.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

constexpr const char* kSystemPillRow = "display: flex; justify-content: center; padding: 6px 16px;";
// The "{}" is the text colour, filled in by fmt::format when the pill is drawn; a literal brace
// added to this style would have to be doubled. The clickable style below works the same way.
constexpr const char* kSystemPill =
    "max-width: 82%; text-align: center; font-size: 12px; font-weight: 500; line-height: 1.45; color: {}; "
    "background: rgba(128,128,128,0.14); padding: 5px 12px; border-radius: 12px; white-space: pre-wrap; "
    "word-break: break-word;";
constexpr const char* kRestoredPill =
    "max-width: 82%; text-align: center; font-size: 12px; font-weight: 500; line-height: 1.45; color: {}; "
    "background: rgba(128,128,128,0.14); padding: 5px 12px; border-radius: 12px; cursor: pointer; display: "
    "inline-flex; align-items: center; gap: 6px; white-space: pre-wrap; word-break: break-word;";

}  // namespace

veltra::html::Attr jump_to_restored(const RowHandles& handles,
                                    const std::optional<body_markers::RestoredTarget>& target) {
  using namespace veltra::html;
  // An empty attribute lets callers pass the result straight into an element without testing for a
  // target first.
  if (!target) return Attr::nothing();
  // The handler holds its own copies of the signal and the target, because the click comes long
  // after the referenced parameters may be gone. Stopping propagation keeps the click from also
  // reaching handlers on the elements around it.
  return on_click(
      [jump = handles.jump_target, target = *target] {
        // The title is looked up at the click, not at the render, so a title learned in between is
        // used; an unknown chat goes by its id.
        jump.set(JumpTarget{target.chat_id,
                            chat_list::known_chat_title(target.chat_id).value_or(target.chat_id),
                            target.message_id});
      },
      Propagation::Stop);
}

veltra::Element system_pill(const MessageRowProps& p, std::string_view text) {
  using namespace veltra::html;
  // The target has to come from the raw text, since the display text has the restored marker taken
  // out.
  const auto target = body_markers::restored_target_of(text);
  const body_markers::DisplayText display = body_markers::derive_display_text(text);
  // This is a view into the display text, which must stay alive until the strings below are copied
  // from it.
  std::string_view shown = display.text;
  // The marker goes before the trim, so the space after it goes too: "[chat-audit] Group renamed"
  // is shown as "Group renamed".
  if (body_markers::starts_with_chat_audit(shown)) shown.remove_prefix(body_markers::kChatAuditMarker.size());
  shown = models::trim_white_space(shown);
  const std::string colour = "var(--tc-text-secondary)";
  return div(
      {attr("data-msg-id", std::to_string(p.message.id())), style(kSystemPillRow)},
      target
          ? span({attr("data-system-pill", "restored"), title("Jump to the restored message"),
                  style(fmt::format(kRestoredPill, colour)), jump_to_restored(p.handles, target)},
                 span({}, std::string(shown)),
                 span({style("display: inline-flex;"),
                       dangerous_inner_html(components::icon(components::Icon::ArrowUpRight, {.size = 12}))}))
          : span({attr("data-system-pill", "1"), style(fmt::format(kSystemPill, colour))},
                 std::string(shown)));
}

}  // namespace tavik::chat_view::message_row
