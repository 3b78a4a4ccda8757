#pragma once
// The clock of one import, handed to the parsers so that they stay pure: the
// running program passes the current time and make_archive_id (archive_id.h),
// tests pass fixed values.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavik::archives {

struct ImportClock {
  std::int64_t imported_at = 0;  // Unix seconds, shared by every chat of the import
  // The id of a new archive with this title.
  std::function<std::string(std::string_view title)> make_id;
};

}  // namespace tavik::archives
