#pragma once
// The user's own country as a row of the dial-code table, once known: the
// Add Friend dialog starts on it. Per account; nothing writes it yet. Main
// thread only.

#include <cstdint>
#include <optional>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_list {

inline veltra::GlobalSignal<std::optional<std::uint32_t>> HOME_COUNTRY_INDEX{
    []() -> std::optional<std::uint32_t> { return std::nullopt; }};

}  // namespace tavik::chat_list
