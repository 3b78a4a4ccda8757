#pragma once
// The frame arms that the dispatcher applies itself, one function each; only
// dispatch_wire_frame.cpp and the tests call them. Each takes the decoded
// arm, which is hostile input; one taking it mutable may move its texts out.
// Main thread only.

#include "wire/proto/call_frames.pb.h"
#include "wire/proto/group_frames.pb.h"
#include "wire/proto/message_frames.pb.h"
#include "wire/proto/session_frames.pb.h"
#include "wire/proto/social_frames.pb.h"

namespace tavik::call_runtime::detail {

void apply_message(wire::Message& message);
void apply_friendship_event(const wire::FriendshipEvent& event);
void apply_friend_request(const wire::FriendRequest& request);
void apply_friend_tags_changed(const wire::FriendshipTagsChanged& change);
void apply_reaction(const wire::ReactionChanged& change);
// The message reads as deleted wherever this device shows or keeps it.
void apply_delete(const wire::Delete& deleted);
// Parks the frame: at the end of the loop's turn, the latest frame of each
// chat and sender is applied, once.
void apply_typing(const wire::Typing& typing);
void apply_call_ended(const wire::CallEnded& ended);
void apply_censor_change(const wire::MessageCensorChanged& change);
void apply_lock_change(const wire::GroupLockChanged& change);
void apply_account_banned(const wire::AccountBanned& banned);
void apply_ready(const wire::Ready& ready);

}  // namespace tavik::call_runtime::detail
