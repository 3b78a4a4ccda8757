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

}  // namespace

std::optional<std::int64_t> server_retry_delay_ms(std::uint32_t attempts) {
  if (attempts == 0 || attempts >= kServerFailureTries) return std::nullopt;
  return std::int64_t{1000} << (attempts - 1);
}

std::optional<std::int64_t> network_retry_delay_ms(std::uint32_t attempts) {
  if (attempts == 0 || attempts > kPromptNetworkTries) return std::nullopt;
  return std::int64_t{1000} << (attempts - 1);
}

void note_network_failure(std::string_view nonce) {
  const std::optional<store::OutboxEntry> entry = outbox_entry(nonce);
  if (!entry) return;
  const std::optional<std::int64_t> delay = network_retry_delay_ms(entry->attempts());
  if (!delay) return;
  identity::spawn_for_session([delay = *delay]() -> veltra::Task<void> {
    co_await veltra::sleep(delay);
    co_await drain_outbox();
  });
}

void note_server_failure(std::string_view chat_id, std::string_view nonce) {
  const std::optional<store::OutboxEntry> entry = outbox_entry(nonce);
  if (!entry) return;
  if (const std::optional<std::int64_t> delay = server_retry_delay_ms(entry->attempts())) {
    change_entry(nonce,
                 [at = models::now_unix_ms() + *delay](store::OutboxEntry& e) { e.set_retry_at_ms(at); });
    identity::spawn_for_session([delay = *delay]() -> veltra::Task<void> {
      co_await veltra::sleep(delay);
      co_await drain_outbox();
    });
    return;
  }
  veltra::log::logger("api")->warn("outbox: the service failed a message {} times; it waits for its user",
                                   entry->attempts());
  change_entry(nonce, [](store::OutboxEntry& e) {
    e.set_held(true);
    e.clear_retry_at_ms();
  });
  mark_unsent_message(chat_id, nonce, entry->last_error());
}

bool outbox_entry_waits(const store::OutboxEntry& entry, std::int64_t now_ms) {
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
