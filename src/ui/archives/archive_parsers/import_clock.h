#pragma once
// The clock of one import, and the archives it makes. The clock is handed to the parsers so that they stay
// pure: the running program passes the current time and make_archive_id (archive_id.h), tests pass fixed
// values.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// Where a reader hands each message once it is complete, for an import too
// large to keep as records; the chat the reader returns then holds none. The
// view points into the reader's text and buffers and is valid only during
// the call.
using MessageSink = std::function<void(const ArchiveMessageView&)>;

// The senders offered as "me": all of them, or, when there are more than
// `limit`, the `limit` with the most messages (on a tie the name that sorts
// first); in ascending byte order either way. `total` counts them all.
struct OfferedSenders {
  std::vector<std::string> names;
  std::size_t total = 0;
  bool operator==(const OfferedSenders&) const = default;
};

// The offer from a map of each sender's message count, ordered by name.
// Only the offered names are copied, however many senders there are.
template <typename Map>
OfferedSenders offered_from(const Map& counts, std::size_t limit) {
  OfferedSenders offered{.names = {}, .total = counts.size()};
  std::vector<typename Map::const_iterator> chosen;
  chosen.reserve(counts.size());
  for (auto it = counts.begin(); it != counts.end(); ++it) chosen.push_back(it);
  if (chosen.size() > limit) {
    // Stable: among equal counts the name order stays.
    std::stable_sort(chosen.begin(), chosen.end(), [](auto a, auto b) { return a->second > b->second; });
    chosen.resize(limit);
    std::sort(chosen.begin(), chosen.end(), [](auto a, auto b) { return a->first < b->first; });
  }
  offered.names.reserve(chosen.size());
  for (auto it : chosen) offered.names.emplace_back(it->first);
  return offered;
}

struct ImportClock {
  std::int64_t imported_at = 0;  // Unix seconds, shared by every chat of the import
  // The id of a new archive with this title.
  std::function<std::string(std::string_view title)> make_id;
};

// A new archive of this import, with the clock's id for `id_title`, the
// chosen sender as "me", and not yet in the cloud.
ArchiveChat new_archive_chat(ArchiveSource source, std::string_view id_title, std::string title,
                             std::string_view chosen_sender, const ImportClock& clock,
                             std::vector<ArchiveMessage> messages);

}  // namespace tavik::archives
