#pragma once
// The Devices page of the settings: the user's own devices, fetched once per
// mount, each with a sign-out control (MyDevicesList); in Law Enforcement
// mode the inspected account's devices from the inspect data, read-only
// (LeDevicesList). Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "src/ui/settings/devices/devices_api.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings_devices {

struct DevicesState {
  veltra::Signal<std::vector<DeviceRow>> devices;
  veltra::Signal<bool> loading;
  veltra::Signal<std::optional<std::string>> signing_out;  // the device whose sign-out is in flight
};

// The row's "Sign out" control: ignored while that row is signing out;
// otherwise signs it out and, when the service confirms, drops every entry
// with its id. `signing_out` is cleared whichever way it ends. The sign-out
// runs to its end even when the page is left meanwhile.
void sign_out_row(const DevicesState& state, const std::string& device_id);

veltra::Element MyDevicesList();
veltra::Element LeDevicesList();

// MyDevicesList, or LeDevicesList in Law Enforcement mode.
veltra::Element devices_page();

}  // namespace tavik::settings_devices
