/*
 * Supplies the reset-from-email overlay as an element that is empty on each render.
 */
#include "src/ui/pin_gate/overlays/pin_gate_overlays.h"

namespace tavik::pin_gate {

veltra::Element ResetPinFromEmailOverlay() { return veltra::empty(); }

}  // namespace tavik::pin_gate
