#pragma once
// The 6-digit keypad: digits 1-9, then "Clear all", "0" and "⌫". It types
// into the caller's text signal and keeps no state of its own; a digit after
// the sixth character is ignored. The PIN fields are read-only, so this is
// the only way digits arrive. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::pin_gate {

inline constexpr std::size_t kPinLength = 6;

struct PinPadProps {
  veltra::Signal<std::string> entry;
  bool operator==(const PinPadProps&) const = default;
};

// Keys carry data-key ("0" to "9", "back", "clear").
veltra::Element PinPad(const PinPadProps& props);

// What one key does to an entry: a digit appends below six characters,
// "⌫" drops the last character, "Clear all" empties it.
std::string pin_pad_press(std::string entry, std::string_view key);

}  // namespace tavik::pin_gate
