#pragma once
// The chat list's phone country: a row of the country table
// (onboarding/country_table), chosen by the user or detected from the
// network at start-up; none until then. In memory only. Main thread only.

#include <cstddef>
#include <optional>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_list {

namespace detail {
inline std::optional<std::size_t> no_phone_country() { return std::nullopt; }
}  // namespace detail

inline veltra::GlobalSignal<std::optional<std::size_t>> PHONE_COUNTRY_SELECTION{detail::no_phone_country};

}  // namespace tavik::chat_list
