/*
 * Asks the page for the device's position and turns the answer into a toast or a dialog of places
 * to send. share_location_task runs the search script and awaits one answer, which location_offer
 * sorts into one of those two results without side effects. Each dialog option becomes a take-once
 * action that calls run_location_choice, and that either opens the settings or passes a coordinate
 * pair on for confirmation and sending. The dialog carries its own coordinates, so a choice made
 * later needs no second search.
 */
#include "src/ui/chat_view/composer/location_share.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "src/models/script_literal.h"
#include "src/ui/chat_view/composer/contact_picker.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/link_embeds/location_share.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/geolocation_grant.h"
#include "veltra/vdom/document.h"

namespace tavik::chat_view {

// A namespace-scope const is local to its translation unit by default; extern gives this one
// external linkage.
extern const std::string_view kLocationSearchScript;

namespace {

// Both tests make this a no-op on a page that has no AppLocation object or no openSettings in it.
constexpr std::string_view kOpenSettingsScript =
    "if(window.AppLocation&&window.AppLocation.openSettings){window.AppLocation.openSettings();}";

// A missing key, a null or a numeric string such as "51.5" gives nullopt, while integers count as
// numbers. The type check must come before get<double>, which throws on other types.
std::optional<double> number_at(const nlohmann::json& answer, const char* key) {
  if (!answer.is_object()) return std::nullopt;
  const auto it = answer.find(key);
  if (it == answer.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// All or nothing: one missing or out-of-range half drops the whole pair.
std::optional<Coordinates> valid_pair_at(const nlohmann::json& answer, const char* lat_key,
                                         const char* lng_key) {
  const auto lat = number_at(answer, lat_key);
  const auto lng = number_at(answer, lng_key);
  if (!lat || !lng || !valid_coordinates(*lat, *lng)) return std::nullopt;
  return Coordinates{*lat, *lng};
}

// Fixed notation with six decimals, so 1.5 becomes 1.500000 and tiny values never appear as an
// exponent in the URL.
std::string preview_of(const config::MapsService& maps, const Coordinates& at) {
  return fmt::format("https://{}/maps?q={:.6f},{:.6f}&output=embed", maps.embed_host, at.latitude,
                     at.longitude);
}

}  // namespace

bool valid_coordinates(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
         longitude >= -180 && longitude <= 180;
}

// For example, status "ok" with lat 95 and lng 10 gives the invalid-coordinate toast, "ok" with
// 51.5 and 10 the four-way dialog, and status "denied" the unavailable dialog.
std::variant<std::string, LocationDialog> location_offer(const nlohmann::json& answer,
                                                         const config::MapsService& maps) {
  // Stands for an answer that is no object or has no string status, so both take the unavailable
  // path.
  std::string status = "error";
  if (answer.is_object() && answer.contains("status") && answer["status"].is_string()) {
    status = answer["status"].get<std::string>();
  }
  LocationDialog dialog;
  // Read before the status is looked at, because both dialogs use it.
  dialog.approximate = valid_pair_at(answer, "approxLat", "approxLng");
  if (status == "ok") {
    const auto lat = number_at(answer, "lat");
    const auto lng = number_at(answer, "lng");
    if (!lat || !lng) return std::string("Location unavailable — no valid GPS coordinate was returned");
    if (!valid_coordinates(*lat, *lng))
      return std::string("Location unavailable — the GPS coordinate was invalid");
    dialog.accurate = Coordinates{*lat, *lng};
    dialog.title = "Send this location?";
    dialog.message = fmt::format("Accurate GPS: {:.6f}, {:.6f}\n", *lat, *lng);
    dialog.message += dialog.approximate
                          ? fmt::format("Approximate IP: {:.6f}, {:.6f}", dialog.approximate->latitude,
                                        dialog.approximate->longitude)
                          : std::string("Approximate IP location is unavailable.");
    dialog.preview_url = preview_of(maps, *dialog.accurate);
    // The approximate options stay listed even when that pair is missing; run_location_choice then
    // answers with a toast.
    dialog.options = {{"Send approximate location", LocationChoice::ApproximatePlace, false},
                      {"Send accurate location", LocationChoice::AccuratePlace, true},
                      {"Send approximate street view", LocationChoice::ApproximateStreetView, false},
                      {"Send accurate street view", LocationChoice::AccurateStreetView, false}};
    return dialog;
  }
  // Any status but "ok" ends here. The accurate pair stays empty, so no accurate option is
  // offered, and the preview appears only with an approximate pair.
  dialog.title = "Location unavailable";
  dialog.message = "Please enable GPS permission.";
  if (dialog.approximate) dialog.preview_url = preview_of(maps, *dialog.approximate);
  dialog.options = {{"Send approximate location", LocationChoice::ApproximatePlace, false},
                    {"Send approximate street view", LocationChoice::ApproximateStreetView, false},
                    {"Open Settings", LocationChoice::OpenSettings, false}};
  return dialog;
}

std::string location_search_script(const std::vector<std::string>& hosts) {
  return lobby_location::script_with_location_hosts(hosts, kLocationSearchScript);
}

void run_location_choice(const AttachMenuProps& props, const LocationDialog& dialog, LocationChoice choice) {
  // Handled first because this choice has no coordinates; further down it would count as an
  // accurate one.
  if (choice == LocationChoice::OpenSettings) {
    veltra::evaluate(kOpenSettingsScript);
    return;
  }
  const bool approximate =
      choice == LocationChoice::ApproximatePlace || choice == LocationChoice::ApproximateStreetView;
  const std::optional<Coordinates> at = approximate ? dialog.approximate : dialog.accurate;
  // A missing accurate pair returns silently: location_offer lists accurate choices only in the
  // dialog where it has set that pair.
  if (!at) {
    if (approximate) toast::show_toast("Approximate location unavailable — check your connection");
    return;
  }
  const bool street_view =
      choice == LocationChoice::ApproximateStreetView || choice == LocationChoice::AccurateStreetView;
  // props is captured by copy, so the callback does not depend on the caller's reference still
  // being alive.
  link_embeds::confirm_send_location(street_view, at->latitude, at->longitude, [props](std::string body) {
    append_and_send_shared(props, std::move(body));
  });
}

// props is taken by value so that it lives in the coroutine frame; a reference could dangle once
// the task suspends at co_await.
veltra::Task<void> share_location_task(AttachMenuProps props) {
  // The page may read the device position until its answer is in.
  std::optional<veltra::GeolocationGrant> grant;
  grant.emplace();
  auto script = veltra::evaluate(location_search_script(config::app_config().ip_geolocation.location_hosts));
  const auto answer = co_await script->recv();
  // The optional lets the grant end here, before any dialog opens, instead of at the end of the
  // coroutine.
  grant.reset();
  // When recv yields nothing, a null JSON goes in and comes out as the unavailable dialog without
  // a preview.
  const auto offer = location_offer(answer ? *answer : nlohmann::json(), config::app_config().maps);
  if (const auto* text = std::get_if<std::string>(&offer)) {
    toast::show_toast(*text);
    co_return;
  }
  const LocationDialog& dialog = std::get<LocationDialog>(offer);
  pin_gate::ActionConfirmRequest request{
      .title = dialog.title, .message = dialog.message, .options = {}, .preview_url = dialog.preview_url};
  // Each action holds its own copy of the dialog and choice, since offer dies with this coroutine,
  // which does not wait for the user's pick.
  for (const LocationOption& option : dialog.options) {
    request.options.push_back({option.label,
                               pin_gate::TakeOnceAction([props, dialog, choice = option.choice] {
                                 run_location_choice(props, dialog, choice);
                               }),
                               option.primary});
  }
  pin_gate::request_action_confirm(std::move(request));
}

}  // namespace tavik::chat_view
