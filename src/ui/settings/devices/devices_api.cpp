#include "src/ui/settings/devices/devices_api.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::settings_devices {

std::string sign_out_path(std::string_view device_id) {
  return "/v1/me/devices/" + api::encode_uri_component(device_id) + "/signout";
}

veltra::Task<std::optional<std::vector<DeviceRow>>> fetch_my_devices() {
  auto answer = co_await api::get_json("/v1/me/devices");
  if (!answer) co_return std::nullopt;
  co_return models::device_list_of(*answer);
}

veltra::Task<bool> sign_out_device(std::string device_id) {
  api::ApiCall call{api::HttpMethod::Post, api::api_url(sign_out_path(device_id)), {}, std::nullopt};
  auto answer = co_await api::fetch_json(std::move(call), api::ObserveSend::Yes);
  if (!answer || !answer->is_object()) co_return false;
  auto ok = answer->find("ok");
  co_return ok != answer->end() && ok->is_boolean() && ok->get<bool>();
}

}  // namespace tavik::settings_devices
