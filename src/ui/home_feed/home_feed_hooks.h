#pragma once
// What the Home feed needs from above: the Home feed filter, which lives with
// the home group rules. Installed once for the process by the wiring root.

#include <functional>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/home_feed/home_feed_lines.h"

namespace tavik::home_feed {

struct HomeFeedHooks {
  // The ids of the entries the feed filter keeps (next_home_feed_entry run to
  // its end). While empty, every entry but the notes row is kept.
  std::function<KeptEntries(const std::vector<chat_list::ChatListEntry>& entries)> kept_entries;
};
void install_home_feed_hooks(HomeFeedHooks hooks);

// The kept ids through the installed filter, or the fallback above.
KeptEntries home_feed_kept_entries(const std::vector<chat_list::ChatListEntry>& entries);

}  // namespace tavik::home_feed
