#pragma once
// Scripts the web view runs in the page before the page's own scripts.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::desktop_host {

// Defines window.ipc.postMessage(text) over the "ipc" script message
// handler, in the top frame only. Each text goes out behind `token`, which
// only this script knows, so frames inside the page (embeds) cannot speak for
// the page. The page's own requests to our schemes carry the same token as
// window.ipc.token (own_page_guard.h).
std::string ipc_bridge_script(std::string_view token);

// The text of a posted message when it carries the token; none otherwise.
std::optional<std::string_view> strip_ipc_token(std::string_view posted, std::string_view token);

// Cancels the page's "contextmenu" event, so no context menu opens.
extern const std::string_view kContextMenuSuppression;

// Under WebDriver, with the page painted straight into the window (no
// compositing): the engine answers a screenshot only after its next paint,
// and a still page paints nothing, so a screenshot of a quiet screen waited
// until something on it changed (minutes, or for ever). The host cannot see
// a screenshot being asked for, so this script gives the engine a paint to
// wait for five times a second: one pixel in the window's corner turns from
// one fully transparent colour to another, which redraws it unchanged. No
// element is added and no DOM changes (a style sheet of the document's own,
// through the CSS object model), and the pixel takes no clicks.
extern const std::string_view kStillPageRepaint;

// A fresh random token for one web view.
std::string new_ipc_token();

}  // namespace tavik::desktop_host
