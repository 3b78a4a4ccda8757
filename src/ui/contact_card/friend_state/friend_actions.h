#pragma once
// The friend actions the contact card and the chat view start: each sends
// its request once, then changes the friend-state sets, records a Home-feed
// line with a desktop notification and schedules the user-state push. A
// failure is logged and its text goes to FRIEND_ACTION_ERROR, which the
// background host shows as a toast. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::friend_state {

// The text of the last failed friend action; empty when none is waiting.
inline veltra::GlobalSignal<std::string> FRIEND_ACTION_ERROR{[] { return std::string(); }};

// Shows a waiting FRIEND_ACTION_ERROR text with show_toast and clears it.
// Reads the signal (subscribes): an effect calls it.
void toast_friend_action_error();

struct FriendRequestInput {
  std::optional<std::string> account_id;  // resolved from the handle when blank
  std::string handle;                     // sent as the recipient handle when not blank
  std::string source;                     // normalised before sending
  std::vector<std::string> tags;          // the tags chosen in the send sheet
  // Where the card that sends it was opened from ("the Home feed"); blank
  // when unknown.
  std::string context_label;
};

// Sends the request. On success, with a known id: the id enters the sent
// requests and leaves the received ones and the chosen tags are kept. The
// Home line reads "Sent friend request to {name}." and, on a line of its
// own, "they tapped into your contact card from {context}" (without " from
// {context}" when blank); the desktop notification shows the first as its
// title and the second as its body.
veltra::Task<void> send_friend_request(FriendRequestInput input);

// The "accept" action. On success: the tags, the request marked handled,
// the friend entered, the id out of the received and sent requests, and the
// Home line "Accepted the friend request from {name}.".
veltra::Task<void> accept_friend_request_task(std::string account_id, std::string handle,
                                              std::vector<std::string> tags);

// The "block" action; on success the id enters BLOCKED_USERS. Failures go to
// FRIEND_ACTION_ERROR.
veltra::Task<void> block_user_from_group(std::string account_id);

// The same block, told by toast: "User blocked", or "Couldn't block user —
// try again" on failure.
veltra::Task<void> block_user_with_toast(std::string account_id);

// The "unblock" action after the caller has already removed the id from
// BLOCKED_USERS; a failure is only logged (the next re-pull restores the
// server's view).
veltra::Task<void> unblock_user_task(std::string account_id);

// Withdraws a sent request ("cancel") or removes a friend ("delete") in the
// background; a failure's text goes to FRIEND_ACTION_ERROR.
void spawn_friendship_removal(std::string action, std::string account_id);

}  // namespace tavik::friend_state
