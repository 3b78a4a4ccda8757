#pragma once
// The 6-digit keypad: digits 1-9, then "Clear all", "0" and "⌫". It types
// into the caller's text signal and keeps no state of its own; a digit after
// the sixth character is ignored. The PIN fields are read-only, so this is
// the only way digits arrive. Main thread only.

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::pin_gate {

struct PinPadProps {
  veltra::Signal<std::string> entry;
  bool operator==(const PinPadProps&) const = default;
};

veltra::Element PinPad(const PinPadProps& props);

// What one key does to an entry: a digit appends below six characters,
// "⌫" drops the last character, "Clear all" empties it.
std::string pin_pad_press(std::string entry, std::string_view key);

}  // namespace tavik::pin_gate
