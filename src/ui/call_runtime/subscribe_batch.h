#pragma once
// What a new session asks the service for as it opens. Main thread only.

#include <string>
#include <vector>

namespace tavik::call_runtime {

// The encoded WireFrame holding SubscribeBatch with the resolved DM chat ids
// among `chat_ids`, in their order; sent also when none remain.
std::string subscribe_batch_frame(const std::vector<std::string>& chat_ids);

// The chat ids of the received DM channels, in list order.
std::vector<std::string> received_dm_chat_ids();

// Queues, after whatever waits already, the SubscribeBatch and then a
// Subscribe for every channel asked for earlier in this run whose Subscribe
// is not still waiting in the queue: those went to an earlier session, and a
// service may scope subscriptions to the session.
void queue_session_subscriptions();

}  // namespace tavik::call_runtime
