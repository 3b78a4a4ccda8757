#pragma once
// A message the service answered 429 or 5xx for is sent again on a schedule
// of its own: 1, 2, 4 and 8 s after its failures, five tries in all. Until
// then the chat's later messages wait behind it, so a short outage keeps the
// order they were written in. After the fifth failure it is held: it keeps
// its entry in the outbox (across restarts too), no pass sends it, its row
// says it was not sent and why, and the chat's later messages go. The user
// then sends it again (it goes after them, and takes the service's place
// once accepted) or removes it. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "src/ui/local_store/proto/outbox.pb.h"

namespace tavik::api {

inline constexpr std::uint32_t kServerFailureTries = 5;

// The wait before the next try after `attempts` failed ones; none once the
// tries are used up (the entry is then held).
std::optional<std::int64_t> server_retry_delay_ms(std::uint32_t attempts);

// After the service failed the send of `nonce` to `chat_id` (its failure
// recorded already): schedules the next try, or holds the entry and marks
// its row (the chat's stored list and its open view) not sent.
void note_server_failure(std::string_view chat_id, std::string_view nonce);

// A message whose send lost its connection (a timeout, a reset on the way)
// is tried again by itself 1, 2 and 4 s after its first such failures, so one
// dropped request does not keep the chat's later messages waiting for the
// drain loop's next round, which may be a minute away. These tries hold
// nothing back and never hold the message: an outage only delays it, and the
// loop, a reconnect or the network's return sends it after that.
inline constexpr std::uint32_t kPromptNetworkTries = 3;

// The wait before the next try of its own after `attempts` failed ones;
// none once the prompt tries are used up.
std::optional<std::int64_t> network_retry_delay_ms(std::uint32_t attempts);

// After the send of `nonce` lost its connection (its failure recorded
// already): the next prompt try, if one is left.
void note_network_failure(std::string_view nonce);

// Whether no pass sends the entry now: held, or its next try not due yet.
bool outbox_entry_waits(const store::OutboxEntry& entry, std::int64_t now_ms);

// The user sends a held or failing message again: its tries start over,
// and it goes after the chat's messages queued before now.
void outbox_release(std::string_view nonce);

}  // namespace tavik::api
