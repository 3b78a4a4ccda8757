#pragma once
// How an archived chat's messages are drawn, shared by the user's archive
// chat view and the Law Enforcement archive view: kinds (system, own by the
// chat's current_user, other), runs of one sender on one UTC day drawn as
// continuations, day separators, avatar slots, bubbles with sender names,
// reply quotes, media labels, bodies and stored time labels. The two views
// differ only in the two switches below. Main thread only.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "src/ui/archives/archive_records.h"
#include "src/ui/archives/archive_views/archive_view_cache.h"
#include "veltra/vdom/element.h"

namespace tavik::archive_views {

struct ArchiveMessageRules {
  // Search: the positions of the messages shown (ascending, as
  // find_archive_matches gives them), or null for every message. While a
  // list is given no day separator is drawn.
  const std::vector<std::uint32_t>* shown = nullptr;
  // Reply quotes: the index they are taken from, or null for no quotes.
  const ReplyIndex* replies = nullptr;
  // At most this many messages, the first shown ones: the window of a view
  // that shows a long archive a page at a time.
  std::size_t limit = std::numeric_limits<std::size_t>::max();
};

// One entry per shown message in stored order (up to the rules' limit), each
// after its day separator when it has one. Keys: "day-<id>" for a separator, "<id>" for a message.
std::vector<veltra::Element> archive_message_entries(const archives::ArchiveChat& chat,
                                                     const ArchiveMessageRules& rules);

}  // namespace tavik::archive_views
