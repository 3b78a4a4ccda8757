#pragma once
// Merging the server's DM channel list into RECEIVED_DM_CHANNELS. Main
// thread only.

#include <string>
#include <vector>

#include "src/ui/dm_channels_api/dm_channel_summary.h"

namespace tavik::dm_channels_api {

// Takes the summaries in server order, in one pass. Skipped: a channel whose
// peer is the signed-in account (never while signed out), one whose
// resolved DM id names two other accounts (logged), one that is the user's
// own chat, the notes row, and a new channel whose non-empty label is taken.
// The label is "@" + the trimmed user name, else the trimmed display name.
// A stored chat only gains that label as title and handle label while its
// title still is its chat id, and takes the listed peer; nothing else of it
// changes. A new channel is
// appended (title: the label, else the channel id; first and last seen: now;
// the summary's method, last message and id, and its peer). When something changed the
// list is stored and the signal set, otherwise neither. Then, without
// waiting, for the newest kDmBackgroundFollowUps of the added chats (by last
// message id, then creation time, then the server's order) the rooms of the
// DM chats are resolved, and after them the first history page of each is
// loaded, newest first (dm_follow_up_queue.h: a few a second, the pages
// owed until answered); the others load when a view opens them.
// Entries are never removed. An empty list does nothing.
void merge_received_dm_channels(std::vector<DmChannelSummary> summaries);

// A task the merge starts for an added channel.
struct DmFollowUp {
  enum class Kind { resolve_room, load_history };
  Kind kind;
  std::string target;  // resolve_room: the peer's account id; load_history: the chat id
  bool operator==(const DmFollowUp&) const = default;
};

// What the merge starts for channels added as (chat id, peer account id)
// pairs, in the order it starts them.
std::vector<DmFollowUp> dm_follow_ups(const std::vector<std::pair<std::string, std::string>>& added);

}  // namespace tavik::dm_channels_api
