#pragma once
// The own profile's revision: screens that show the own profile read it so
// that they re-render whenever the profile may have changed.

#include <cstdint>

#include "veltra/vdom/global_signal.h"

namespace tavik::profile {

inline veltra::GlobalSignal<std::uint64_t> PROFILE_FIELDS_VERSION{[]() -> std::uint64_t { return 0; }};

inline void bump_profile_revision() {
  PROFILE_FIELDS_VERSION.update([](std::uint64_t n) { return n + 1; });
}

}  // namespace tavik::profile
