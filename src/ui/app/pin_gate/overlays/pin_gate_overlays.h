#pragma once
// The PIN gate's four overlays: the PIN prompt, the yes/no confirmation, the
// app lock and the PIN reset by e-mail. Each shows itself from the gate's
// state, which is not kept yet, so each renders nothing.

#include "veltra/vdom/element.h"

namespace tavik::pin_gate {

veltra::Element OcdPinPromptOverlay();
veltra::Element ActionConfirmOverlay();
veltra::Element OcdAppLockOverlay();
veltra::Element ResetPinFromEmailOverlay();

}  // namespace tavik::pin_gate
