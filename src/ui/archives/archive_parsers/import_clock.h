#pragma once
// The clock of one import, and the archives it makes. The clock is handed to the parsers so that they stay
// pure: the running program passes the current time and make_archive_id (archive_id.h), tests pass fixed
// values.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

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
