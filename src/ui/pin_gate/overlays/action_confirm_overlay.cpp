/*
 * Draws the request held in PENDING_ACTION_CONFIRM as a modal card with one button per option. The
 * signal is the only state: rendering reads it, and both the option buttons and the close button
 * end the dialog by emptying it. An option goes through choose(), which runs its action first; the
 * close button empties the signal and runs nothing.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "src/ui/components/overlay.h"
#include "src/ui/pin_gate/overlays/pin_gate_overlays.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "veltra/vdom/html.h"

namespace tavik::pin_gate {

namespace {
// The action belongs to the click handler, not to the request, so emptying the signal below does
// not destroy what is being run.
void choose(const TakeOnceAction& action) {
  action.run_once();
  // Also clears a request that the action itself filed.
  PENDING_ACTION_CONFIRM.set(std::nullopt);
}
}  // namespace

veltra::Element ActionConfirmOverlay() {
  using namespace veltra::html;
  // A subscribing read: filing or clearing a request draws this overlay again.
  const auto& request = PENDING_ACTION_CONFIRM.read();
  if (!request) return veltra::empty();

  // Buttons keep the request's order and fill a grid of two columns, so three options make one
  // full row and a second row with one button.
  std::vector<veltra::Element> options;
  for (const ActionConfirmOption& option : request->options) {
    const char* border = option.primary ? "var(--tc-accent)" : "var(--tc-separator)";
    const char* background = option.primary ? "var(--tc-accent)" : "var(--tc-bg-secondary)";
    const char* color = option.primary ? "white" : "var(--tc-text-primary)";
    // The handler captures a copy of the action, since `option` is a reference into the request
    // and must not be used after this render.
    options.push_back(
        button({type("button"),
                style(fmt::format("min-width: 0; min-height: 54px; padding: 11px; border-radius: 9px; "
                                  "border: 1px solid {}; background: {}; color: {}; font: inherit; "
                                  "cursor: pointer;",
                                  border, background, color)),
                on_click([action = option.action] { choose(action); })},
               option.label));
  }
  // Without a preview address this stays an empty element, which still takes its place among the
  // card's children.
  veltra::Element preview = veltra::empty();
  if (request->preview_url) {
    preview =
        iframe({src(*request->preview_url), title("Location that will be sent"),
                style("display: block; width: 100%; height: 250px; border: 1px solid var(--tc-separator); "
                      "border-radius: 10px; background: var(--tc-bg-secondary); margin-bottom: 14px;")});
  }
  // The choice is made by a button: a click beside the card changes nothing.
  return components::overlay(
      {.name = "action-confirm",
       .look = {.z_index = kActionConfirmZ, .backdrop = "rgba(0,0,0,0.72)", .padding = "20px"},
       .card_style =
           "width: min(100%, 420px); max-height: calc(100vh - 40px); overflow-y: auto; position: "
           "relative; border-radius: 14px; padding: 18px; background: var(--tc-bg-primary); border: "
           "1px solid var(--tc-separator); color: var(--tc-text-primary);",
       .backdrop_id = "action-confirm"},
      {button({type("button"), attr("aria-label", "Close"),
               style("position: absolute; top: 12px; right: 12px; width: 32px; height: 32px; border-radius: "
                     "50%; border: none; background: var(--tc-bg-secondary); color: var(--tc-text-primary); "
                     "cursor: pointer;"),
               on_click([] { PENDING_ACTION_CONFIRM.set(std::nullopt); })},
              "\u00D7"),
       h2({style("margin: 0; padding-right: 38px; font-size: 18px;")}, request->title),
       p({style("margin: 10px 0 14px; font-size: 14px; line-height: 1.45;")}, request->message),
       std::move(preview),
       div({style("display: grid; grid-template-columns: repeat(2, minmax(0, 1fr)); gap: 8px;")},
           std::move(options))});
}

}  // namespace tavik::pin_gate
