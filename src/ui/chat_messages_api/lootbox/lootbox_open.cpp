/*
 * Sends one opening request and turns the answer into a draw or one of two errors. The 409 test
 * has to stay between the send and accept_answer, because accept_answer may change the moderation
 * state and a conflict must not.
 */
#include "src/ui/chat_messages_api/lootbox/lootbox_open.h"

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {

veltra::Task<std::expected<LootboxDraw, LootboxOpenError>> open_lootbox(std::int32_t count) {
  if (le_mode::le_writes_refused()) co_return std::unexpected(LootboxOpenError::Failed);
  wire::LootboxOpenRequest request;
  request.set_count(count);
  // One key per opening: a re-send after a dropped connection opens nothing twice.
  ApiCall call = protobuf_call(HttpMethod::Post, api_url("/v1/brainrots/lootbox-open"), request);
  auto answer = co_await send_authorized(std::move(add_idempotency_key(call)), ObserveSend::No);
  // A lost connection does not prove that no box was opened: the service may have acted before its
  // answer went missing.
  if (!answer) co_return std::unexpected(LootboxOpenError::Failed);
  if (answer->status == 409) co_return std::unexpected(LootboxOpenError::Conflict);
  auto body = accept_answer(std::move(*answer));
  if (!body) co_return std::unexpected(LootboxOpenError::Failed);
  auto result = decode_record<wire::LootboxOpenResponse>(*body);
  if (!result) co_return std::unexpected(LootboxOpenError::Failed);
  LootboxDraw draw;
  // The number of cards is not compared with count, so callers must go by the size of the list.
  draw.drawn.assign(result->drawn().begin(), result->drawn().end());
  draw.remaining_boxes = result->remaining_boxes();
  co_return draw;
}

}  // namespace tavik::api
