#pragma once
// The client's own small frames: typing and channel subscription. Both go to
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

}  // namespace tavik::wire
