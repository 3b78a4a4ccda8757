#pragma once
// The user's own country as a row of the dial-code table, once known: the
// Add Friend dialog starts on it, lists it first and marks it "You". Per
// account; tz_detect::detect_home_country fills it. Main thread only.

#include <cstdint>
#include <optional>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_list {

inline veltra::GlobalSignal<std::optional<std::uint32_t>> HOME_COUNTRY_INDEX{
    []() -> std::optional<std::uint32_t> { return std::nullopt; }};

}  // namespace tavik::chat_list
