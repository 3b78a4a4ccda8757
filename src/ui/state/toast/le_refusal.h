#pragma once
// The refusal of an action that Law Enforcement mode forbids: one text, shown
// as the toast. Main thread only.

#include <string_view>

#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::toast {

inline constexpr std::string_view kLeModeRefusal = le_mode::kLeModeRefusalText;

// In Law Enforcement mode: shows kLeModeRefusal and answers true, so the
// caller stops. Otherwise answers false and shows nothing.
bool refuse_in_le_mode();

}  // namespace tavik::toast
