#pragma once
// The overlay layer: the seventeen roots after the application frame, one
// component each, mounted on every render whatever the screen. Each decides
// from global state whether it shows; a later slot paints above an earlier
// one. Only the call overlay is left out, in Law Enforcement mode, and the
// background host comes last so its tasks start after every overlay.

#include <vector>

#include "src/ui/app_background/host/app_background_tasks.h"
#include "veltra/vdom/element.h"

namespace tavik::app {

inline constexpr std::size_t kOverlayLayerSlots = 17;

// Appends the seventeen slots to `roots`, in page order.
void append_overlay_layer(std::vector<veltra::Element>& roots,
                          const app_background::AppBackgroundTasksProps& background);

}  // namespace tavik::app
