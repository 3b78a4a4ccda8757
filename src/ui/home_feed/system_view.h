#pragma once
// The System view of the notes chat: the friend-relationship events and
// system notes as messages, worded from the user's side or the other's.
// Main thread only (names come from the profile cache).

#include <string_view>
#include <vector>

#include "src/ui/state/ui_flags/notice_records.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::home_feed {

inline constexpr std::string_view kSystemViewLoading = "Loading\u2026";

// One message per event, in the events' order: "system_note" and "system"
// show their own text; the friend kinds read "You sent a friend request to
// X." when `own_account_id` is the actor and "X sent you a friend request."
// otherwise. An event of another kind shows its own text, or nothing when it
// has none. With no events while `loading`, the one message "Loading…".
std::vector<wire::ChatMessage> build_system_view(const std::vector<ui_flags::FriendEvent>& events,
                                                 std::string_view own_account_id, bool loading);

// The System view as the notes chat shows it now: FRIEND_EVENTS, worded for
// the signed-in account, while FRIEND_EVENTS_LOADING says whether they are
// still loading. Reads both (subscribes).
std::vector<wire::ChatMessage> self_notes_system_view();

}  // namespace tavik::home_feed
