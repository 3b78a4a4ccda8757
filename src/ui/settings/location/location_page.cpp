#include "src/ui/settings/location/location_page.h"

#include <string_view>
#include <utility>

#include "config/app_config.h"
#include "src/models/clock.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/settings/location/location_detect.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_location {

namespace {

constexpr components::OverlayLook kStatusLook{
    .z_index = 10000, .backdrop = "rgba(0,0,0,0.55)", .padding = "0"};

using namespace veltra::html;
using Status = veltra::Signal<std::optional<std::string>>;

// The point the card shows: the user's stored location or the inspected one.
struct ShownLocation {
  std::string method, label, place;
  double lat = 0, lng = 0;
  std::int64_t set_at_ms = 0;
};

ShownLocation shown_of(const store::LobbyLocation& l) {
  return {l.method(), l.label(), l.place(), l.lat(), l.lng(), l.set_at_ms()};
}

veltra::Element detect_button(Status status) {
  return button(
      {id("location-detect"), type("button"), title("Detect via GPS (falls back to IP geolocation)"),
       style("position: absolute; top: 16px; right: 16px; width: 44px; height: 44px; border-radius: "
             "10px; background: var(--tc-accent-fill); border: 1px solid var(--tc-separator); cursor: "
             "pointer; display: flex; align-items: center; justify-content: center; padding: 0;"),
       on_click([status] { start_detection(status); })},
      span(
          {style("display: inline-flex; width: 22px; height: 22px;"),
           dangerous_inner_html(components::icon(components::Icon::MapPin, {.size = 22, .color = "#fff"}))}));
}

veltra::Element map_block(const ShownLocation& at) {
  const std::string url = lobby_embed_url(config::app_config().maps, at.lat, at.lng);
  return div(
      {id("location-map"),
       style(
           "margin-top: 12px; border-radius: 12px; overflow: hidden; border: 1px solid var(--tc-separator); "
           "position: relative;")},
      iframe({id(std::string(kEmbedFrameId)), src(url), attr("loading", "lazy"),
              attr("referrerpolicy", "strict-origin-when-cross-origin"), title("Your lobby location"),
              style("width: 100%; height: 200px; border: 0; display: block;")}),
      button(
          {id("location-back-to-pin"), type("button"), title("Back to pin"),
           style("position: absolute; top: 8px; right: 8px; width: 32px; height: 32px; border-radius: 8px; "
                 "background: rgba(0,0,0,0.62); box-shadow: 0 1px 4px rgba(0,0,0,0.3); border: none; cursor: "
                 "pointer; display: flex; align-items: center; justify-content: center; padding: 0;"),
           on_click([url] { veltra::evaluate(back_to_pin_script(url)); })},
          span({style("display: inline-flex; width: 18px; height: 18px;"),
                dangerous_inner_html(
                    components::icon(components::Icon::Crosshair, {.size = 18, .color = "#fff"}))})));
}

veltra::Element location_card(const std::optional<ShownLocation>& at, Status status) {
  constexpr std::string_view kLine =
      "font-size: 13px; font-weight: 600; color: var(--tc-text-secondary); "
      "line-height: 1.25; padding-right: 54px; margin-top: 4px;";
  std::vector<veltra::Element> lines;
  if (at) {
    const std::string age = location_age_text(at->set_at_ms, models::now_unix_ms());
    lines.push_back(div({id("location-method"), style(kLine)}, method_line(at->method, age)));
    lines.push_back(div({id("location-label"), style(kLine)}, at->label.empty() ? "(no label)" : at->label));
    if (!at->place.empty()) lines.push_back(div({id("location-place"), style(kLine)}, at->place));
    lines.push_back(div({id("location-coordinates"), style(kLine)}, coordinates_line(at->lat, at->lng)));
  } else {
    lines.push_back(div({id("location-method"), style(kLine)}, "Not set"));
    lines.push_back(div({id("location-label"), style(kLine)}, "\u2014"));
    lines.push_back(div({id("location-coordinates"), style(kLine)}, "Set \u2014"));
  }
  return div(
      {id("location-card"),
       style("background: var(--tc-bg-primary); border-radius: 12px; padding: 16px; margin-bottom: 12px; "
             "position: relative;")},
      div({style("font-size: 12px; font-weight: 600; color: var(--tc-text-secondary); text-transform: "
                 "uppercase; letter-spacing: 0.4px; min-height: 44px;")},
          "Current location", detect_button(status)),
      std::move(lines), at ? map_block(*at) : veltra::empty());
}

veltra::Element status_modal(Status status) {
  const std::optional<std::string>& text = status.read();
  if (!text) return veltra::empty();
  return components::overlay(
      {.name = "location-status",
       .look = kStatusLook,
       .on_close = [status] { status.set(std::nullopt); },
       .card_style = std::string(
           "max-width: 320px; margin: 0 24px; padding: 20px 22px; background: var(--tc-bg-primary); "
           "border: 1px solid var(--tc-separator); border-radius: 14px; box-shadow: 0 12px 36px "
           "rgba(0,0,0,0.5);"),
       .backdrop_id = "location-status-modal"},
      {div({id("location-status"), style("font-size: 14px; color: var(--tc-text-primary); line-height: "
                                         "1.5; margin-bottom: 14px;")},
           *text),
       button({id("location-status-ok"), type("button"),
               style("width: 100%; padding: 10px 14px; border-radius: 10px; background: "
                     "var(--tc-accent-fill); color: #fff; font-size: 14px; font-weight: 600; border: none; "
                     "text-align: center; cursor: pointer;"),
               on_click([status] { status.set(std::nullopt); })},
              "Got it")});
}

veltra::Element le_note(std::string_view text) {
  return div({id("location-le-empty"), class_("chat-empty")},
             p({class_("account-action-note")}, std::string(text)));
}

}  // namespace

void start_detection(Status status) {
  if (toast::refuse_in_le_mode()) return;
  status.set(std::string(kDetectingText));
  // Detached: a detection runs to its end and stores what it found when the
  // page is left meanwhile.
  identity::spawn_for_session([status]() -> veltra::Task<void> { co_await detect_location(status); });
}

veltra::Element LocationPage() {
  const Status status = veltra::use_signal([] { return std::optional<std::string>(); });
  std::optional<ShownLocation> at;
  if (le_mode::is_le_mode_active()) {
    const auto& state = le_inspect_data::LE_INSPECT_STATE.read();
    if (!state) return le_note("No data loaded yet.");
    if (state->lobby_lat() == 0 && state->lobby_lng() == 0) return le_note("Not set.");
    at = ShownLocation{state->lobby_method(), state->lobby_label(), state->lobby_place(),
                       state->lobby_lat(),    state->lobby_lng(),   state->lobby_set_at_ms()};
  } else if (const auto stored = lobby_location::read_lobby_location_tracked()) {
    at = shown_of(*stored);
  }
  return div({id("location-page")}, location_card(at, status), status_modal(status));
}

}  // namespace tavik::settings_location
