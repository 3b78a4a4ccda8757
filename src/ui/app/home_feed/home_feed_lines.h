#pragma once
// The Home feed's lines, rebuilt from local state on every render: sentences
// about other people's recent messages (the incoming feed), the user's own
// messages (the Outgoing view) or, in Law Enforcement mode, the inspected
// account's data. Every store and signal read subscribes, so a render that
// builds them re-renders when one changes. Nothing here writes. Main thread
// only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/cached_lists.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/local_store/proto/home_events.pb.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::home_feed {

// One line and the chat-list entry it opens ("" for a line that opens
// nothing: a note, an event, a Law Enforcement line).
struct FeedLine {
  wire::ChatMessage message;
  std::string entry_id;
};

// The entry ids the Home feed filter keeps.
using KeptEntries = std::set<std::string, std::less<>>;

// Lines about other people's messages in the kept entries, with the notes
// (while SHOW_SELF_NOTES is on) and the stored Home events, oldest first.
// Cached lists are read through `lists`, shared with the rows' build.
std::vector<FeedLine> build_incoming_feed(const std::vector<chat_list::ChatListEntry>& entries,
                                          const KeptEntries& kept, chat_list::CachedLists& lists);

// The user's own messages in the kept entries, oldest first.
std::vector<FeedLine> build_outgoing_feed(const std::vector<chat_list::ChatListEntry>& entries,
                                          const KeptEntries& kept, chat_list::CachedLists& lists);

// What an inspection shows in the feed.
struct InspectedFeedMessage {
  std::string sender;
  std::string text;
  std::int64_t sent_at_ts = 0;  // Unix seconds
};
struct InspectedFeed {
  std::vector<store::HomeEventRecord> home_events;
  std::vector<InspectedFeedMessage> messages;
};

// Events as system lines and messages as "sender: text" (blank texts left
// out), ordered by send time, oldest first.
std::vector<FeedLine> build_le_feed(const InspectedFeed& data);

// The feed the Home and Notifications tabs show now: the Law Enforcement
// feed while that mode is on (from the inspected saved messages), else the
// Outgoing view while OCD_OUTGOING_TAB and HOME_OUTGOING_VIEW are both on,
// else the incoming feed.
std::vector<FeedLine> build_home_feed(const std::vector<chat_list::ChatListEntry>& entries,
                                      const KeptEntries& kept, chat_list::CachedLists& lists);
std::vector<FeedLine> build_home_feed(const std::vector<chat_list::ChatListEntry>& entries,
                                      const KeptEntries& kept);

// The time a line is ordered by: its sent_at_ts when above 0, else the time
// its relative label ("5 mins ago", "Mar 7, 2025") stands for; 0 when the
// label names no time.
std::int64_t feed_line_time(const wire::ChatMessage& message);

}  // namespace tavik::home_feed
