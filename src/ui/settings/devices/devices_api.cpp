#include "src/ui/settings/devices/devices_api.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::settings_devices {

namespace {

std::optional<DeviceRow> device_of(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  auto id = value.find("device_id");
  auto label = value.find("platform_label");
  auto seen = value.find("last_seen_unix");
  if (id == value.end() || !id->is_string() || label == value.end() || !label->is_string() ||
      seen == value.end() || !seen->is_number_integer()) {
    return std::nullopt;
  }
  if (seen->is_number_unsigned() && seen->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
  return DeviceRow{id->get<std::string>(), label->get<std::string>(), seen->get<std::int64_t>()};
}

std::optional<std::vector<DeviceRow>> devices_of(const nlohmann::json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto list = answer.find("devices");
  if (list == answer.end() || !list->is_array()) return std::nullopt;
  std::vector<DeviceRow> rows;
  for (const nlohmann::json& value : *list) {
    auto row = device_of(value);
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace

std::optional<std::vector<DeviceRow>> parse_device_list(std::string_view json_text) {
  auto parsed = models::parse_json_strict(json_text);
  if (!parsed) return std::nullopt;
  return devices_of(*parsed);
}

std::string sign_out_path(std::string_view device_id) {
  return "/v1/me/devices/" + api::encode_uri_component(device_id) + "/signout";
}

veltra::Task<std::optional<std::vector<DeviceRow>>> fetch_my_devices() {
  auto answer = co_await api::get_json("/v1/me/devices");
  if (!answer) co_return std::nullopt;
  co_return devices_of(*answer);
}

veltra::Task<bool> sign_out_device(std::string device_id) {
  api::ApiCall call{api::HttpMethod::Post, api::api_url(sign_out_path(device_id)), {}, std::nullopt};
  auto answer = co_await api::fetch_json(std::move(call), api::ObserveSend::Yes);
  if (!answer || !answer->is_object()) co_return false;
  auto ok = answer->find("ok");
  co_return ok != answer->end() && ok->is_boolean() && ok->get<bool>();
}

}  // namespace tavik::settings_devices
