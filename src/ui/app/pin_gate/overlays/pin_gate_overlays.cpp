/*
 * Gives the PIN gate's overlay slots components that return an empty element, so nothing of the
 * gate is painted.
 */
#include "src/ui/app/pin_gate/overlays/pin_gate_overlays.h"

namespace tavik::pin_gate {

veltra::Element OcdPinPromptOverlay() { return veltra::empty(); }
veltra::Element ActionConfirmOverlay() { return veltra::empty(); }
veltra::Element OcdAppLockOverlay() { return veltra::empty(); }
veltra::Element ResetPinFromEmailOverlay() { return veltra::empty(); }

}  // namespace tavik::pin_gate
