#include "src/ui/chat_messages_api/generic_requests.h"

#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::api {

namespace {

// The answer of a 2xx; a refusal passes the response gate and gives none.
veltra::Task<std::optional<HttpResponse>> send_and_triage(ApiCall call, ObserveSend observe) {
  auto answer = co_await send_authorized(std::move(call), observe);
  if (!answer) co_return std::nullopt;
  if (!answer->is_success()) {
    refusal_error(*answer);
    co_return std::nullopt;
  }
  co_return std::move(*answer);
}

template <typename Record>
std::optional<Record> decode(const std::string& bytes) {
  Record record;
  if (!record.ParseFromString(bytes)) return std::nullopt;
  return record;
}

veltra::Task<std::optional<wire::ChannelRecord>> patch_encoded(std::string path, std::string update) {
  ApiCall call{HttpMethod::Patch, api_url(path), {}, std::move(update)};
  set_protobuf_content_type(call);
  auto answer = co_await send_and_triage(std::move(call), ObserveSend::No);
  if (!answer) co_return std::nullopt;
  co_return decode<wire::ChannelRecord>(answer->body);
}

}  // namespace

veltra::Task<bool> account_setting_post(std::string path, bool value) {
  store::BoolValue record;
  record.set_value(value);
  auto answer =
      co_await send_and_triage(protobuf_call(HttpMethod::Post, api_url(path), record), ObserveSend::Yes);
  co_return answer.has_value();
}

veltra::Task<bool> post_json(std::string path, nlohmann::json body) {
  auto answer = co_await send_and_triage(json_call(HttpMethod::Post, api_url(path), body), ObserveSend::Yes);
  co_return answer.has_value();
}

veltra::Task<std::optional<nlohmann::json>> get_json(std::string path) {
  auto answer =
      co_await send_and_triage(ApiCall{HttpMethod::Get, api_url(path), {}, std::nullopt}, ObserveSend::Yes);
  if (!answer) co_return std::nullopt;
  nlohmann::json value = models::parse_json_or_discarded(answer->body, "the answer of GET " + path);
  if (value.is_discarded()) co_return std::nullopt;
  co_return value;
}

veltra::Task<std::optional<wire::BrainrotInventoryResponse>> get_brainrot_inventory(std::string path) {
  auto answer =
      co_await send_and_triage(ApiCall{HttpMethod::Get, api_url(path), {}, std::nullopt}, ObserveSend::Yes);
  if (!answer) co_return std::nullopt;
  co_return decode<wire::BrainrotInventoryResponse>(answer->body);
}

veltra::Task<std::optional<wire::ChannelRecord>> patch_protobuf(std::string path,
                                                                const google::protobuf::MessageLite& update) {
  // Encoded now: the task may start after the caller's record is gone.
  return patch_encoded(std::move(path), update.SerializeAsString());
}

}  // namespace tavik::api
