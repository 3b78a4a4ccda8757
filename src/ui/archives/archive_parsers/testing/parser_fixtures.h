#pragma once
// What the parser tests share: a fixed clock and a short way to write the
// expected messages.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/archives/archive_labels.h"
#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives::testing {

inline constexpr std::int64_t kImportedAt = 1'750'000'000;

// Ids "id:<title>#<n>", n counting the ids this clock made.
inline ImportClock fixed_clock() {
  auto made = std::make_shared<int>(0);
  return ImportClock{kImportedAt, [made](std::string_view title) {
                       return "id:" + std::string(title) + "#" + std::to_string(++*made);
                     }};
}

inline ArchiveMessage message(std::uint32_t id, std::int64_t timestamp, std::string sender, std::string body,
                              bool is_system = false, std::optional<std::string> media_label = std::nullopt,
                              std::optional<std::uint32_t> reply_to_id = std::nullopt) {
  return ArchiveMessage{id,
                        timestamp,
                        archive_time_label(timestamp),
                        std::move(sender),
                        std::move(body),
                        is_system,
                        std::move(media_label),
                        reply_to_id};
}

}  // namespace tavik::archives::testing
