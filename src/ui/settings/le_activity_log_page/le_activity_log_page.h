#pragma once
// The Law Enforcement inspector's activity log: searches and the start and
// end of each inspection with its case reference, newest first, as the
// service records them. The first page loads when the page mounts; "Load
// more" appends the next older page for as long as the service gives a
// cursor. The page only reads. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/le_api/proto/le_records.pb.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::le_api {
// Entries compare by their encoding, so the page's list signal sees a change.
inline bool operator==(const LeActivityLogEntry& a, const LeActivityLogEntry& b) {
  return a.SerializeAsString() == b.SerializeAsString();
}
}  // namespace tavik::le_api

namespace tavik::settings_le_activity_log {

using le_api::LeActivityLogEntry;

// Entries asked for per page.
inline constexpr std::int64_t kLeActivityPageSize = 100;

// The entry's title line: "Searched “query”", "Started inspecting <account>",
// "Stopped inspecting group <group>", ... or an unknown action as it is.
std::string le_activity_title(const LeActivityLogEntry& entry);

// "%Y-%m-%d %H:%M UTC" of `at_ms`, or "" outside the representable range.
std::string le_activity_time(std::int64_t at_ms);

// " · Case: " + the reference, or "" without one.
std::string le_activity_case(const LeActivityLogEntry& entry);

struct LeActivityLogState {
  veltra::Signal<std::vector<LeActivityLogEntry>> entries;
  veltra::Signal<bool> loading;
  veltra::Signal<bool> loading_more;
  veltra::Signal<std::optional<std::string>> error;
  veltra::Signal<std::optional<std::int64_t>> next_before;
};

// The first page, unless one is loading: it replaces the entries and the
// cursor, or sets the error.
void load_first_page(const LeActivityLogState& state);

// The next older page, when there is a cursor and none is loading: appended
// with its cursor, or the error (which then replaces the whole list; the
// cursor keeps its value).
void load_more(const LeActivityLogState& state);

// The page body (data-app-test "le-activity-log-page").
veltra::Element LeActivityLogPage();

}  // namespace tavik::settings_le_activity_log
