/*
 * Keeps the choice to show ads in the local store and renders the switch that flips it. A click
 * passes the Law Enforcement and saving checks, then a spawned task flips the stored value and
 * copies it to the enabled signal, from which the section draws the switch and the note.
 */
#include "src/ui/settings/ads/ads.h"

#include "src/ui/components/toggle.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/state/toast/le_refusal.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_ads {

// A missing value and a stored false read the same here; only the store can tell them apart.
bool ads_enabled() { return local_store::get_bool_value(kAdsOverrideKey).value_or(false); }

void set_ads_enabled_override(bool enabled) { local_store::store_put_bool(kAdsOverrideKey, enabled); }

veltra::Element AdsSection() {
  using namespace veltra::html;
  const auto saving = veltra::use_signal(false);
  // Starts from the stored value. set_ads_enabled_override writes the store alone, so the click
  // task has to update this signal as well.
  const auto enabled = veltra::use_signal([] { return ads_enabled(); });
  const auto click = [saving, enabled] {
    if (toast::refuse_in_le_mode() || saving.peek()) return;
    saving.set(true);
    veltra::spawn([saving, enabled]() -> veltra::Task<void> {
      co_await veltra::sleep(0);  // the write lands after the click's turn
      // Taken from the store after the sleep, not from the signal, so the flip starts from what is
      // stored at that moment.
      const bool next = !ads_enabled();
      set_ads_enabled_override(next);
      enabled.set(next);
      saving.set(false);
    });
  };
  const bool on = enabled.read();
  return div(
      {attr("data-app-test", "ads-section")},
      div({style("padding: 14px 16px; font-size: 13px; font-weight: 600; text-transform: uppercase; color: "
                 "var(--tc-text-secondary);")},
          "Ads"),
      div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
          div({attr("data-app-test", "ads-switch-row"),
               style(
                   "display: flex; justify-content: space-between; align-items: center; padding: 14px 16px; "
                   "cursor: pointer;"),
               on_click(click)},
              span({style("font-size: 16px;")}, "Show Ads"),
              veltra::component(components::Toggle, {.checked = on, .disabled = false, .on_change = {}}))),
      on ? div({attr("data-app-test", "ads-note"), style("padding: 12px 16px; font-size: 13px; line-height: "
                                                         "1.5; color: var(--tc-text-secondary);")},
               "Ads help keep Tavik Chat free for everyone.")
         : veltra::empty());
}

}  // namespace tavik::settings_ads
