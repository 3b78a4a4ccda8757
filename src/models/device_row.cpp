#include "src/models/device_row.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"

namespace tavik::models {

namespace {

std::optional<DeviceRow> device_of(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  DeviceRow row;
  auto id = value.find("device_id");
  if (id == value.end() || !id->is_string()) return std::nullopt;
  row.device_id = id->get<std::string>();
  if (auto label = value.find("platform_label"); label != value.end() && !label->is_null()) {
    if (!label->is_string()) return std::nullopt;
    row.platform_label = label->get<std::string>();
  }
  if (auto seen = value.find("last_seen_unix"); seen != value.end() && !seen->is_null()) {
    if (!seen->is_number_integer()) return std::nullopt;
    if (seen->is_number_unsigned() && seen->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
    row.last_seen_unix = seen->get<std::int64_t>();
  }
  return row;
}

}  // namespace

std::optional<std::vector<DeviceRow>> device_list_of(const nlohmann::json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto list = answer.find("devices");
  if (list == answer.end()) return std::vector<DeviceRow>{};
  if (!list->is_array()) return std::nullopt;
  std::vector<DeviceRow> rows;
  for (const nlohmann::json& value : *list) {
    auto row = device_of(value);
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::optional<std::vector<DeviceRow>> parse_device_list(std::string_view json_text) {
  auto parsed = parse_json_strict(json_text);
  if (!parsed) return std::nullopt;
  return device_list_of(*parsed);
}

}  // namespace tavik::models
