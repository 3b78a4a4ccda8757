/*
 * Reads a channel's pinned ids with a GET and sends pin, unpin and delete as protobuf POSTs. The
 * three writes first ask le_writes_refused and, if it holds, end as Forbidden with no request
 * made; reading the pins has no such check. Pin and unpin differ only in their path and share one
 * coroutine.
 */
#include "src/ui/chat_history_api/message_pins.h"

#include <string>
#include <utility>

#include "src/ui/chat_history_api/proto/history_records.pb.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {

namespace {

veltra::Task<std::expected<void, ApiError>> pin_write(std::string path, std::string channel_id,
                                                      std::int64_t message_id) {
  // The caller sees the same error kind as for a Forbidden answer, so it cannot tell from the kind
  // that nothing was sent.
  if (le_mode::le_writes_refused()) co_return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
  PinRequest body;
  body.set_channel_id(channel_id);
  body.set_message_id(message_id);
  co_return co_await send_for_status(protobuf_call(HttpMethod::Post, api_url(path), body), ObserveSend::Yes);
}

}  // namespace

veltra::Task<std::expected<std::set<std::int64_t>, ApiError>> list_pins(std::string channel_id) {
  auto pins = co_await fetch_record<ListPinsResponse>(
      get_call(api_url("/v1/messages/pins?channel_id=" + encode_uri_component(channel_id))),
      ObserveSend::Yes);
  if (!pins) co_return std::unexpected(std::move(pins.error()));
  std::set<std::int64_t> ids;
  // The set puts the ids in ascending order and drops repeats, so the order of the answer is lost.
  for (const auto& pin : pins->pins()) ids.insert(pin.message_id());
  co_return ids;
}

veltra::Task<std::expected<void, ApiError>> pin_message(std::string channel_id, std::int64_t message_id) {
  // Not a coroutine itself: it passes on the task of pin_write, whose frame owns the strings.
  return pin_write("/v1/messages/pin", std::move(channel_id), message_id);
}

veltra::Task<std::expected<void, ApiError>> unpin_message(std::string channel_id, std::int64_t message_id) {
  return pin_write("/v1/messages/unpin", std::move(channel_id), message_id);
}

veltra::Task<std::expected<void, ApiError>> delete_message(std::string channel_id, std::int64_t message_id) {
  if (le_mode::le_writes_refused()) co_return std::unexpected(ApiError::of(ApiError::Kind::Forbidden));
  DeleteMessageRequest body;
  // The body names only the channel, since the message id travels in the path: message 42 goes to
  // /v1/messages/42/delete.
  body.set_channel_id(std::move(channel_id));
  co_return co_await send_for_status(
      protobuf_call(HttpMethod::Post, api_url("/v1/messages/" + std::to_string(message_id) + "/delete"),
                    body),
      ObserveSend::Yes);
}

}  // namespace tavik::api
