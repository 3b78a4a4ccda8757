#pragma once
// Forwarding one message to the picked chats: the sheet's handlers, the
// channel list load of a group row, and the detached task that sends to each
// target in the order they were picked, shows each copy in its chat at once
// as a typed message shows (open view, else stored list), settles it there by
// its answer (the chat's row shows an accepted one), and reports the outcome
// in one toast (plus the notice dialog when some chats refused). Main thread
// only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "veltra/task.h"

namespace tavik::chat_view {

struct ForwardJob {
  std::vector<std::pair<std::string, std::string>> targets;  // (chat id, label), in pick order
  std::string text;
  std::string origin;           // the source chat; empty: the copy names none
  std::int64_t message_id = 0;  // the source message's server id
  std::uint32_t delivered = 0;  // the own notes target, handed over already
  std::uint32_t total = 0;
};

struct ForwardTally {
  std::uint32_t sent = 0;
  std::uint32_t queued = 0;
  std::vector<std::string> failures;
  bool operator==(const ForwardTally&) const = default;
};

// The copy's body: the text with a forward line naming the source message,
// or the text alone (an earlier forward line dropped) when there is no source
// a recipient could open (no chat, no server id).
std::string forwarded_text(std::string_view text, std::string_view origin, std::int64_t message_id);

// Counts one answer: sent (accepted, or a duplicate on the wire), queued
// (no connection, 429 or 5xx: the outbox keeps it) or a failure line.
void tally_forward(ForwardTally& tally, const std::string& label, const api::SendChatResult& result);

// The toast of a finished forward; none when nothing was sent or queued and
// nothing failed.
std::optional<std::string> forward_toast_text(const ForwardTally& tally, std::uint32_t total);
// "Couldn’t forward — " and the failure lines; none without failures.
std::optional<std::string> forward_notice_text(const ForwardTally& tally);

// The toast always shows; the notice is written only while the view lives.
veltra::Task<void> forward_task(ForwardJob job, veltra::Signal<std::optional<std::string>> notice);

// The sheet for the message (the menu's Forward entry), with nothing picked.
void open_forward_sheet(const MessageMenuState& s, ForwardRequest request);
void on_forward_close(const MessageMenuState& s);
// Nothing without a pick. Closes the sheet before anything is sent; the own
// notes pick goes to `send_self_note`.
void on_forward_send(const MessageMenuState& s,
                     const veltra::Callback<conversation::SelfNote>& send_self_note);
// Adds the pick, or takes it back when its chat is picked already.
void toggle_forward_pick(const MessageMenuState& s, ForwardPick pick);
// Expands the group (collapsing any other) or collapses it; expanding
// starts the group's configuration read, and its channel load when no list
// is cached.
void on_forward_group_tap(const MessageMenuState& s, const std::string& group_id);

// Stores a non-empty list in the channel cache. A failure with
// `show_errors` collapses the group and says so in a toast.
veltra::Task<void> load_forward_channels(std::string group_id, bool show_errors,
                                         veltra::Signal<std::optional<std::string>> expanded,
                                         veltra::Signal<std::set<std::string>> loads);

}  // namespace tavik::chat_view
