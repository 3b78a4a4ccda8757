/*
 * Renders a list of devices in two forms and runs the sign-out of a single device. devices_page
 * picks the component: MyDevicesList loads its rows over the network, LeDevicesList reads a signal
 * that is filled elsewhere. MyDevicesList creates the three signals of DevicesState and hands them
 * to its load task, to the row controls and through these to sign_out_row, so a write in one place
 * shows up in the next render. A click marks the row busy, waits for the service, edits the list
 * in place and clears the mark, with no second fetch.
 */
#include "src/ui/settings/devices/devices_page.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_devices {

namespace {

using namespace veltra::html;

// The hidden overflow clips the square rows and their bottom borders to the card's rounded
// corners.
constexpr std::string_view kCardStyle =
    "background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;";
constexpr std::string_view kNoteBoxStyle =
    "padding: 24px; text-align: center; color: var(--tc-text-secondary);";

std::string device_name(const DeviceRow& row) {
  // Trimming only decides whether the label is blank. A label of two spaces becomes "Unknown
  // device", while one with text is returned as stored, outer spaces included.
  const std::string_view label = models::trim_white_space(row.platform_label);
  return label.empty() ? std::string("Unknown device") : row.platform_label;
}

veltra::Element device_text(const DeviceRow& row, bool this_device, const device_time::TimeAgoAt& ago) {
  // A flex item does not shrink below its content's width by default; the zero minimum here and in
  // device_left lets a long name give way to the control beside it.
  return div({style("display: flex; flex-direction: column; min-width: 0;")},
             div({style("font-size: 15px; font-weight: 600;")}, device_name(row),
                 this_device ? span({attr("data-this-device", "1"),
                                     style("font-size: 12px; color: #4DCA56; margin-left: 6px;")},
                                    "(this device)")
                             : veltra::empty()),
             div({style("font-size: 12px; color: var(--tc-text-secondary);")},
                 "Last seen " + ago.text(row.last_seen_unix)));
}

veltra::Element device_left(const DeviceRow& row, bool this_device, const device_time::TimeAgoAt& ago) {
  return div({style("display: flex; align-items: center; gap: 10px; min-width: 0;")},
             span({style("width: 22px; height: 22px; flex-shrink: 0; color: var(--tc-text-primary);"),
                   dangerous_inner_html(
                       components::icon(components::Icon::Mobile, {.size = 22, .stroke_width = "1.8"}))}),
             device_text(row, this_device, ago));
}

// Ends with a semicolon because MyDevicesList appends another declaration to it; LeDevicesList
// uses it as it is.
constexpr std::string_view kRowStyle =
    "display: flex; align-items: center; gap: 10px; padding: 14px 16px; border-bottom: 1px solid "
    "var(--tc-border);";

// The busy state changes only the look and the label. The click handler stays attached, and
// sign_out_row is what ignores a repeated click.
veltra::Element sign_out_control(const DevicesState& state, const DeviceRow& row) {
  const bool busy = state.signing_out.read() == row.device_id;
  return div(
      {attr("data-device-signout", row.device_id),
       style(std::string("display: flex; align-items: center; gap: 6px; padding: 8px 12px; "
                         "border-radius: 8px; background: var(--tc-input-bg); color: "
                         "var(--tc-text-secondary); font-size: 13px; font-weight: 600; flex-shrink: 0; ") +
             (busy ? "cursor: default; opacity: 0.6;" : "cursor: pointer; opacity: 1;")),
       on_click([state, id = row.device_id] { sign_out_row(state, id); })},
      span({style("display: inline-flex; width: 16px; height: 16px;"),
            dangerous_inner_html(components::icon(components::Icon::SignOut, {.size = 16}))}),
      busy ? "Signing out\u2026" : "Sign out");
}

}  // namespace

void sign_out_row(const DevicesState& state, const std::string& device_id) {
  // An empty optional equals no string, so this lets every click through while nothing is marked.
  if (state.signing_out.peek() == device_id) return;
  // Set before the task is spawned, so a second click on the same row already finds the mark and
  // sends no second request.
  state.signing_out.set(device_id);
  // Detached: the sign-out runs to its end when the page is left meanwhile.
  identity::spawn_for_session([state, device_id]() -> veltra::Task<void> {
    // Without a confirmation the list is left untouched, so the row stays and can be tried again.
    const bool done = co_await sign_out_device(device_id);
    if (done) {
      // Edits the list as it is after the wait, not a copy taken before it, so a row removed
      // meanwhile by another sign-out does not come back.
      state.devices.update([&](std::vector<DeviceRow> rows) {
        std::erase_if(rows, [&](const DeviceRow& row) { return row.device_id == device_id; });
        return rows;
      });
    }
    state.signing_out.set(std::nullopt);
  });
}

veltra::Element MyDevicesList() {
  // The hooks come before the early returns below, so each render calls them in the same order.
  // `loading` starts true, which makes the first render show the loading note and not the empty
  // one.
  const DevicesState state{.devices = veltra::use_signal([] { return std::vector<DeviceRow>(); }),
                           .loading = veltra::use_signal(true),
                           .signing_out = veltra::use_signal([] { return std::optional<std::string>(); })};
  // Runs on the first render only, which is what keeps later renders from fetching again. The
  // returned value is not used.
  veltra::use_hook([state] {
    veltra::spawn([state]() -> veltra::Task<void> {
      auto list = co_await fetch_my_devices();
      // The list is set before `loading` is cleared; the other way round, the empty note could
      // show for a moment. A failed fetch leaves the list empty and so ends in the same note as an
      // account without devices.
      if (list) state.devices.set(std::move(*list));
      state.loading.set(false);
    });
    return true;
  });
  if (state.loading.read()) return div({id("my-devices-loading"), style(kNoteBoxStyle)}, "Loading\u2026");
  const std::vector<DeviceRow>& devices = state.devices.read();
  if (devices.empty()) return div({id("my-devices-empty"), style(kNoteBoxStyle)}, "No known devices yet.");
  const std::string own_id = api::zero_device_id();
  const device_time::TimeAgoAt ago;
  std::vector<veltra::Element> rows;
  for (const DeviceRow& row : devices) {
    // The key ties a row to its device, so removing one entry does not shift the identity of the
    // rows after it.
    rows.push_back(div({key(row.device_id), attr("data-device-row", row.device_id),
                        style(std::string(kRowStyle) + " justify-content: space-between;")},
                       device_left(row, row.device_id == own_id, ago), sign_out_control(state, row)));
  }
  return div({id("my-devices"), style("display: flex; flex-direction: column; gap: 12px;")},
             div({style(kCardStyle)}, std::move(rows)));
}

veltra::Element LeDevicesList() {
  // Read from a shared signal during render, so the list follows the inspect data when that is
  // written after the page has opened.
  const std::vector<DeviceRow>& devices = le_inspect_data::LE_INSPECT_DEVICES.read();
  veltra::Element note = div(
      {style(
          "background: var(--tc-bg-primary); border-radius: 12px; padding: 14px 16px; margin-bottom: 12px; "
          "font-size: 13px; color: var(--tc-text-secondary); line-height: 1.45;")},
      "Viewing this account's known devices as law enforcement \u2014 read-only.");
  if (devices.empty()) {
    return div({id("le-devices")}, std::move(note),
               div({style(kNoteBoxStyle)}, "No known devices for this account."));
  }
  const device_time::TimeAgoAt ago;
  std::vector<veltra::Element> rows;
  for (const DeviceRow& row : devices) {
    // Always passes false for this_device: the row is not marked even when its id equals the id of
    // the device in use. No sign-out control is added either.
    rows.push_back(div({key(row.device_id), attr("data-device-row", row.device_id), style(kRowStyle)},
                       device_left(row, false, ago)));
  }
  return div({id("le-devices")}, std::move(note), div({style(kCardStyle)}, std::move(rows)));
}

veltra::Element devices_page() {
  // Two separate components and not one with a branch, so the hooks and the fetch of MyDevicesList
  // do not run at all in Law Enforcement mode.
  return le_mode::is_le_mode_active() ? veltra::component(LeDevicesList) : veltra::component(MyDevicesList);
}

}  // namespace tavik::settings_devices
