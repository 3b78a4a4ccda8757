#pragma once
// One device signed in to an account, as the chat API lists them: the
// user's own (GET /v1/me/devices) and an inspected account's
// (GET /v1/le/inspect/devices) share the record and its decoder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tavik::models {

struct DeviceRow {
  std::string device_id;
  std::string platform_label;       // empty when absent or null
  std::int64_t last_seen_unix = 0;  // Unix seconds; 0 when absent or null
  bool operator==(const DeviceRow&) const = default;
};

// {"devices": [DeviceRow...]}: a missing list is empty; none when the
// answer is no object, the list is no array, a row lacks its text
// device_id or holds a member of the wrong type (a member named twice makes
// the text undecodable).
std::optional<std::vector<DeviceRow>> parse_device_list(std::string_view json_text);
std::optional<std::vector<DeviceRow>> device_list_of(const nlohmann::json& answer);

}  // namespace tavik::models
