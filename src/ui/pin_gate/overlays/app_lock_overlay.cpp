#include <fmt/format.h>

#include <optional>
#include <string>

#include "src/ui/pin_gate/overlays/pin_gate_overlays.h"
#include "src/ui/pin_gate/overlays/pin_pad.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::pin_gate {

namespace {

constexpr std::string_view kLockId = "ocd-app-lock";

// While the lock shows, every sibling of the lock (the app frame and the
// other overlays), including ones mounted later, is inert: no focus, no keys,
// no clicks. Marked elements get their state back when the lock goes. The
// lock may reach the page after this script, so it waits briefly for it.
constexpr std::string_view kInertScript =
    "(() => { const apply = (tries) => { try { const lock = document.getElementById('ocd-app-lock'); if "
    "(!lock "
    "|| !lock.parentElement) { if (tries < 40) setTimeout(() => apply(tries + 1), 25); return; } const mark "
    "= (el) => { if (el !== lock && el.nodeType === 1 && !el.hasAttribute('data-ocd-lock-inert')) "
    "{ el.setAttribute('data-ocd-lock-inert', ''); el.inert = true; } }; for (const el of "
    "lock.parentElement.children) mark(el); if (window.__ocdLockObserver) "
    "window.__ocdLockObserver.disconnect(); "
    "window.__ocdLockObserver = new MutationObserver((records) => { for (const r of records) for (const n of "
    "r.addedNodes) mark(n); }); window.__ocdLockObserver.observe(lock.parentElement, { childList: true }); "
    "if "
    "(document.activeElement && !lock.contains(document.activeElement)) document.activeElement.blur(); } "
    "catch (e) {} }; apply(0); })();";
constexpr std::string_view kReleaseScript =
    "(() => { try { if (window.__ocdLockObserver) { window.__ocdLockObserver.disconnect(); "
    "window.__ocdLockObserver = null; } for (const el of document.querySelectorAll('[data-ocd-lock-inert]')) "
    "{ "
    "el.inert = false; el.removeAttribute('data-ocd-lock-inert'); } } catch (e) {} })();";
constexpr std::string_view kReloadScript = "(() => { try { window.location.assign('/'); } catch(e){} })();";

}  // namespace

bool app_lock_visible() {
  return OCD_GATE_SIGNALS.app_lock.read() && OCD_PIN_HASH.read().has_value() && !APP_UNLOCKED.read();
}

veltra::Element OcdAppLockOverlay() {
  using namespace veltra::html;
  auto entry = veltra::use_signal([] { return std::string(); });
  auto error = veltra::use_signal([] { return std::optional<std::string>(); });
  // Starts released: nothing is inert until a lock has shown.
  auto inert_applied = veltra::use_signal(false);
  veltra::use_effect([inert_applied] {
    const bool visible = app_lock_visible();
    if (visible) {
      veltra::evaluate(kInertScript);
      inert_applied.set(true);
    } else if (inert_applied.peek()) {
      veltra::evaluate(kReleaseScript);
      inert_applied.set(false);
    }
  });
  if (!app_lock_visible()) return veltra::empty();

  auto unlock = [entry, error] {
    // No length check here: a short entry is simply a wrong PIN.
    if (!pin_matches(entry.peek())) {
      error.set("Wrong PIN.");
      return;
    }
    APP_UNLOCKED.set(true);
    entry.set({});
    error.set(std::nullopt);
  };
  auto forgot = [] {
    session::sign_out();
    // The native tree outlives a page reload here, so the shell is asked for
    // the screen a reloaded, signed-out app starts on.
    ui_flags::SIGN_IN_SCREEN_REQUEST.set(true);
    veltra::evaluate(kReloadScript);
  };

  return div(
      {id(kLockId),
       style(fmt::format(
           "position: fixed; inset: 0; background: var(--tc-bg-secondary); z-index: {}; display: flex; "
           "flex-direction: column; align-items: center; justify-content: center; padding: 24px; color: "
           "var(--tc-text-primary);",
           kAppLockZ))},
      svg({width(40), height(40), view_box("0 0 24 24"), fill("none"), stroke("#4DCA56"),
           stroke_width("1.6")},
          circle({cx(12), cy(12), r(9)}), circle({cx(12), cy(12), r(3)})),
      div({style("font-size: 18px; font-weight: 700; margin-bottom: 2px;")}, "Locked"),
      div({style("font-size: 13px; color: var(--tc-text-secondary); text-align: center;")},
          "Enter your 6-digit OCD PIN to open Tavik Chat."),
      input(
          {type("password"), readonly(true), placeholder("6-digit PIN"), value(entry.read()),
           style(
               "width: 100%; max-width: 280px; box-sizing: border-box; margin-top: 14px; padding: 10px; "
               "font-size: 18px; letter-spacing: 6px; text-align: center; border-radius: 10px; border: 1px "
               "solid var(--tc-separator); background: var(--tc-input-bg); color: var(--tc-text-primary);")}),
      veltra::component(PinPad, {.entry = entry}),
      error.read() ? div({style("margin-top: 8px; font-size: 12px; color: #FF3B30;")}, *error.read())
                   : veltra::empty(),
      button({id("ocd-app-lock-unlock"), type("button"),
              style("width: 280px; margin-top: 14px; padding: 12px; border-radius: 10px; border: none; "
                    "background: var(--tc-accent-fill); color: white; font-weight: 700; cursor: pointer;"),
              on_click(unlock)},
             "Unlock"),
      button({id("ocd-app-lock-sign-out"), type("button"),
              style("margin-top: 12px; font-size: 13px; color: var(--tc-text-secondary); background: none; "
                    "border: none; cursor: pointer;"),
              on_click(forgot)},
             "Forgot PIN? Sign out"));
}

}  // namespace tavik::pin_gate
