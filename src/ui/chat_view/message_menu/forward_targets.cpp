/*
 * Builds the forward sheet's data from the app's signals, afresh on each call and with nothing
 * kept in between. The target list is filled in one go: notes entries, groups and direct messages
 * each pass the same pin filter and are appended in turn. The channel rows of a group come from
 * the channel cache together with a state, and that state is what channel_state_text turns into a
 * line when there are no rows.
 */
#include "src/ui/chat_view/message_menu/forward_targets.h"

#include <set>

#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/chat_list_rows/hidden_peers.h"
#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_list/postability/channel_post_restriction.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::chat_view {

namespace {

constexpr std::string_view kUnnamedGroup = "Unnamed group";
constexpr std::string_view kDirectMessage = "Direct message";

// Notes entries bring their own default for the pin test; groups and direct messages pass false.
bool offered(std::string_view chat_id, std::string_view viewed, bool pinned_by_default) {
  return chat_id != viewed && chat_list::is_chat_pinned(chat_id, pinned_by_default);
}

// Trimming serves only the blank test, so a usable name keeps its surrounding white space. A name
// equal to the chat id is replaced so that a raw id does not become a title.
std::string dm_title(std::string_view chat_id) {
  std::string name = api::dm_peer_display_name(chat_id, "");
  if (models::trim_white_space(name).empty() || name == chat_id) return std::string(kDirectMessage);
  return name;
}

// Any preview settles it, whatever the stored body holds. Without one, "  " is quiet and "hi" is
// not; white space in front of the audit marker does not hide the marker.
bool quiet_dm(const inbound_dm_records::ReceivedDmRecord& record) {
  if (chat_list::last_message_preview(record.chat_id())) return false;
  const std::string_view last = models::trim_white_space(record.last_body());
  return last.empty() || last.starts_with(body_markers::kChatAuditMarker);
}

}  // namespace

std::vector<ForwardTarget> forward_targets(std::string_view viewed) {
  std::vector<ForwardTarget> out;
  if (le_mode::is_le_mode_active()) return out;

  for (const chat_list::ChatListEntry& entry : chat_list::self_notes_chat_entry()) {
    if (!offered(entry.id, viewed, entry.pinned_by_default)) continue;
    ForwardTarget t;
    t.chat_id = entry.id;
    // The notes list can hold other ids than the self one; those are titled and labelled like a
    // direct message.
    if (entry.id == chat_list::kSelfNotesEntryId) {
      t.title = profile::read_own_profile_tracked().display_name.value_text().value_or(entry.title);
    } else {
      t.title = dm_title(entry.id);
      t.origin_label = api::dm_origin_label(entry.id);
    }
    out.push_back(std::move(t));
  }

  for (const wire::UserGroupRecord& group : groups_api::USER_GROUPS.read()) {
    if (group.id().empty() || !offered(group.id(), viewed, false)) continue;
    out.push_back(
        {.chat_id = group.id(),
         .title = models::trim_white_space(group.name()).empty() ? std::string(kUnnamedGroup) : group.name(),
         .origin_label = {},
         .photo_url = group.photo_url(),
         .is_group = true});
  }

  const auto& records = inbound_dm_records::RECEIVED_DM_CHANNELS.read();
  std::vector<chat_list::ChatListEntry> dms;
  // Walks the records backwards, so the last one stored is offered first: A, B, C gives C, B, A.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->chat_id().empty() || !offered(it->chat_id(), viewed, false)) continue;
    if (chat_open::is_self_account(it->chat_id()) || quiet_dm(*it)) continue;
    chat_list::ChatListEntry row;
    row.id = it->chat_id();
    row.title = it->title();
    dms.push_back(std::move(row));
  }
  // The hidden peers are worked out from the whole candidate list, which is why direct messages
  // take two passes: collect first, then drop.
  const std::set<std::string> blocked = chat_list::hidden_peer_ids(dms);
  for (const chat_list::ChatListEntry& row : dms) {
    if (blocked.contains(row.id)) continue;
    out.push_back({.chat_id = row.id,
                   .title = dm_title(row.id),
                   .origin_label = api::dm_origin_label(row.id),
                   .photo_url = {},
                   .is_group = false});
  }
  return out;
}

ForwardChannels forward_channels(std::string_view group_id, std::string_view source_chat_id) {
  ForwardChannels out;
  const auto& cache = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  const auto list = cache.find(std::string(group_id));
  // A group missing from the cache keeps the default state NotLoaded. A cached group with no
  // channels goes on and ends as NoneToPost.
  if (list == cache.end()) return out;
  std::set<std::string, std::less<>> seen;
  bool agree_first = false;
  bool already_here = false;
  for (const wire::ChannelRecord& record : list->second.entries()) {
    const std::string_view name = models::trim_white_space(record.name());
    // The name is marked as seen before the id and posting checks, so the first record of a name
    // decides for it. " general " and "general" count as one name.
    if (name.empty() || !seen.emplace(name).second) continue;
    // The id cached under this name wins over the record's own uuid; with neither, the channel is
    // skipped.
    const std::string id = chat_list::find_cached_channel_id(group_id, name)
                               .value_or(std::string(models::trim_white_space(record.channel_uuid())));
    if (models::trim_white_space(id).empty()) continue;
    const postability::PostRestriction restriction = postability::channel_post_restriction(group_id, id);
    // Only kind 0 lets a channel through. Kind 1 with reason 5 is also remembered for the
    // AgreeFirst state.
    if (restriction.kind != 0) {
      if (restriction.kind == 1 && restriction.reason == 5) agree_first = true;
      continue;
    }
    // Tested after the restriction, so AlreadyHere implies that the user may post in the source
    // channel.
    if (id == source_chat_id) {
      already_here = true;
      continue;
    }
    out.rows.push_back({.id = id, .name = std::string(name)});
  }
  // The order sets the priority. If one channel is the source and the other waits for agreement,
  // the state is AgreeFirst, since agreeing would open a target.
  if (!out.rows.empty()) {
    out.state = ChannelListState::Rows;
  } else if (agree_first) {
    out.state = ChannelListState::AgreeFirst;
  } else if (already_here) {
    out.state = ChannelListState::AlreadyHere;
  } else {
    out.state = ChannelListState::NoneToPost;
  }
  return out;
}

std::string_view channel_state_text(ChannelListState state) {
  switch (state) {
    case ChannelListState::Rows:
      return "";
    case ChannelListState::NotLoaded:
      return "Channels haven\u2019t loaded yet";
    case ChannelListState::AlreadyHere:
      return "This is the only channel here \u2014 you\u2019re already in it";
    case ChannelListState::AgreeFirst:
      return "Agree in the group first";
    case ChannelListState::NoneToPost:
      return "No channel you can post in";
  }
  return "";
}

}  // namespace tavik::chat_view
