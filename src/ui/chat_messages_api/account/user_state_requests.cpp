/*
 * Moves the user's state record between client and server as protobuf bytes: the read decodes its
 * answer, while the write sends bytes its caller has already encoded.
 */
#include "src/ui/chat_messages_api/account/user_state_requests.h"

#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "wire/account_state_codec.h"

namespace tavik::api {

veltra::Task<std::expected<wire::UserStateSnapshot, ApiError>> fetch_user_state() {
  auto body = co_await fetch_body(get_call(me_state_url()), ObserveSend::Yes);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto snapshot = wire::decode_user_state_snapshot(*body);
  // A failed request has already returned its own error above, so this kind is left for a body
  // that arrived and did not decode.
  if (!snapshot) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  co_return std::move(*snapshot);
}

veltra::Task<std::expected<void, ApiError>> post_user_state(std::string encoded_snapshot) {
  ApiCall call{
      .method = HttpMethod::Post, .url = me_state_url(), .headers = {}, .body = std::move(encoded_snapshot)};
  set_protobuf_content_type(call);
  co_return co_await send_for_status(std::move(call), ObserveSend::Yes);
}

}  // namespace tavik::api
