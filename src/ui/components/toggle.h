#pragma once
// An on/off switch. It flips nothing itself: a click calls on_change (unless
// disabled) and the caller changes `checked`.

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::components {

struct ToggleProps {
  bool checked = false;
  bool disabled = false;
  veltra::Callback<> on_change;
  bool operator==(const ToggleProps&) const = default;
};

veltra::Element Toggle(const ToggleProps& props);

}  // namespace tavik::components
