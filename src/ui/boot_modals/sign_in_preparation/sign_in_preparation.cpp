/*
 * Shows a full-window page whose "Enter" button unlocks once every step in kPreparationSteps is
 * acknowledged. The open flag decides whether the page is mounted, and the page holds the
 * acknowledged step numbers in one signal that its cards share. A second global flag, read at
 * mounting, makes the page start complete. "Enter" clears both flags, which unmounts the page and
 * drops its state.
 */
#include "src/ui/boot_modals/sign_in_preparation/sign_in_preparation.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/boot_modals/sign_in_preparation/sign_in_preparation_steps.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

namespace {

using Acknowledged = std::set<std::size_t>;

// The z-index is one below the largest signed 32-bit integer, 2147483647, leaving a single level
// above the page.
constexpr std::string_view kPage =
    "position: fixed; inset: 0; z-index: 2147483646; display: flex; flex-direction: column; "
    "background: #000; padding-top: var(--safe-area-top-effective, env(safe-area-inset-top, 0px)); "
    "font-family: -apple-system, 'Segoe UI', Roboto, sans-serif;";
// With min-height at 0 the column may shrink below its content's height, so it scrolls on a short
// window instead of overflowing the page.
constexpr std::string_view kColumn =
    "flex: 1; min-height: 0; overflow-y: auto; display: flex; flex-direction: column; "
    "justify-content: space-evenly; gap: clamp(6px, 1.4vh, 12px); padding: clamp(8px, 1.6vh, 16px) 16px; "
    "padding-bottom: calc(clamp(8px, 1.6vh, 16px) + var(--system-nav-bottom, 0px));";
constexpr std::string_view kCard =
    "display: flex; flex-direction: column; align-items: flex-start; gap: clamp(4px, 0.8vh, 8px); "
    "width: 100%; box-sizing: border-box; padding: clamp(8px, 1.4vh, 14px) clamp(10px, 2.5vw, 16px); "
    "border-radius: 14px; border: 1px solid #3F4147; background: #2B2D31;";
constexpr std::string_view kTitle =
    "margin: 0; font-size: clamp(12px, 1.9vh, 15px); font-weight: 700; color: #fff; line-height: 1.2;";
constexpr std::string_view kBody =
    "margin: 0; font-size: clamp(9.5px, 1.4vh, 11.5px); color: rgba(255,255,255,0.65); line-height: 1.32;";
// Ends in "; " because kStepOpen or kStepDone is appended to it; kEnter is combined with its two
// endings in the same way.
constexpr std::string_view kStepButton =
    "text-align: left; min-width: clamp(120px, 32vw, 180px); padding: clamp(6px, 0.9vh, 9px) clamp(18px, "
    "4.5vw, 26px); border-radius: 8px; border: none; font-size: clamp(10px, 1.3vh, 12px); font-weight: 600; ";
constexpr std::string_view kStepOpen = "background: #000; color: #fff; cursor: pointer;";
constexpr std::string_view kStepDone =
    "background: rgba(255,255,255,0.08); color: rgba(255,255,255,0.55); cursor: default;";
constexpr std::string_view kEnter =
    "width: 100%; padding: clamp(9px, 1.4vh, 12px); border-radius: 12px; border: none; "
    "font-size: clamp(13px, 1.8vh, 15px); font-weight: 700; ";
constexpr std::string_view kEnterReady = "background: var(--tc-accent-fill); color: #fff; cursor: pointer;";
constexpr std::string_view kEnterBlocked =
    "background: rgba(255,255,255,0.12); color: rgba(255,255,255,0.35); cursor: not-allowed;";
constexpr std::string_view kFooter =
    "margin: 0; text-align: center; font-size: clamp(9px, 1.2vh, 11px); color: rgba(255,255,255,0.45);";

// Draws one step from its index in kPreparationSteps, the same number that goes into the set. The
// signal comes by value and is captured by the click handler, and both copies reach the page's one
// set, so a click here also updates "Enter".
veltra::Element step_card(std::size_t number, const PreparationStep& step,
                          veltra::Signal<Acknowledged> acknowledged) {
  using namespace veltra::html;
  const bool done = acknowledged.read().contains(number);
  return div({key(step.key), style(kCard)}, h2({style(kTitle)}, step.title), p({style(kBody)}, step.body),
             button({style(std::string(kStepButton) + std::string(done ? kStepDone : kStepOpen)),
                     disabled(done), on_click([acknowledged, number] {
                       acknowledged.with_mut([number](Acknowledged& set) { set.insert(number); });
                     })},
                    done ? "\u2713 Done" : "I Agree"));
}

// The open page. Mounted afresh by every opening, so its acknowledgements
// start empty each time, or all done for a revisit.
veltra::Element PreparationPage() {
  using namespace veltra::html;
  // A revisit starts with {0, 1, 2} and therefore counts as complete on its first render; any
  // other opening starts with an empty set.
  auto acknowledged = veltra::use_signal([] {
    Acknowledged all;
    if (SIGN_IN_PREPARATION_REVISIT.peek())
      for (std::size_t i = 0; i < kPreparationSteps.size(); ++i) all.insert(i);
    return all;
  });
  std::vector<veltra::Element> cards;
  for (std::size_t i = 0; i < kPreparationSteps.size(); ++i)
    cards.push_back(step_card(i, kPreparationSteps[i], acknowledged));
  // Comparing sizes is enough, since only indexes of existing steps are inserted and a set ignores
  // duplicates: {0, 2} has size 2, not 3, so "Enter" stays blocked.
  const bool complete = acknowledged.read().size() == kPreparationSteps.size();
  return div(
      {style(kPage)},
      div({style(kColumn)}, std::move(cards),
          button({style(std::string(kEnter) + std::string(complete ? kEnterReady : kEnterBlocked)),
                  disabled(!complete), on_click([acknowledged] {
                    // Checks the current set again at the click, so closing doesn't rest on the
                    // button's disabled attribute alone.
                    if (acknowledged.peek().size() != kPreparationSteps.size()) return;
                    // Without this reset the next opening after a sign-in, which sets just the
                    // open flag, would also start with its steps done.
                    SIGN_IN_PREPARATION_REVISIT.set(false);
                    ui_flags::SIGN_IN_PREPARATION_OPEN.set(false);
                  })},
                 "Enter"),
          p({style(kFooter)}, complete ? "All steps complete." : "Complete all steps above to continue")));
}

}  // namespace

// The revisit flag goes first so that it is already true when the page mounts and looks at it.
void revisit_sign_in_preparation() {
  SIGN_IN_PREPARATION_REVISIT.set(true);
  ui_flags::SIGN_IN_PREPARATION_OPEN.set(true);
}

// The page is a component of its own, so its acknowledgements live and end with it, not with this
// overlay, which stays mounted while closed.
veltra::Element LoginPreparingOverlay() {
  if (!ui_flags::SIGN_IN_PREPARATION_OPEN.read()) return veltra::empty();
  return veltra::component(PreparationPage);
}

}  // namespace tavik::boot_modals
