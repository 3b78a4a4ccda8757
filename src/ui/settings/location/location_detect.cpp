#include "src/ui/settings/location/location_detect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/clock.h"
#include "src/models/script_literal.h"
#include "src/models/strict_json.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/link_embeds/maps_links.h"
#include "src/ui/state/identity/session_scope.h"
#include "veltra/geolocation_grant.h"
#include "veltra/vdom/document.h"

namespace tavik::settings_location {

extern const std::string_view kLobbyDetectScript;

namespace {

std::optional<double> coordinate(const nlohmann::json& object, const char* name, double limit) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (!std::isfinite(value) || value < -limit || value > limit) return std::nullopt;
  return value;
}

std::string text_member(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string lobby_detect_script(const std::vector<std::string>& hosts, std::string_view reverse_geocode_url) {
  return lobby_location::script_with_location_hosts(
      hosts, "const reverseGeocodeUrl = " + models::script_string(reverse_geocode_url) + ";\n" +
                 std::string(kLobbyDetectScript));
}

std::optional<store::LobbyLocation> detection_record(const std::optional<nlohmann::json>& answer,
                                                     std::int64_t now_ms) {
  if (!answer || !answer->is_string()) return std::nullopt;
  auto parsed = models::parse_json_strict(answer->get_ref<const std::string&>());
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto lat = coordinate(*parsed, "lat", 90);
  const auto lng = coordinate(*parsed, "lng", 180);
  if (!lat || !lng) return std::nullopt;
  store::LobbyLocation location;
  const std::string label = text_member(*parsed, "label");
  location.set_label(label.empty() ? fmt::format("{:.5f}, {:.5f}", *lat, *lng) : label);
  location.set_method(text_member(*parsed, "via"));
  location.set_place(text_member(*parsed, "place"));
  location.set_lat(*lat);
  location.set_lng(*lng);
  location.set_set_at_ms(now_ms);
  return location;
}

veltra::Task<void> detect_location(veltra::Signal<std::optional<std::string>> status) {
  // The detection outlives its page: what it finds belongs to the session
  // that asked, and is dropped when that session ended meanwhile.
  const identity::SessionScope asked = identity::current_session_scope();
  const config::AppConfig& config = config::app_config();
  // The page may read the device position until its answer is in.
  auto grant = std::make_unique<veltra::GeolocationGrant>();
  auto script = veltra::evaluate(
      lobby_detect_script(config.ip_geolocation.location_hosts, config.location.reverse_geocode_url));
  auto value = co_await script->recv();
  grant.reset();
  if (!identity::session_scope_holds(asked)) co_return;
  const auto location = detection_record(
      value ? std::optional<nlohmann::json>(std::move(*value)) : std::nullopt, models::now_unix_ms());
  if (!location) {
    status.set(std::string(kDetectionFailedText));
    co_return;
  }
  lobby_location::save_lobby_location(*location);
  status.set(std::nullopt);
}

std::string location_age_text(std::int64_t set_at_ms, std::int64_t now_ms) {
  // A stored time far in the past must not overflow the difference.
  std::int64_t age = 0;
  if (set_at_ms < now_ms && __builtin_sub_overflow(now_ms, set_at_ms, &age)) age = INT64_MAX;
  if (age < 60'000) return fmt::format("{}s ago", age / 1000);
  if (age < 3'600'000) return fmt::format("{}m ago", age / 60'000);
  if (age < 86'400'000) return fmt::format("{}h ago", age / 3'600'000);
  return fmt::format("{}d ago", age / 86'400'000);
}

std::string method_line(std::string_view method, std::string_view age) {
  if (method == "gps") return fmt::format("Located via GPS \u00b7 Set {}", age);
  if (method == "ip") return fmt::format("Located via IP address \u00b7 Set {}", age);
  return fmt::format("Set {}", age);
}

std::string coordinates_line(double lat, double lng) {
  return fmt::format("Lat {:.5f}, Lng {:.5f}", lat, lng);
}

std::string lobby_embed_url(const config::MapsService& maps, double lat, double lng) {
  return link_embeds::maps_place_embed_url(maps, fmt::format("{:.6f},{:.6f}", lat, lng), 14);
}

std::string back_to_pin_script(std::string_view url) {
  return "var f=document.getElementById('app-lobby-embed'); if(f){ f.src=" + models::script_string(url) +
         "; }";
}

}  // namespace tavik::settings_location
