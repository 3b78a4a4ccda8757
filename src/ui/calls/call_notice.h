#pragma once
// CALL_NOTICE: why a call could not start or be joined, shown by the call
// overlay in a modal with an OK button until the user dismisses it. In memory
// only. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::calls {

inline constexpr std::string_view kNoCallPermissionNotice =
    "You don't have permission to start a call in this channel.";

namespace detail {
inline std::optional<std::string> no_notice() { return std::nullopt; }
}  // namespace detail

inline veltra::GlobalSignal<std::optional<std::string>> CALL_NOTICE{detail::no_notice};

}  // namespace tavik::calls
