#pragma once
// A window's component tree kept by the runtime's virtual DOM.

#include <memory>

#include "desktop_host/window_root.h"
#include "veltra/vdom/element.h"

namespace tavik::desktop_host {

// The tree of `root` (a component without props), not yet built.
std::unique_ptr<WindowRoot> make_vdom_root(veltra::Element (*root)());

}  // namespace tavik::desktop_host
