/*
 * Retries unsent messages and waiting reactions from two coroutines. One wakes on a timer and
 * writes its next wait to the client store, so a later start picks up from that wait; the other
 * runs a pass for each text the page script sends. The two share no local state and meet only in
 * the queues behind the api calls.
 */
#include "src/ui/app_background/background_loops/outbox_loops.h"

#include <algorithm>
#include <memory>

#include "client_store/typed_access.h"
#include "src/ui/app_background/page_guards/page_guards.h"
#include "src/ui/chat_history_api/reaction_writes.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::background_loops {

namespace {

void store_outbox_backoff_secs(std::int64_t secs) {
  store::I64Value value;
  value.set_value(secs);
  app_client_store::set_value(kOutboxBackoffKey, value);
}

}  // namespace

std::int64_t stored_outbox_backoff_secs() {
  const auto stored = app_client_store::get_value<store::I64Value>(kOutboxBackoffKey);
  // Both edges count as valid: 8 and 60 come back as stored, while 7 and 61 read as 8.
  if (!stored || stored->value() < kOutboxBackoffMinSecs || stored->value() > kOutboxBackoffMaxSecs) {
    return kOutboxBackoffMinSecs;
  }
  return stored->value();
}

veltra::Task<void> outbox_drain_loop() {
  co_await veltra::sleep(kOutboxFirstDrainMs);
  co_await api::drain_outbox();
  co_await api::drain_reaction_writes();
  std::int64_t backoff = stored_outbox_backoff_secs();
  co_await veltra::sleep(backoff * 1000);
  for (;;) {
    co_await api::drain_reaction_writes();
    if (api::outbox_len() == 0) {
      backoff = kOutboxBackoffMaxSecs;
    } else {
      co_await api::drain_outbox();
      // The length is read again because the awaited drain may have emptied the outbox. From 20 a
      // stuck outbox gives 24; from 58, min() cuts 62 to 60.
      backoff = api::outbox_len() == 0 ? kOutboxBackoffMaxSecs : std::min(backoff + 4, kOutboxBackoffMaxSecs);
    }
    store_outbox_backoff_secs(backoff);
    co_await veltra::sleep(backoff * 1000);
  }
}

veltra::Task<void> outbox_resume_listener() {
  const std::shared_ptr<veltra::ScriptEvaluator> script =
      page_guards::listen_for_page_wake("__outboxResumeWired");
  for (;;) {
    auto message = co_await script->recv();
    if (!message || !message->is_string()) co_return;
    co_await api::drain_outbox();
    co_await api::drain_reaction_writes();
  }
}

}  // namespace tavik::background_loops
