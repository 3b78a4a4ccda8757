#include "src/ui/settings/device_time/device_time_page.h"

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/le_refusal.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_device_time {

const std::array<TzOffsetPlaces, 27> TZ_OFFSET_PLACES = {{
    {14, "Kiritimati, Kiribati \u00b7 Line Islands \u00b7 \u2014"},
    {13, "Apia, Samoa \u00b7 Nuku\u02bbalofa, Tonga \u00b7 Tokelau"},
    {12, "Wellington, New Zealand \u00b7 Suva, Fiji \u00b7 Funafuti, Tuvalu"},
    {11, "Honiara, Solomon Islands \u00b7 Noum\u00e9a, New Caledonia \u00b7 Port Vila, Vanuatu"},
    {10, "Sydney, Australia \u00b7 Port Moresby, PNG \u00b7 Hag\u00e5t\u00f1a, Guam"},
    {9, "Tokyo, Japan \u00b7 Seoul, South Korea \u00b7 Pyongyang, North Korea"},
    {8, "Beijing, China \u00b7 Singapore \u00b7 Kuala Lumpur, Malaysia"},
    {7, "Bangkok, Thailand \u00b7 Jakarta, Indonesia \u00b7 Hanoi, Vietnam"},
    {6, "Dhaka, Bangladesh \u00b7 Almaty, Kazakhstan \u00b7 Thimphu, Bhutan"},
    {5, "Karachi, Pakistan \u00b7 Tashkent, Uzbekistan \u00b7 Yekaterinburg, Russia"},
    {4, "Dubai, UAE \u00b7 Baku, Azerbaijan \u00b7 Tbilisi, Georgia"},
    {3, "Moscow, Russia \u00b7 Riyadh, Saudi Arabia \u00b7 Nairobi, Kenya"},
    {2, "Cairo, Egypt \u00b7 Athens, Greece \u00b7 Helsinki, Finland"},
    {1, "Berlin, Germany \u00b7 Paris, France \u00b7 Madrid, Spain"},
    {0, "London, UK \u00b7 Lisbon, Portugal \u00b7 Accra, Ghana"},
    {-1, "Praia, Cape Verde \u00b7 Ponta Delgada, Azores \u00b7 Nuuk, Greenland"},
    {-2, "Fernando de Noronha, Brazil \u00b7 South Georgia \u00b7 Mid-Atlantic"},
    {-3, "Buenos Aires, Argentina \u00b7 S\u00e3o Paulo, Brazil \u00b7 Montevideo, Uruguay"},
    {-4, "Santiago, Chile \u00b7 Caracas, Venezuela \u00b7 La Paz, Bolivia"},
    {-5, "New York, USA \u00b7 Toronto, Canada \u00b7 Lima, Peru"},
    {-6, "Mexico City, Mexico \u00b7 Chicago, USA \u00b7 Guatemala City, Guatemala"},
    {-7, "Denver, USA \u00b7 Phoenix, USA \u00b7 Edmonton, Canada"},
    {-8, "Los Angeles, USA \u00b7 Vancouver, Canada \u00b7 Tijuana, Mexico"},
    {-9, "Anchorage, USA \u00b7 Juneau, USA \u00b7 Gambier Islands"},
    {-10, "Honolulu, USA \u00b7 Papeete, French Polynesia \u00b7 Avarua, Cook Islands"},
    {-11, "Pago Pago, American Samoa \u00b7 Alofi, Niue \u00b7 Midway Atoll"},
    {-12, "Baker Island \u00b7 Howland Island \u00b7 International Date Line West"},
}};

namespace {

using veltra::Element;

Element offset_row(veltra::Signal<bool> open, const TzOffsetPlaces& row, std::int32_t selected) {
  using namespace veltra::html;
  const bool chosen = row.hours == selected;
  std::string look = "padding: 10px 14px; font-size: 14px; cursor: pointer; color: var(--tc-text-primary); ";
  look += chosen ? "background: var(--tc-bg-secondary); font-weight: 700;"
                 : "background: transparent; font-weight: 500;";
  look += " display: flex; flex-direction: column; gap: 2px;";
  const std::int32_t hours = row.hours;
  return div({key(std::to_string(hours)), attr("data-app-test", "tz-row-" + std::to_string(hours)),
              style(look), on_click([open, hours] { select_utc_offset_handler(open, hours); })},
             div({}, device_time::gmt_offset_label(hours * 60)),
             div({style("font-size: 11.5px; font-weight: 500; color: var(--tc-text-secondary);")},
                 std::string(row.places)));
}

}  // namespace

std::int32_t selected_hour(std::int32_t offset_minutes) { return offset_minutes / 60; }

void on_tz_box_click(veltra::Signal<bool> tz_picker_open) { tz_picker_open.set(!tz_picker_open.peek()); }

void on_tz_backdrop_click(veltra::Signal<bool> tz_picker_open) { tz_picker_open.set(false); }

void select_utc_offset_handler(veltra::Signal<bool> tz_picker_open, std::int32_t hours) {
  if (toast::refuse_in_le_mode()) return;
  const std::int32_t minutes = hours * 60;
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(minutes);
  device_time::store_device_tz(minutes);
  tz_picker_open.set(false);
  // Detached: the service hears of the pick even when the page is left at once.
  identity::spawn_for_session(
      [minutes]() -> veltra::Task<void> { (void)co_await api::set_timezone(minutes); });
}

Element device_time_page(veltra::Signal<bool> tz_picker_open) {
  using namespace veltra::html;
  const std::int32_t minutes = device_time::DEVICE_TZ_OFFSET_MINUTES.read();
  std::vector<Element> parts;
  parts.push_back(div(
      {attr("data-app-test", "tz-box"),
       style("padding: 12px 14px; border-radius: 10px; background: var(--tc-bg-secondary); color: "
             "var(--tc-text-primary); border: 1px solid var(--tc-separator); font-size: 16px; font-weight: "
             "700; "
             "cursor: pointer; display: flex; align-items: center; justify-content: space-between;"),
       on_click([tz_picker_open] { on_tz_box_click(tz_picker_open); })},
      span({attr("data-app-test", "tz-label")}, device_time::gmt_offset_label(minutes)),
      span({style("display: inline-flex; opacity: 0.7;"),
            dangerous_inner_html(
                components::icon(components::Icon::ChevronDown, {.size = 14, .stroke_width = "2.5"}))})));
  if (tz_picker_open.read()) {
    parts.push_back(div({attr("data-app-test", "tz-backdrop"),
                         style("position: fixed; top: 0; left: 0; right: 0; bottom: 0; z-index: 199;"),
                         on_click([tz_picker_open] { on_tz_backdrop_click(tz_picker_open); })}));
    std::vector<Element> rows;
    const std::int32_t selected = selected_hour(minutes);
    for (const TzOffsetPlaces& row : TZ_OFFSET_PLACES)
      rows.push_back(offset_row(tz_picker_open, row, selected));
    parts.push_back(
        div({attr("data-app-test", "tz-list"),
             style("position: absolute; top: calc(100% - 8px); left: 16px; right: 16px; z-index: 200; "
                   "background: var(--tc-bg-primary); border: 1px solid var(--tc-separator); "
                   "border-radius: 10px; box-shadow: 0 4px 20px rgba(0,0,0,0.35); max-height: 280px; "
                   "overflow-y: auto;")},
            std::move(rows)));
  }
  return div(
      {style("background: var(--tc-bg-primary); border-radius: 12px; padding: 16px; position: relative;")},
      std::move(parts));
}

}  // namespace tavik::settings_device_time
