#pragma once
// The click listener of an overlay's card: it only stops the click, so that
// only a click on the backdrop itself reaches the backdrop's close handler.
// Stopped in the page as well, without a round trip.

#include "veltra/vdom/html.h"

namespace tavik::components {

inline veltra::html::Attr stop_propagation_handler() {
  return veltra::html::on_click([](veltra::MouseEvent& e) { e.stop_propagation(); },
                                veltra::html::Propagation::Stop);
}

}  // namespace tavik::components
