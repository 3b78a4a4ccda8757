#include "src/ui/dm_channels_api/merge_received_dm_channels.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "src/models/chat_ids.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/dm_channels_api/dm_follow_up_queue.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "veltra/logging.h"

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

// A resolved DM id that names two accounts, neither of them the user, is
// someone else's chat, whatever listed it.
bool names_another_pair(std::string_view chat_id, const std::optional<std::string>& own) {
  return own && models::is_dm_chat_id(chat_id) && !models::dm_chat_id_names(chat_id, *own);
}

// A chat added by this merge, with what orders it among the others.
struct Added {
  std::string chat_id;
  std::string peer;
  std::int64_t last_message_id = 0;
  std::string created_at;
  std::size_t listed_at = 0;  // its place in the server's list
};

// The newest kDmBackgroundFollowUps of the added chats (by their last
// message, then their creation, then the server's order), newest first, as
// (chat id, peer) pairs.
std::vector<std::pair<std::string, std::string>> newest_added(std::vector<Added> added) {
  const std::size_t kept = std::min(added.size(), kDmBackgroundFollowUps);
  std::partial_sort(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(kept), added.end(),
                    [](const Added& a, const Added& b) {
                      if (a.last_message_id != b.last_message_id)
                        return a.last_message_id > b.last_message_id;
                      if (a.created_at != b.created_at) return a.created_at > b.created_at;
                      return a.listed_at < b.listed_at;
                    });
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i)
    pairs.emplace_back(std::move(added[i].chat_id), std::move(added[i].peer));
  return pairs;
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
  std::vector<Added> added;
  std::size_t foreign = 0;
  // In place: a listing of thousands of known chats copies nothing.
  RECEIVED_DM_CHANNELS.change([&](std::vector<ReceivedDmRecord>& list) {
    // Chat id -> its place in `list`, and the labels taken: a listing of
    // thousands is merged in one pass. Both view the records' own texts,
    // which stay where they are: the list never grows past its reserve.
    list.reserve(list.size() + summaries.size());
    std::unordered_map<std::string_view, std::size_t> known;
    known.reserve(list.size() + summaries.size());
    std::unordered_set<std::string_view> taken;
    taken.reserve(list.size() + summaries.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      known.emplace(list[i].chat_id(), i);
      if (!list[i].handle_label().empty()) taken.insert(list[i].handle_label());
    }
    const std::int64_t now = models::now_unix_ms() / 1000;
    bool changed = false;

    for (std::size_t listed_at = 0; listed_at < summaries.size(); ++listed_at) {
      DmChannelSummary& summary = summaries[listed_at];
      if (own && *own == summary.peer_tavikaccountid) continue;
      if (names_another_pair(summary.channel_id, own)) {
        if (foreign++ == 0) {
          veltra::log::logger("friends")->warn(
              "[dm-channels] `{}` names two other accounts: not this account's chat, dropped",
              summary.channel_id);
        }
        continue;
      }
      if (chat_open::is_self_account(summary.channel_id)) continue;
      if (const auto found = known.find(summary.channel_id); found != known.end()) {
        ReceivedDmRecord& entry = list[found->second];
        if (entry.peer_tavikaccountid() != summary.peer_tavikaccountid &&
            !summary.peer_tavikaccountid.empty()) {
          entry.set_peer_tavikaccountid(summary.peer_tavikaccountid);
          changed = true;
        }
        const std::string label = label_of(summary);
        if (label.empty()) continue;
        // Only a chat stored without a name takes the server's.
        if (entry.title() == entry.chat_id()) {
          entry.set_title(label);
          entry.set_handle_label(label);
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
      entry.set_handle_label(std::move(label));
      entry.set_first_seen_ts(now);
      entry.set_last_seen_ts(now);
      entry.set_last_body(std::move(summary.last_message));
      entry.set_last_msg_id(summary.last_message_id);
      entry.set_peer_tavikaccountid(summary.peer_tavikaccountid);
      known.emplace(entry.chat_id(), list.size() - 1);
      if (!entry.handle_label().empty()) taken.insert(entry.handle_label());
      added.push_back({.chat_id = summary.channel_id,
                       .peer = summary.peer_tavikaccountid,
                       .last_message_id = summary.last_message_id,
                       .created_at = summary.created_at.value_or(""),
                       .listed_at = listed_at});
      changed = true;
    }
    return changed;
  });
  if (foreign > 1) {
    veltra::log::logger("friends")->warn("[dm-channels] {} listed chats of two other accounts dropped",
                                         foreign);
  }

  queue_dm_follow_ups(dm_follow_ups(newest_added(std::move(added))), own);
}

}  // namespace tavik::dm_channels_api
