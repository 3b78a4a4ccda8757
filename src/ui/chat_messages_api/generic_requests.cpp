/*
 * Turns a path and an optional payload into a call for the request pipeline, which yields a bare
 * status, JSON or a decoded record. The POST and GET functions are not coroutines: they build the
 * call before returning the pipeline's task. The PATCH encodes its record first, then hands the
 * bytes to a coroutine.
 */
#include "src/ui/chat_messages_api/generic_requests.h"

#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::api {

namespace {

// Takes both strings by value, so the coroutine's frame owns them however late it starts.
veltra::Task<std::expected<wire::ChannelRecord, ApiError>> patch_encoded(std::string path,
                                                                         std::string update) {
  ApiCall call{HttpMethod::Patch, api_url(path), {}, std::move(update)};
  // The call is put together by hand around bytes already encoded, so its content type is set
  // here.
  set_protobuf_content_type(call);
  co_return co_await fetch_record<wire::ChannelRecord>(std::move(call), ObserveSend::No);
}

}  // namespace

veltra::Task<std::expected<void, ApiError>> account_setting_post(std::string path, bool value) {
  store::BoolValue record;
  record.set_value(value);
  return send_for_status(protobuf_call(HttpMethod::Post, api_url(path), record), ObserveSend::Yes);
}

veltra::Task<std::expected<void, ApiError>> post_json(std::string path, nlohmann::json body) {
  return send_for_status(json_call(HttpMethod::Post, api_url(path), body), ObserveSend::Yes);
}

veltra::Task<std::expected<nlohmann::json, ApiError>> get_json(std::string path) {
  return fetch_json(get_call(api_url(path)), ObserveSend::Yes);
}

veltra::Task<std::expected<wire::BrainrotInventoryResponse, ApiError>> get_brainrot_inventory(
    std::string path) {
  return fetch_record<wire::BrainrotInventoryResponse>(get_call(api_url(path)), ObserveSend::Yes);
}

veltra::Task<std::expected<wire::ChannelRecord, ApiError>> patch_protobuf(
    std::string path, const google::protobuf::MessageLite& update) {
  // Encoded now: the task may start after the caller's record is gone.
  return patch_encoded(std::move(path), update.SerializeAsString());
}

}  // namespace tavik::api
