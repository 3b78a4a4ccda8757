#include "wire/frame_senders.h"

#include <string>

#include "wire/channel_subscriptions.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {

void send_typing_frame(std::string_view channel_id, bool is_typing) {
  if (channel_id.empty()) return;
  open_realtime_channel();
  WireFrame frame;
  Typing* typing = frame.mutable_typing();
  typing->set_channel_id(std::string(channel_id));
  typing->set_is_typing(is_typing);
  send_wire_frame(encode_wire_frame(frame));
}

void send_subscribe_frame(std::string_view channel_id) {
  WireFrame frame;
  frame.mutable_subscribe()->set_channel_id(std::string(channel_id));
  detail::remember_channel_subscription(channel_id);
  send_wire_frame(encode_wire_frame(frame));
}

}  // namespace tavik::wire
