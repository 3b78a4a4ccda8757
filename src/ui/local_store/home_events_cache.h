#pragma once
// The stored Home feed ("app.chat.home_events"): its newest events, oldest
// first, at most 2,000 of them and at most 2 MiB of encoding. It is read back
// with the store's typed read of HomeEventRecordsList (absent or undecodable
// reads as an empty feed).

#include <cstddef>
#include <vector>

#include "src/ui/local_store/proto/home_events.pb.h"

namespace tavik::local_store {

inline constexpr std::size_t kHomeEventsMaxEntries = 2'000;
inline constexpr std::size_t kHomeEventsCapBytes = 2'097'152;

// Stores the newest part of `events` (oldest first) that meets both limits,
// dropping as few of the oldest as needed. When not even the newest event
// fits, an empty list is stored, which reads back as an empty feed. Returns
// how many of the newest events were kept.
std::size_t save_home_events_capped(std::vector<store::HomeEventRecord> events);

}  // namespace tavik::local_store
