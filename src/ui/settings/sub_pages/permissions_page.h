#pragma once
// The "Permissions" settings page: in Law Enforcement mode a note that these
// are the officer's own device's settings; the explanation of per-device
// push; this device's push switch with its status line; "App permissions"
// with the permission rows; and the Ads section. Main thread only.

#include "veltra/vdom/element.h"

namespace tavik::settings_sub_pages {

// The push line's click: refused in Law Enforcement mode, else asks for the
// opposite of the present switch.
void on_push_switch_click();

veltra::Element permissions_page();

}  // namespace tavik::settings_sub_pages
