#pragma once
// How a group's searchability changes are let through: each change carries
// a revision, and an older one never overrides a newer one, whichever of
// the server list, a switch answer or a realtime change brought it. In
// memory, per account. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::group_lifecycle {

struct SearchabilityReport {
  std::int64_t revision = 0;
  bool pending = false;
  bool operator==(const SearchabilityReport&) const = default;
};

namespace detail {
inline std::set<std::string, std::less<>> no_groups() { return {}; }
inline std::map<std::string, SearchabilityReport, std::less<>> no_reports() { return {}; }
}  // namespace detail

// Groups whose switch to searchable the server still reports as pending.
inline veltra::GlobalSignal<std::set<std::string, std::less<>>> SEARCHABILITY_PENDING{detail::no_groups};
// Group id -> the last applied change or merged server record.
inline veltra::GlobalSignal<std::map<std::string, SearchabilityReport, std::less<>>> SEARCHABILITY_REPORTS{
    detail::no_reports};

// Applies a searchability change (a switch answer, a realtime change); true
// when applied. Ignored: a blank id, a negative revision, revision 0 with
// searchable true, a revision below the group's resolved one, and a pending
// report of a revision already reported not pending. Applied: the cached
// record and the group's row take the value unless theirs is newer; the
// search entries and the pending set follow; the report is recorded; and a
// group that is now open opens each of its channels for viewing.
bool apply_group_changed(std::string_view group_id, bool searchable, bool pending, std::int64_t revision);

}  // namespace tavik::group_lifecycle
