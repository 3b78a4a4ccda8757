#include "src/ui/dm_channels_api/merge_received_dm_channels.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "src/models/chat_ids.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/dm_channels_api/dm_follow_up_queue.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"

namespace tavik::dm_channels_api {

namespace {

using inbound_dm_records::RECEIVED_DM_CHANNELS;
using inbound_dm_records::ReceivedDmRecord;

// The notes row's id; a DM channel never carries it.
constexpr std::string_view kNotesRowId = "self";

std::string label_of(const DmChannelSummary& summary) {
  const std::string_view name = models::trim_white_space(summary.peer_username);
  if (!name.empty()) return "@" + std::string(name);
  return std::string(models::trim_white_space(summary.peer_display_name));
}

}  // namespace

std::vector<DmFollowUp> dm_follow_ups(const std::vector<std::pair<std::string, std::string>>& added) {
  std::vector<DmFollowUp> follow_ups;
  for (const auto& [chat_id, peer] : added) {
    if (models::is_dm_chat_id(chat_id)) follow_ups.push_back({DmFollowUp::Kind::resolve_room, peer});
  }
  for (const auto& [chat_id, _] : added) follow_ups.push_back({DmFollowUp::Kind::load_history, chat_id});
  return follow_ups;
}

void merge_received_dm_channels(std::vector<DmChannelSummary> summaries) {
  if (summaries.empty()) return;
  const std::optional<std::string> own = identity::signed_in_account_id();
  std::vector<ReceivedDmRecord> list = RECEIVED_DM_CHANNELS.peek();
  std::set<std::string, std::less<>> known;
  std::set<std::string, std::less<>> taken;
  for (const ReceivedDmRecord& entry : list) {
    known.insert(entry.chat_id());
    if (!entry.handle_label().empty()) taken.insert(entry.handle_label());
  }
  const std::int64_t now = models::now_unix_ms() / 1000;
  bool changed = false;
  std::vector<std::pair<std::string, std::string>> added;

  for (DmChannelSummary& summary : summaries) {
    if (own && *own == summary.peer_tavikaccountid) continue;
    if (chat_open::is_self_account(summary.channel_id)) continue;
    if (known.contains(summary.channel_id)) {
      auto entry = std::ranges::find_if(
          list, [&](const ReceivedDmRecord& r) { return r.chat_id() == summary.channel_id; });
      if (entry->peer_tavikaccountid() != summary.peer_tavikaccountid &&
          !summary.peer_tavikaccountid.empty()) {
        entry->set_peer_tavikaccountid(summary.peer_tavikaccountid);
        changed = true;
      }
      const std::string label = label_of(summary);
      if (label.empty()) continue;
      // Only a chat stored without a name takes the server's.
      if (entry->title() == entry->chat_id()) {
        entry->set_title(label);
        entry->set_handle_label(label);
        changed = true;
      }
      continue;
    }
    // The chat list's other rows come from these very records and the
    // messages cached here; only the notes row stands apart.
    if (summary.channel_id == kNotesRowId) continue;
    std::string label = label_of(summary);
    if (!label.empty() && taken.contains(label)) continue;
    ReceivedDmRecord& entry = list.emplace_back();
    entry.set_chat_id(summary.channel_id);
    entry.set_title(label.empty() ? summary.channel_id : label);
    entry.set_discovery_method(std::move(summary.discovery_method));
    entry.set_handle_label(label);
    entry.set_first_seen_ts(now);
    entry.set_last_seen_ts(now);
    entry.set_last_body(std::move(summary.last_message));
    entry.set_last_msg_id(summary.last_message_id);
    entry.set_peer_tavikaccountid(summary.peer_tavikaccountid);
    if (!label.empty()) taken.insert(std::move(label));
    added.emplace_back(summary.channel_id, summary.peer_tavikaccountid);
    changed = true;
  }

  if (changed) RECEIVED_DM_CHANNELS.set(std::move(list));

  queue_dm_follow_ups(dm_follow_ups(added), own);
}

}  // namespace tavik::dm_channels_api
