#pragma once
// The call roster store: the seats of every group call the service reports,
// keyed by channel id. Written from the realtime channel's roster frames and
// mute changes; the relay tiles and the chat screens read it. Empty at
// launch and again after sign-out. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::calls {

struct RosterCount {
  std::uint32_t count = 0;
  std::uint32_t cap = 0;
  bool operator==(const RosterCount&) const = default;
};

using RosterCounts = std::map<std::string, RosterCount, std::less<>>;
// Per channel, one pair per seat in the roster's order.
using RosterSlots = std::map<std::string, std::vector<std::pair<std::string, std::uint32_t>>, std::less<>>;
using RosterMuted = std::map<std::string, std::vector<std::pair<std::string, bool>>, std::less<>>;

namespace detail {
template <typename T>
T empty_roster() {
  return T{};
}
}  // namespace detail

inline veltra::GlobalSignal<RosterCounts> CALL_ROSTER_COUNTS{detail::empty_roster<RosterCounts>};
inline veltra::GlobalSignal<RosterSlots> CALL_ROSTER_SLOTS{detail::empty_roster<RosterSlots>};
inline veltra::GlobalSignal<RosterMuted> CALL_ROSTER_MUTED{detail::empty_roster<RosterMuted>};

}  // namespace tavik::calls
