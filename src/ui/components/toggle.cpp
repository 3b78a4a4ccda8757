/*
 * Draws the switch as a track with a knob, both styled purely from the props, so it moves only
 * when the caller renders it with a new `checked`.
 */
#include "src/ui/components/toggle.h"

#include <string>

#include "veltra/vdom/html.h"

namespace tavik::components {

veltra::Element Toggle(const ToggleProps& p) {
  using namespace veltra::html;
  std::string track =
      "width: 48px; height: 28px; border-radius: 14px; position: relative; flex-shrink: 0; transition: "
      "background 0.2s; background: ";
  track += p.checked ? "#4DCA56" : "#4E5058";
  track += "; cursor: ";
  track += p.disabled ? "not-allowed" : "pointer";
  track += "; opacity: ";
  track += p.disabled ? "0.45" : "1";
  track += ";";
  std::string knob =
      "width: 24px; height: 24px; border-radius: 12px; background: #FFFFFF; position: absolute; top: 2px; "
      "left: ";
  // The knob keeps a 2px gap at either end: 48 - 24 - 2 = 22.
  knob += p.checked ? "22px" : "2px";
  knob += "; box-shadow: 0 1px 3px rgba(0,0,0,0.2); transition: left 0.2s;";
  // A disabled switch still receives the click; the captured flag drops it here.
  return div({style(track), on_click([on_change = p.on_change, disabled = p.disabled] {
                if (!disabled) on_change();
              })},
             div({style(knob)}));
}

}  // namespace tavik::components
