/*
 * Draws the PIN dialog for whichever request sits in PENDING_PIN_PROMPT, and nothing while that
 * signal is empty. The typed digits and the error text are the component's own state, while the
 * title, the button label and the action come from the request. Cancel drops the request with its
 * action unrun. Confirm checks length, then the hash, and only then runs the action and clears
 * everything.
 */
#include <fmt/format.h>

#include <optional>
#include <string>

#include "src/ui/components/overlay.h"
#include "src/ui/pin_gate/overlays/pin_gate_overlays.h"
#include "src/ui/pin_gate/overlays/pin_pad.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::pin_gate {

namespace {
constexpr std::string_view kLengthError = "PIN must be exactly 6 digits.";
constexpr std::string_view kWrongPin = "Wrong PIN.";
}  // namespace

veltra::Element OcdPinPromptOverlay() {
  using namespace veltra::html;
  // Both hooks come before the early return, so each render calls them in the same order whether
  // or not a request is pending. Their values can therefore outlast one request, which is why
  // cancel and confirm both reset them.
  auto entry = veltra::use_signal([] { return std::string(); });
  auto error = veltra::use_signal([] { return std::optional<std::string>(); });
  // read() subscribes this component, so filing or clearing a request redraws it; the handlers
  // below use peek(), which does not.
  const auto& request = PENDING_PIN_PROMPT.read();
  if (!request) return veltra::empty();

  auto cancel = [entry, error] {
    PENDING_PIN_PROMPT.set(std::nullopt);
    entry.set({});
    error.set(std::nullopt);
  };
  auto confirm = [entry, error] {
    const std::string typed = entry.peek();
    // The length check comes first so that an entry of the wrong size costs no hashing: "12345"
    // has size 5 and stops here, while "123456" goes on to pin_matches and its 100,000 rounds.
    // Either failure leaves the request pending and the entry as typed.
    if (typed.size() != 6) {
      error.set(std::string(kLengthError));
      return;
    }
    if (!pin_matches(typed)) {
      error.set(std::string(kWrongPin));
      return;
    }
    // The action runs before the prompt closes; a second click finds the
    // holder empty.
    if (const auto& pending = PENDING_PIN_PROMPT.peek()) {
      // The copy shares the holder with the request and keeps it alive while the action runs, even
      // if the action itself changes PENDING_PIN_PROMPT and so destroys what pending refers to.
      const TakeOnceAction action = pending->action;
      action.run_once();
    }
    PENDING_PIN_PROMPT.set(std::nullopt);
    entry.set({});
    error.set(std::nullopt);
  };

  // The input is read-only and merely mirrors entry; digits arrive through PinPad, which is given
  // the same signal.
  return components::overlay(
      {.name = "ocd-pin-prompt",
       .look = {.z_index = kPinPromptZ, .backdrop = "rgba(0,0,0,0.55)", .padding = "16px"},
       .on_close = cancel,
       .card_style =
           "background: var(--tc-bg-primary); border-radius: 16px; padding: 20px; width: 100%; "
           "max-width: 320px; box-shadow: 0 10px 32px rgba(0,0,0,0.5); color: var(--tc-text-primary);",
       .backdrop_id = "ocd-pin-prompt",
       .card_id = "ocd-pin-prompt-card"},
      {div({style("font-size: 16px; font-weight: 700; margin-bottom: 6px;")}, request->title),
       div({style("font-size: 13px; color: var(--tc-text-secondary);")},
           "Enter your 6-digit OCD PIN to confirm."),
       input({type("password"), readonly(true), placeholder("6-digit PIN"), value(entry.read()),
              style("width: 100%; box-sizing: border-box; margin-top: 12px; padding: 10px; font-size: 16px; "
                    "letter-spacing: 4px; text-align: center; border-radius: 10px; border: 1px solid "
                    "var(--tc-separator); background: var(--tc-input-bg); color: var(--tc-text-primary);")}),
       veltra::component(PinPad, {.entry = entry}),
       error.read() ? div({style("margin-top: 8px; font-size: 12px; color: #FF3B30;")}, *error.read())
                    : veltra::empty(),
       div({style("display: flex; gap: 8px; margin-top: 14px;")},
           button({type("button"),
                   style("flex: 1; padding: 10px; border-radius: 10px; background: var(--tc-bg-secondary); "
                         "border: 1px solid var(--tc-separator); color: var(--tc-text-primary); cursor: "
                         "pointer;"),
                   on_click(cancel)},
                  "Cancel"),
           button(
               {type("button"),
                style("flex: 1; padding: 10px; border-radius: 10px; background: #FF3B30; border: 1px solid "
                      "#FF3B30; color: white; font-weight: 700; cursor: pointer;"),
                on_click(confirm)},
               request->confirm_label))});
}

}  // namespace tavik::pin_gate
