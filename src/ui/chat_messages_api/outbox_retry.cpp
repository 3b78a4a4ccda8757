/*
 * Decides from an entry's attempt count what follows a failed send: another drain after a growing
 * delay, or, for failures of the service, a hold until the entry is released. The count is read
 * here but not raised; outbox_release sets it back to zero.
 */
#include "src/ui/chat_messages_api/outbox_retry.h"

#include <string>

#include "src/models/clock.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/logging.h"
#include "veltra/time.h"

namespace tavik::api {

namespace {

// Edits a copy of the list and sets it as a whole; an unknown nonce sets nothing. The reference
// into the copy is dead after the move, hence the immediate return.
template <typename F>
void change_entry(std::string_view nonce, F change) {
  OutboxEntries entries = OUTBOX.peek().entries;
  for (store::OutboxEntry& e : entries) {
    if (e.nonce() != nonce) continue;
    change(e);
    OUTBOX.set(OutboxList{std::move(entries)});
    return;
  }
}

// 1 s after the first failure, doubling after each one up to the
// `last_delayed`-th; none after that.
std::optional<std::int64_t> doubling_delay_ms(std::uint32_t attempts, std::uint32_t last_delayed) {
  if (attempts == 0 || attempts > last_delayed) return std::nullopt;
  // For example, attempt 1 shifts by 0 and gives 1000 ms, and attempt 4 shifts by 3 and gives 8000
  // ms.
  return std::int64_t{1000} << (attempts - 1);
}

// One drain of the outbox `delay_ms` from now, for the session.
void drain_after(std::int64_t delay_ms) {
  identity::spawn_for_session([delay_ms]() -> veltra::Task<void> {
    co_await veltra::sleep(delay_ms);
    co_await drain_outbox();
  });
}

}  // namespace

std::optional<std::int64_t> server_retry_delay_ms(std::uint32_t attempts) {
  return doubling_delay_ms(attempts, kServerFailureTries - 1);
}

std::optional<std::int64_t> network_retry_delay_ms(std::uint32_t attempts) {
  return doubling_delay_ms(attempts, kPromptNetworkTries);
}

// Sets neither a retry time nor a hold, so the entry stays open to other drains.
void note_network_failure(std::string_view nonce) {
  const std::optional<store::OutboxEntry> entry = outbox_entry(nonce);
  if (!entry) return;
  if (const std::optional<std::int64_t> delay = network_retry_delay_ms(entry->attempts()))
    drain_after(*delay);
}

void note_server_failure(std::string_view chat_id, std::string_view nonce) {
  const std::optional<store::OutboxEntry> entry = outbox_entry(nonce);
  if (!entry) return;
  if (const std::optional<std::int64_t> delay = server_retry_delay_ms(entry->attempts())) {
    // The retry time is stored before the drain is scheduled, so outbox_entry_waits already
    // reports the wait in the meantime.
    change_entry(nonce,
                 [at = models::now_unix_ms() + *delay](store::OutboxEntry& e) { e.set_retry_at_ms(at); });
    drain_after(*delay);
    return;
  }
  veltra::log::logger("api")->warn("outbox: the service failed a message {} times; it waits for its user",
                                   entry->attempts());
  change_entry(nonce, [](store::OutboxEntry& e) {
    e.set_held(true);
    e.clear_retry_at_ms();
  });
  // The entry is a copy, so its last error is still readable after the list was replaced.
  mark_unsent_message(chat_id, nonce, entry->last_error());
}

bool outbox_entry_waits(const store::OutboxEntry& entry, std::int64_t now_ms) {
  // An unset retry time is 0 and never waits; a time equal to now has already come.
  return entry.held() || entry.retry_at_ms() > now_ms;
}

void outbox_release(std::string_view nonce) {
  change_entry(nonce, [now = models::now_unix_ms()](store::OutboxEntry& e) {
    e.clear_held();
    e.clear_retry_at_ms();
    e.clear_last_error();
    e.set_attempts(0);
    e.set_queued_at_ms(now);
  });
}

}  // namespace tavik::api
