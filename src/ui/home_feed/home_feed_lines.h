#pragma once
// The Home feed's lines, rebuilt from local state on every render: sentences
// about other people's recent messages (the incoming feed), the user's own
// messages (the Outgoing view) or, in Law Enforcement mode, the inspected
// account's data. Every store and signal read subscribes, so a render that
// builds them re-renders when one changes. Nothing here writes. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/cached_lists.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/home_feed/feed_text_store.h"
#include "src/ui/local_store/proto/home_events.pb.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::home_feed {

// One line as the feed shows it. Only what the view reads is kept: the
// feed builds over a hundred thousand of them per render.
//
// A line about a message shows as that message does in its own chat: its
// body is the message's own text, markers and all (a sticker, a file, a GIF
// or a call line draws as it does there), and the words about it (who wrote
// it and where) are its header, never run into the body.
struct FeedLine {
  // Who wrote the message and where ("Dee direct messaged you", "cy posted
  // in Garden"), the name alone for a body that stands alone (a mention, a
  // gift, a picture), empty for a note or an event. In the text store.
  std::string_view header;
  // How the feed's sentence joins the header to the body (" \u2014 ", " - ",
  // ": "); empty where the body stands alone. A static text.
  std::string_view separator;
  // The message's text as its chat holds it (a long plain text cut to
  // body_markers::kPreviewMaxChars characters and "…"). In the text store.
  std::string_view body;
  std::string_view time;        // the time label, in the same store
  std::int64_t sent_at_ts = 0;  // Unix seconds; 0 when unknown
  std::uint32_t id = 0;
  bool is_outgoing = false;
  bool censored = false;
  // The chat-list entry the line opens, "" for a line that opens nothing (a
  // note, an event, a Law Enforcement line). It views the id of the entry
  // the line was built from: valid while those entries live unchanged.
  std::string_view entry_id;
  // The message's server id, which the line's jump brings into view (in a
  // group, whose lines open the group, a reply finds its channel by it); 0:
  // none.
  std::int64_t message_number = 0;
  // The message's server id in the chat that holds it (a group's line: its
  // channel's), which a reaction, a save or a link from Home names; 0: none.
  std::int64_t server_id = 0;
  // The writer's account id, "" when unknown. In the text store.
  std::string_view sender_id;
};

// The line as one sentence: the header, the separator and the body, or the
// body alone where it stands alone.
std::string feed_sentence(const FeedLine& line);

// The lines of one build and the store that holds their texts: a line's
// texts are valid while the FeedLines it came from lives. Read in feed order
// (oldest first) through the accessors; the lines themselves stay where they
// were built and only their positions are sorted.
struct FeedLines {
  std::vector<FeedLine> lines;       // in the order built
  std::vector<std::uint32_t> order;  // positions in `lines`, in feed order
  FeedTextStore texts;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = FeedLine;
    using difference_type = std::ptrdiff_t;
    using pointer = const FeedLine*;
    using reference = const FeedLine&;
    Iterator() = default;
    Iterator(const FeedLines* feed, std::size_t at) : feed_(feed), at_(at) {}
    reference operator*() const { return (*feed_)[at_]; }
    pointer operator->() const { return &(*feed_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const FeedLines* feed_ = nullptr;
    std::size_t at_ = 0;
  };

  std::size_t size() const { return order.size(); }
  bool empty() const { return order.empty(); }
  const FeedLine& operator[](std::size_t i) const { return lines[order[i]]; }
  const FeedLine& front() const { return (*this)[0]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }
};

// The entry ids the Home feed filter keeps.
using KeptEntries = std::set<std::string, std::less<>>;

// Lines about other people's messages in the kept entries, with the notes
// (while SHOW_SELF_NOTES is on) and the stored Home events, oldest first.
// Cached lists are read through `lists`, shared with the rows' build.
FeedLines build_incoming_feed(const std::vector<chat_list::ChatListEntry>& entries, const KeptEntries& kept,
                              chat_list::CachedLists& lists);

// The user's own messages in the kept entries, oldest first.
FeedLines build_outgoing_feed(const std::vector<chat_list::ChatListEntry>& entries, const KeptEntries& kept,
                              chat_list::CachedLists& lists);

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

// Events as system lines and messages under their sender's name (blank
// texts left out), ordered by send time, oldest first.
FeedLines build_le_feed(const InspectedFeed& data);

// The feed the Home and Notifications tabs show now: the Law Enforcement
// feed while that mode is on (from the inspected saved messages), else the
// Outgoing view while OCD_OUTGOING_TAB and HOME_OUTGOING_VIEW are both on,
// else the incoming feed.
FeedLines build_home_feed(const std::vector<chat_list::ChatListEntry>& entries, const KeptEntries& kept,
                          chat_list::CachedLists& lists);
FeedLines build_home_feed(const std::vector<chat_list::ChatListEntry>& entries, const KeptEntries& kept);
// Lines view their entries' ids, so the entries must outlive them.
FeedLines build_home_feed(std::vector<chat_list::ChatListEntry>&&, const KeptEntries&,
                          chat_list::CachedLists&) = delete;
FeedLines build_home_feed(std::vector<chat_list::ChatListEntry>&&, const KeptEntries&) = delete;

// The time a line is ordered by: its sent_at_ts when above 0, else the time
// its relative label ("5 mins ago", "Mar 7, 2025") stands for; 0 when the
// label names no time.
std::int64_t feed_line_time(const wire::ChatMessage& message);
std::int64_t feed_line_time(const FeedLine& line);

}  // namespace tavik::home_feed
