/*
 * Turns the messages of one or more channels into what the panel's tabs show. panel_message_set
 * gathers the lists, panel_lists sorts pointers to their messages by tab in one pass, and
 * panel_tabs puts the sizes into the labels. The pointers refer into the lists held by the set, so
 * the set has to live as long as whatever was sorted from it. The query is expected normalised,
 * and panel_content must follow the same tab order as panel_tabs.
 */
#include "src/ui/chat_view/info_panel/info_panel_model.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/media_category.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/group_channel_ids.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/state/member_names/group_mentions.h"

namespace tavik::chat_view::info_panel {

// The lists are moved into the set before any address is taken, so the pointers refer to storage
// that the set itself keeps alive.
PanelMessageSet panel_set_of(std::vector<chat_local::SharedMessages> lists) {
  PanelMessageSet set;
  set.lists = std::move(lists);
  std::size_t total = 0;
  for (const auto& list : set.lists) total += list.size();
  set.items.reserve(total);
  for (const auto& list : set.lists) {
    for (const wire::ChatMessage& m : list) set.items.push_back(&m);
  }
  return set;
}

PanelMessageSet panel_message_set(const chat_local::SharedMessages& open_chat, std::string_view chat_id,
                                  std::string_view group_id, bool all_channels) {
  std::vector<chat_local::SharedMessages> lists{open_chat};
  std::vector<std::string> chat_ids{std::string(chat_id)};
  if (all_channels && !group_id.empty()) {
    for (const std::string& channel : chat_local::group_channel_ids(group_id)) {
      // The open chat is already first in the lists, with its live messages; its cached copy would
      // count each of them twice.
      if (channel == chat_id) continue;
      if (auto cached = chat_local::load_shared_chat_messages(channel)) {
        lists.push_back(std::move(*cached));
        // The id is added only together with its list, so index i means the same channel in both
        // vectors.
        chat_ids.push_back(channel);
      }
    }
  }
  PanelMessageSet set = panel_set_of(std::move(lists));
  set.chat_ids = std::move(chat_ids);
  return set;
}

// Finds the list whose storage contains the message, so the argument must be a pointer from the
// set, not the address of a copy. The range is half open: in a list of three, data() + 2 is inside
// and data() + 3 is not.
std::string_view chat_of(const PanelMessageSet& set, const wire::ChatMessage* message) {
  for (std::size_t i = 0; i < set.lists.size() && i < set.chat_ids.size(); ++i) {
    const auto& list = set.lists[i].list();
    // std::less: a total order over pointers into different lists.
    const std::less<const wire::ChatMessage*> before;
    if (!list.empty() && !before(message, list.data()) && before(message, list.data() + list.size()))
      return set.chat_ids[i];
  }
  return {};
}

bool body_matches_search(std::string_view body, std::string_view search) {
  if (search.empty()) return true;
  const std::string needle = models::ascii_lower(search);
  if (models::ascii_lower(body).find(needle) != std::string::npos) return true;
  // The raw body holds only the encoded form, so words inside it are found after decoding. A body
  // that does not decode is no match.
  const auto decoded = body_markers::parse_base64_marker(body);
  return decoded && models::ascii_lower(*decoded).find(needle) != std::string::npos;
}

std::string normalise_panel_query(std::string_view query) {
  return models::ascii_lower(models::trim_white_space(query));
}

PanelLists panel_lists(const PanelMessageSet& set, std::string_view query) {
  PanelLists out;
  for (const wire::ChatMessage* m : set.items) {
    const std::string& text = m->text();
    // The query narrows only the matching list; media, links and files keep their counts while the
    // user types. A picture whose body matches is in both matching and media.
    if (!body_markers::starts_with_chat_audit(text) && body_matches_search(text, query))
      out.matching.push_back(m);
    switch (body_markers::message_media_category(text)) {
      case body_markers::MessageMediaCategory::Image:
      case body_markers::MessageMediaCategory::Video:
        out.media.push_back(m);
        break;
      case body_markers::MessageMediaCategory::Link:
        out.links.push_back(m);
        break;
      case body_markers::MessageMediaCategory::File:
      case body_markers::MessageMediaCategory::VoiceNote:
        out.files.push_back(m);
        break;
      case body_markers::MessageMediaCategory::Text:
        break;
    }
  }
  return out;
}

namespace {

// Clamps instead of wrapping: 4294967296 becomes 4294967295, not 0.
std::uint32_t capped(std::size_t n) {
  return static_cast<std::uint32_t>(std::min<std::size_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

PanelTab counted(std::string label, std::size_t count) {
  // Built before the label is moved into the result, as it reads the label.
  std::string shown = fmt::format("{} ({})", label, capped(count));
  return {std::move(label), std::move(shown)};
}

}  // namespace

std::vector<PanelTab> panel_tabs(bool group_info_mode, std::uint32_t member_count, const PanelLists& lists) {
  std::vector<PanelTab> tabs;
  if (group_info_mode) tabs.push_back({"Group Info", "Group Info"});
  tabs.push_back(counted("Members", member_count));
  tabs.push_back({"Pinned", "Pinned"});
  tabs.push_back(counted("Messages", lists.matching.size()));
  tabs.push_back(counted("Media", lists.media.size()));
  tabs.push_back(counted("Links", lists.links.size()));
  tabs.push_back(counted("Files", lists.files.size()));
  return tabs;
}

std::uint32_t panel_member_count(std::string_view chat_id, std::string_view group_key, bool is_group) {
  if (!is_group) return chat_id == "home" || chat_id == "self" ? 1 : 2;
  // A cached count of 0 also wins, as only its presence is tested.
  if (std::optional<std::uint64_t> cached = groups_api::group_cache_lookup(group_key))
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(*cached, std::numeric_limits<std::uint32_t>::max()));
  return capped(member_names::mention_candidates(group_key).size());
}

PanelContent panel_content(bool group_info_mode, std::uint8_t tab) {
  int index = tab;
  if (group_info_mode) {
    // Group Info takes index 0 and pushes the others up by one: tab 3 becomes 2, Messages.
    if (index == 0) return PanelContent::GroupInfo;
    --index;
  }
  switch (index) {
    case 0:
      return PanelContent::Members;
    case 1:
      return PanelContent::Pinned;
    case 2:
      return PanelContent::Messages;
    case 3:
      return PanelContent::Media;
    case 4:
      return PanelContent::Links;
    // Index 5 and everything beyond the last tab.
    default:
      return PanelContent::Files;
  }
}

}  // namespace tavik::chat_view::info_panel
