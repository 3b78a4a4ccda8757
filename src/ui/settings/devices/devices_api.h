#pragma once
// The devices signed in to the user's account, and the sign-out of one of
// them, on the chat API. Both run the whole request pipeline (a 403 passes
// the response gate; the outcome passes the send-result observer). Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/device_row.h"
#include "veltra/task.h"

namespace tavik::settings_devices {

// The row and its decoder are shared with the inspected account's devices.
using models::DeviceRow;
using models::parse_device_list;

// GET /v1/me/devices; none when signed out, on a transport error, a status
// outside 200 to 299 or a body that does not decode.
veltra::Task<std::optional<std::vector<DeviceRow>>> fetch_my_devices();

// POST /v1/me/devices/{id}/signout without a body, the id percent-encoded;
// true only for a 2xx answer {"ok": true}.
veltra::Task<bool> sign_out_device(std::string device_id);

// "/v1/me/devices/" + the percent-encoded id + "/signout".
std::string sign_out_path(std::string_view device_id);

}  // namespace tavik::settings_devices
