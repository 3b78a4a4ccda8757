#pragma once
// The Location page's detection and the texts of its card. The detection
// runs a page script (page/lobby_detect.js) over the configured IP-location
// services and reverse geocoder, and stores what it found as the lobby
// location. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/app_config.h"
#include "src/ui/contacts/lobby_location/proto/lobby_location.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings_location {

inline constexpr std::string_view kDetectingText = "Detecting via GPS\u2026";
inline constexpr std::string_view kDetectionFailedText =
    "Detection failed \u2014 GPS denied and IP fallback failed.";
inline constexpr std::string_view kEmbedFrameId = "app-lobby-embed";

// The page script, with the hosts and the geocoder's URL in front as
// JSON-quoted constants.
std::string lobby_detect_script(const std::vector<std::string>& hosts, std::string_view reverse_geocode_url);

// The record a detection answer makes, set at `now_ms`; none for a channel
// error (`answer` none), a text that is no JSON object, or a lat or lng that
// is not a number within ±90 and ±180.
std::optional<store::LobbyLocation> detection_record(const std::optional<nlohmann::json>& answer,
                                                     std::int64_t now_ms);

// Runs the detection and stores its outcome: on success saves the location
// and clears `status`; otherwise sets `status` to kDetectionFailedText. When
// the session that started it ended meanwhile, it changes nothing.
veltra::Task<void> detect_location(veltra::Signal<std::optional<std::string>> status);

// "59s ago", "1m ago", "23h ago", "1d ago"; a time in the future is "0s ago".
std::string location_age_text(std::int64_t set_at_ms, std::int64_t now_ms);

// "Located via GPS · Set " / "Located via IP address · Set " / "Set " + age.
std::string method_line(std::string_view method, std::string_view age);

// "Lat 1.50000, Lng 103.25000".
std::string coordinates_line(double lat, double lng);

// The map embed of the point on the configured https embed host,
// q="%.6f,%.6f", zoom 14.
std::string lobby_embed_url(const config::MapsService& maps, double lat, double lng);

// Points the map frame back at `url`, quoted as a script string.
std::string back_to_pin_script(std::string_view url);

}  // namespace tavik::settings_location
