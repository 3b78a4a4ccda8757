/*
 * Builds outgoing frames, encodes them and hands the bytes to send_wire_frame. Some senders open
 * the realtime channel first; the subscribe sender also records its channel so that a later
 * session can ask again. Group lists are split over several frames.
 */
#include "wire/frame_senders.h"

#include <algorithm>
#include <cstddef>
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

void send_user_state_changed_frame() {
  open_realtime_channel();
  WireFrame frame;
  // The call is made for its effect: it marks the empty message as present, and without it the
  // frame would carry nothing.
  frame.mutable_user_state_changed();
  send_wire_frame(encode_wire_frame(frame));
}

void send_subscribe_frame(std::string_view channel_id) {
  WireFrame frame;
  frame.mutable_subscribe()->set_channel_id(std::string(channel_id));
  detail::remember_channel_subscription(channel_id);
  send_wire_frame(encode_wire_frame(frame));
}

namespace {
constexpr std::size_t kGroupIdsPerFrame = 100;

template <typename Fill>
void send_in_batches(const std::vector<std::string>& ids, Fill fill) {
  // With 250 ids the ranges are 0-100, 100-200 and 200-250, end excluded; an empty list sends no
  // frame.
  for (std::size_t start = 0; start < ids.size(); start += kGroupIdsPerFrame) {
    WireFrame frame;
    const std::size_t end = std::min(ids.size(), start + kGroupIdsPerFrame);
    fill(frame, ids.begin() + static_cast<std::ptrdiff_t>(start),
         ids.begin() + static_cast<std::ptrdiff_t>(end));
    send_wire_frame(encode_wire_frame(frame));
  }
}
}  // namespace

void send_subscribe_groups(const std::vector<std::string>& group_ids, bool request_sync) {
  // Returns before the channel is opened, so an empty list does not open it for nothing.
  if (group_ids.empty()) return;
  open_realtime_channel();
  send_in_batches(group_ids, [&](WireFrame& frame, auto first, auto last) {
    SubscribeGroups* subscribe = frame.mutable_subscribe_groups();
    // Set in each batch, since each frame is a request of its own.
    subscribe->set_request_sync(request_sync);
    for (auto it = first; it != last; ++it) subscribe->add_group_ids(*it);
  });
}

void send_unsubscribe_groups(const std::vector<std::string>& group_ids) {
  send_in_batches(group_ids, [](WireFrame& frame, auto first, auto last) {
    UnsubscribeGroups* unsubscribe = frame.mutable_unsubscribe_groups();
    for (auto it = first; it != last; ++it) unsubscribe->add_group_ids(*it);
  });
}

}  // namespace tavik::wire
