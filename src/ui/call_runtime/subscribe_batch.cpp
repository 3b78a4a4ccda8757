/*
 * Builds the subscriptions a new session sends and queues them without repeating a Subscribe that
 * still waits. queue_session_subscriptions first reads the outbound queue, then queues the batch
 * of received DM chats, then the single channels.
 */
#include "src/ui/call_runtime/subscribe_batch.h"

#include <set>

#include "src/models/chat_ids.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "wire/channel_subscriptions.h"
#include "wire/frame_senders.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_runtime {

namespace {

// The channel ids of the Subscribe frames still waiting in the queue.
std::set<std::string> queued_subscribe_ids() {
  // The queue is read by emptying it, so all its frames must go back, including those that do not
  // decode or are of another kind.
  std::vector<std::string> frames = wire::take_outbound_frames();
  std::set<std::string> ids;
  for (const std::string& framed : frames) {
    // Skips the four bytes ahead of the encoded frame; substr throws on anything shorter.
    auto frame = wire::decode_wire_frame(std::string_view(framed).substr(4));
    if (frame && frame->has_subscribe()) ids.insert(frame->subscribe().channel_id());
  }
  wire::return_outbound_frames(std::move(frames));
  return ids;
}

}  // namespace

std::string subscribe_batch_frame(const std::vector<std::string>& chat_ids) {
  wire::WireFrame frame;
  // Creates the batch even if no id passes the filter, so the frame still says what it is.
  wire::SubscribeBatch* batch = frame.mutable_subscribe_batch();
  for (const std::string& id : chat_ids) {
    if (models::is_dm_chat_id(id)) batch->add_channel_ids(id);
  }
  return wire::encode_wire_frame(frame);
}

std::vector<std::string> received_dm_chat_ids() {
  std::vector<std::string> ids;
  for (const auto& record : inbound_dm_records::RECEIVED_DM_CHANNELS.peek()) ids.push_back(record.chat_id());
  return ids;
}

void queue_session_subscriptions() {
  const std::set<std::string> waiting = queued_subscribe_ids();
  wire::send_wire_frame(subscribe_batch_frame(received_dm_chat_ids()));
  // With A and B asked for earlier and B's Subscribe still waiting, the queue ends as B, the
  // batch, A.
  for (const std::string& id : wire::subscribed_channel_ids()) {
    if (!waiting.contains(id)) wire::send_subscribe_frame(id);
  }
}

}  // namespace tavik::call_runtime
