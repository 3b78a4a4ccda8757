#pragma once
// The imported archive chats of one source. Main thread only.

#include <string>
#include <vector>

#include "src/ui/app/app_screen/app_screen.h"

namespace tavik::archives {

struct ArchiveChat {
  std::string archive_id;
  std::string title;
  bool operator==(const ArchiveChat&) const = default;
};

// The stored list of `source`; empty when none was imported. Nothing imports
// yet, so every list is empty until the import flow stores one.
std::vector<ArchiveChat> load_archive_chats(app::ArchiveSourceByte source);

}  // namespace tavik::archives
