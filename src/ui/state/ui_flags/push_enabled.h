#pragma once
// This device's push switch: whether the desktop notifications of this
// device are on. It belongs to the device, not to an account: it is stored
// under kPushEnabledKey, which the sign-out wipe keeps, so it lasts across
// restarts and sign-outs; a device that never chose is on. Main thread only.

#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::ui_flags {

inline constexpr std::string_view kPushEnabledKey = "device_push_enabled";

// The stored switch (BoolValue); on when absent or unreadable.
bool load_push_enabled();
void store_push_enabled(const bool& on);

inline app_client_store::StoredSignal<bool> PUSH_ENABLED{load_push_enabled, store_push_enabled};

// Its callers (the permissions page, the chat view) flip the switch, after
// refusing in Law Enforcement mode themselves.
inline void set_push_enabled(bool on) { PUSH_ENABLED.set(on); }

// The settings' push switch asks for notifications on or off. The desktop
// notifier needs no grant, so the answer is the switch itself.
inline void push_permission_request(bool on) { set_push_enabled(on); }

}  // namespace tavik::ui_flags
