#pragma once
// The properties every export reader's chats keep, for the parser fuzz
// targets: each check ends the process on a breach.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_labels.h"
#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_records.h"
#include "src/ui/archives/archive_store.h"

namespace tavik::fuzz {

inline void check(bool ok) {
  if (!ok) std::abort();
}

// A clock with fixed times and ids, so that two runs compare equal.
inline archives::ImportClock fixed_import_clock() {
  return archives::ImportClock{1'750'000'000,
                               [](std::string_view title) { return "id-" + std::string(title); }};
}

inline void check_sorted_distinct(const std::vector<std::string>& names) {
  check(std::adjacent_find(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
          return !(a < b);
        }) == names.end());
}

// Message ids 1..n in file order.
inline void check_counted_ids(const archives::ArchiveChat& chat) {
  for (std::size_t i = 0; i < chat.messages.size(); ++i) check(chat.messages[i].id == i + 1);
}

// Labels made from the time (or `unknown` for a time not read, when the
// reader has such a label), and both encodings give the chats back unchanged.
inline void check_chats(const std::vector<archives::ArchiveChat>& chats, archives::ArchiveSource source,
                        std::string_view unknown = {}) {
  for (const archives::ArchiveChat& chat : chats) {
    check(chat.source == source && !chat.messages.empty() && !chat.cloud_synced);
    for (const archives::ArchiveMessage& m : chat.messages) {
      const bool unread = !unknown.empty() && m.time_label == unknown;
      check(unread ? m.timestamp == 0 : m.time_label == archives::archive_time_label(m.timestamp));
    }
    auto json = archives::archive_chat_to_json(chat);
    check(json.has_value());
    auto back = archives::archive_chat_from_json(*json);
    check(back.has_value() && *back == chat);
  }
  auto stored = archives::decode_archive_chats(archives::encode_archive_chats(chats), source);
  check(stored.has_value() && *stored == chats);
}

}  // namespace tavik::fuzz
