#include "src/ui/call_overlay/call_overlay.h"

namespace tavik::call_overlay {

veltra::Element CallOverlay() { return veltra::empty(); }

}  // namespace tavik::call_overlay
