#pragma once
// What the info panel shows of a chat's messages: the set it covers (the
// open chat's list, and with "all channels" the cached lists of the group's
// other channels), the messages matching the search, the media, link and
// file messages, and the tab list with its counts. Pure over its inputs
// except where a function says it reads the store. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::info_panel {

// The messages the panel covers. The lists are held, so the pointers stay
// valid as long as the set lives.
struct PanelMessageSet {
  std::vector<chat_local::SharedMessages> lists;
  std::vector<const wire::ChatMessage*> items;
  // The chat each list was loaded for, where known (same order as lists).
  std::vector<std::string> chat_ids;
};

// The open chat's list first; with `all_channels`, the cached lists of the
// group's other channels (the open chat never twice; a channel with no
// cached list adds nothing). Reads the chat-local store.
PanelMessageSet panel_message_set(const chat_local::SharedMessages& open_chat, std::string_view chat_id,
                                  std::string_view group_id, bool all_channels);

// The chat a message of the set was written in: the chat id its list was
// loaded for; empty when the set does not know it.
std::string_view chat_of(const PanelMessageSet& set, const wire::ChatMessage* message);

// The set from lists already loaded (the first is the open chat's).
PanelMessageSet panel_set_of(std::vector<chat_local::SharedMessages> lists);

// True for an empty search; else whether the body (or the text a Base64 body
// marker carries) contains the search, both lower-cased.
bool body_matches_search(std::string_view body, std::string_view search);

// The search as typed, trimmed at both ends and lower-cased.
std::string normalise_panel_query(std::string_view query);

// The set sorted for the tabs, each list in set order: matching (not an
// audit line, and the search matches), media (images and videos), links,
// files (files and voice notes).
struct PanelLists {
  std::vector<const wire::ChatMessage*> matching;
  std::vector<const wire::ChatMessage*> media;
  std::vector<const wire::ChatMessage*> links;
  std::vector<const wire::ChatMessage*> files;
};
PanelLists panel_lists(const PanelMessageSet& set, std::string_view normalised_query);

// One memo of the panel: the set and its lists.
struct PanelModel {
  PanelMessageSet set;
  PanelLists lists;
  std::string query;  // normalised
};

struct PanelTab {
  std::string label;  // "Members", "Pinned", ...
  std::string shown;  // the label with its count, "Members (120)"
};

// The tab list: "Group Info" first in group-info mode, then Members,
// Pinned (never counted), Messages, Media, Links and Files.
std::vector<PanelTab> panel_tabs(bool group_info_mode, std::uint32_t member_count, const PanelLists& lists);

// Members: the group's cached count, else its mention candidates; 1 in
// "home" and "self", 2 in any other chat that is not a group. Reads the
// group state.
std::uint32_t panel_member_count(std::string_view chat_id, std::string_view group_key, bool is_group);

// Which content an index of the tab list selects.
enum class PanelContent { GroupInfo, Members, Pinned, Messages, Media, Links, Files };
PanelContent panel_content(bool group_info_mode, std::uint8_t tab);

}  // namespace tavik::chat_view::info_panel
