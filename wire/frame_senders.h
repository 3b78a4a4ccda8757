#pragma once
// The client's own small frames: typing, channel subscription and the
// user-state notice. Both go to
// the realtime channel's outbound queue and report nothing to the caller.

#include <string>
#include <string_view>
#include <vector>

namespace tavik::wire {

// Tells the channel's other participants that the user is, or no longer is,
// typing. An empty channel id sends nothing and opens no connection.
void send_typing_frame(std::string_view channel_id, bool is_typing);

// Asks the service to deliver a channel's frames to this session; also sent
// for an empty id. Does not open the connection: the frame waits in the queue.
// Main thread only: the id is remembered (channel_subscriptions.h) so that
// every later session asks again.
void send_subscribe_frame(std::string_view channel_id);

// Opens the connection and asks for the groups' frames, at most 100 ids a
// frame; nothing for an empty list.
void send_subscribe_groups(const std::vector<std::string>& group_ids, bool request_sync);

// Stops the groups' frames, at most 100 ids a frame; does not open the
// connection.
void send_unsubscribe_groups(const std::vector<std::string>& group_ids);

// Tells the user's other sessions that the state on the server changed, so
// they pull it again: opens the connection, then queues the empty
// UserStateChanged frame.
void send_user_state_changed_frame();

}  // namespace tavik::wire
