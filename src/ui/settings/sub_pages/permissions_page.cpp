/*
 * Builds the Permissions page afresh at each render from two pieces of state, the Law Enforcement
 * mode and this device's push flag. Rendering reads the push flag, so a change to it redraws both
 * the switch and the status line. A click goes from the row to on_push_switch_click, which either
 * refuses or requests the opposite value. The page itself never writes the flag.
 */
#include "src/ui/settings/sub_pages/permissions_page.h"

#include "src/ui/components/toggle.h"
#include "src/ui/settings/ads/ads.h"
#include "src/ui/settings/home_settings/permissions_section.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_sub_pages {

// Does not set PUSH_ENABLED itself: the new value goes through push_permission_request.
void on_push_switch_click() {
  // This check must come first, since a true result means that the click was refused and no
  // request may follow.
  if (toast::refuse_in_le_mode()) return;
  // The flag is peeked at click time, not captured at render, so the request is the opposite of
  // the current value: on asks for off, off asks for on.
  ui_flags::push_permission_request(!ui_flags::PUSH_ENABLED.peek());
}

// The row owns the click, so the Toggle gets an empty on_change and only draws the state. A
// handler in both places could act twice on one click.
veltra::Element permissions_page() {
  using namespace veltra::html;
  // Read once, so that the switch and the status text cannot disagree within a render.
  const bool push_on = ui_flags::PUSH_ENABLED.read();
  return div(
      {},
      div({style("padding: 4px 4px 16px;")},
          le_mode::is_le_mode_active()
              ? div({attr("data-app-test", "permissions-le-note"),
                     style("background: var(--tc-bg-primary); border-radius: 12px; padding: 14px 16px; "
                           "margin-bottom: 12px;")},
                    div({style("font-size: 13px; color: var(--tc-text-secondary); line-height: 1.45;")},
                        "Permissions aren't available for the inspected account \u2014 these are per-device "
                        "settings, not remotely readable. Everything below belongs to this officer's own "
                        "device."))
              : veltra::empty(),
          div({style(
                  "background: var(--tc-bg-primary); border-radius: 12px; padding: 14px 16px; margin-bottom: "
                  "12px; font-size: 13px; line-height: 1.55; color: var(--tc-text-secondary);")},
              "Push notifications are PER DEVICE \u2014 turn them on for this phone and off for another, "
              "independently. You're only notified on a device when the app is in the background or closed "
              "there; the device you're actively using never double-buzzes. Anything that lands in your Home "
              "tab is pushed."),
          div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
              div({attr("data-app-test", "push-switch-row"),
                   style("display: flex; justify-content: space-between; align-items: center; padding: 14px "
                         "16px; cursor: pointer;"),
                   on_click([] { on_push_switch_click(); })},
                  span({style("font-size: 16px;")}, "Push notifications on this device"),
                  veltra::component(components::Toggle,
                                    {.checked = push_on, .disabled = false, .on_change = {}}))),
          div({attr("data-app-test", "push-status"),
               style("padding: 10px 16px 0; font-size: 12px; color: var(--tc-text-secondary);")},
              push_on ? "On \u2014 this device gets push when the app is backgrounded or closed here."
                      : "Off \u2014 this device will not receive any push notifications.")),
      div({style(
              "padding: 20px 4px 8px; font-size: 13px; font-weight: 600; color: var(--tc-text-secondary);")},
          "App permissions"),
      veltra::component(home_settings::PermissionsSection), veltra::component(settings_ads::AdsSection));
}

}  // namespace tavik::settings_sub_pages
