/*
 * Draws the line of a call from its log record, with one builder for one-to-one calls and one for
 * group calls. The texts come from body_look; this code adds the live state, read from the call
 * signals while the row is drawn. A one-to-one row only shows text, while a group row becomes
 * clickable when its call can be joined from this chat.
 */
#include "src/ui/chat_view/message_row/call_rows.h"

#include <string>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/calls/call_roster.h"
#include "src/ui/calls/call_state.h"
#include "src/ui/calls/join_call.h"
#include "src/ui/chat_view/message_row/body_look.h"
#include "src/ui/components/icons.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

constexpr const char* kCallRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 12px; border-radius: 12px; cursor: "
    "default; "
    "background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.12); max-width: 320px; width: "
    "max-content;";
constexpr const char* kJoinableRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 12px; border-radius: 12px; cursor: "
    "pointer; "
    "background: rgba(88,101,242,0.12); border: 1px solid #5865F2; max-width: 320px; width: max-content;";
constexpr const char* kCallIcon = "font-size: 18px; line-height: 1; flex-shrink: 0;";
// The braces are filled with a colour by fmt::format, so a literal brace added here would have to
// be doubled.
constexpr const char* kCallLine =
    "font-size: 13px; font-weight: 600; color: {}; white-space: nowrap; overflow: hidden; text-overflow: "
    "ellipsis;";
constexpr const char* kGroupIcon = "width: 22px; height: 22px; flex: 0 0 auto; color: {}; display: flex;";
constexpr const char* kSuffix =
    "font-size: 13px; font-weight: 700; flex: 0 0 auto; white-space: nowrap; color: {};";

// Subscribes to the call state and the ended calls, so the line follows the call.
PendingCall pending_call_now(const std::string& call_id) {
  // Both signals are read before any return, so the row stays subscribed to each whichever answer
  // comes out.
  const auto* live = std::get_if<calls::call_states::Active>(&calls::CALL_STATE.read());
  const bool ended = calls::ENDED_CALL_IDS.read().contains(call_id);
  // The ended set wins over the live state: a call found in both reads as over, not as in
  // progress.
  if (ended) return PendingCall::Over;
  return live != nullptr && live->info.call_id == call_id ? PendingCall::InProgress : PendingCall::Ringing;
}

veltra::Element one_to_one_row(const BodyContext& c, const calls::CallLogRecord& record) {
  using namespace veltra::html;
  const wire::ChatMessage& m = c.message;
  // The other party is seen from the line's writer: the peer on an outgoing line, "you" on one the
  // peer wrote.
  const std::string other =
      m.is_outgoing() ? models::trimmed(c.props.handles.peer_name.read()) : std::string("you");
  // Only a pending line asks for the live state. A closed line passes Ringing, which
  // call_line_text ignores for it, and so does not subscribe to the call signals.
  return div({attr("data-call-row", "1"), style(kCallRow)},
             span({style(kCallIcon)}, record.is_video ? "\U0001F4F9" : "\u260E\uFE0F"),
             span({attr("data-call-line", "1"), style(fmt::format(kCallLine, "var(--tc-text-primary)"))},
                  call_line_text(record, body_writer_name(c), other,
                                 record.outcome == calls::CallLineOutcome::LinePending
                                     ? pending_call_now(record.call_id)
                                     : PendingCall::Ringing)));
}

veltra::Element group_row(const BodyContext& c, const calls::CallLogRecord& record) {
  using namespace veltra::html;
  // The line names no room: the row's chat is where the call runs.
  const std::string chat_id = c.props.chat_id;
  const bool joinable = calls::is_joinable_call(chat_id, record.call_id);
  // The call running here counts the seats its roster holds; a line of
  // another call counts nobody.
  calls::RosterCount seats{.count = 0, .cap = kGroupCallCapacity};
  // Only a joinable row reads the roster counts. Without an entry for the chat it keeps 0 of 16,
  // and a cap of 0 in the entry also leaves 16 in place.
  if (joinable) {
    const auto& counts = calls::CALL_ROSTER_COUNTS.read();
    if (auto found = counts.find(chat_id); found != counts.end()) {
      seats.count = found->second.count;
      if (found->second.cap > 0) seats.cap = found->second.cap;
    }
  }
  const std::string title = group_call_title(record, body_writer_name(c), seats.count, seats.cap);
  const std::string colour = joinable ? "#5865F2" : "var(--tc-text-secondary)";
  // The handler runs after this function has returned, so it holds its own copies of the ids and
  // the video flag rather than references into the record.
  auto join = [chat_id, call_id = record.call_id, video = record.is_video] {
    // The join itself is handed to the gate as a callback, so nothing is joined at the moment of
    // the click unless the gate runs it.
    pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.join_call, "Join this call?", "Join",
                        [chat_id, call_id, video] { calls::spawn_join_call(chat_id, call_id, video); });
  };
  // A row that cannot be joined gets no click handler at all. On a joinable one the click stops
  // here and does not reach the handler of the message row around it.
  return div(
      {attr("data-group-call-row", joinable ? "joinable" : "read-only"),
       style(joinable ? std::string(kJoinableRow) : std::string(kCallRow) + " opacity: 0.6;"),
       joinable ? on_click(std::move(join), Propagation::Stop) : Attr::nothing()},
      span({style(fmt::format(kGroupIcon, record.is_video ? "#5865F2" : "#888")),
            dangerous_inner_html(components::icon(components::Icon::Video, {.size = 22}))}),
      span({attr("data-call-line", "1"), style(fmt::format(kCallLine, "var(--tc-text-primary)"))}, title),
      span({attr("data-call-suffix", "1"), style(fmt::format(kSuffix, colour))},
           joinable ? "\u00B7 Join" : "\u00B7 Read only"));
}

}  // namespace

veltra::Element call_row(const BodyContext& c, const calls::CallLogRecord& record) {
  return record.is_group ? group_row(c, record) : one_to_one_row(c, record);
}

}  // namespace tavik::chat_view::message_row
