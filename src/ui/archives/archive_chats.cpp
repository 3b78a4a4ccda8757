/*
 * Answers every source with an empty list, reading no storage.
 */
#include "src/ui/archives/archive_chats.h"

namespace tavik::archives {

std::vector<ArchiveChat> load_archive_chats(app::ArchiveSourceByte) { return {}; }

}  // namespace tavik::archives
