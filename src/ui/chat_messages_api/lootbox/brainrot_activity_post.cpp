/*
 * Copies an activity record into its wire form, posts it once and drops the outcome, leaving at
 * most a debug line.
 */
#include "src/ui/chat_messages_api/lootbox/brainrot_activity_post.h"

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"
#include "wire/proto/lootbox_records.pb.h"

namespace tavik::api {

veltra::Task<void> post_brainrot_activity(wire::BrainrotActivityRecord entry) {
  if (le_mode::le_writes_refused()) co_return;
  wire::BrainrotActivityPost post;
  post.set_id(entry.id());
  post.set_kind(entry.kind());
  post.set_title(entry.title());
  post.set_detail(entry.detail());
  post.set_created_at_ms(entry.created_at_ms());
  // An optional field can be set and still be empty, so both tests are needed to keep an empty
  // counterparty off the wire.
  if (entry.has_counterparty() && !entry.counterparty().empty()) post.set_counterparty(entry.counterparty());

  auto answer = co_await send_authorized(
      protobuf_call(HttpMethod::Post, api_url("/v1/brainrots/activity"), post), ObserveSend::Yes);
  // accept_answer must run although its result is only logged: through it a 403 reaches the
  // moderation state. A failed send has no answer and skips it.
  if (answer && !accept_answer(*answer)) {
    veltra::log::logger("api")->debug("brainrot activity: refused with status {}", answer->status);
  }
}

}  // namespace tavik::api
