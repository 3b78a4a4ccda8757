#pragma once
// PinPad: the on-screen keypad of every PIN screen. It types into a text
// signal its caller owns: a digit is appended while the text is shorter than
// six characters, "⌫" removes the last character and "Clear all" empties it.
// Keyboard typing is not taken anywhere; digits come from here alone.

#include <string>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::pin_gate {

inline constexpr std::size_t kPinLength = 6;

struct PinPadProps {
  veltra::Signal<std::string> entry;
  bool operator==(const PinPadProps& other) const { return entry.slot() == other.entry.slot(); }
};

// Keys carry data-key ("0" to "9", "back", "clear").
veltra::Element PinPad(const PinPadProps& props);

}  // namespace tavik::pin_gate
