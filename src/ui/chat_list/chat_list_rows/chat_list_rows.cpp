#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "client_store/typed_access.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/app/device_time/time_texts.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/app/self_notes_sync/self_notes.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/group_channel_ids.h"
#include "src/ui/chat_local/seen_map.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/read_state_report.h"

namespace tavik::chat_list {

namespace {

constexpr std::string_view kSelfNotesTitle = "Self (Only You)";
constexpr std::string_view kSelfNotesPrompt = "Tap here to write notes to yourself";
constexpr std::string_view kEmptyGroupPreview = "Group created \u2014 say hi.";

std::int64_t saturating_ms(std::int64_t seconds) {
  std::int64_t ms;
  if (!__builtin_mul_overflow(seconds, 1000, &ms)) return ms;
  return seconds < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::uint32_t saturating_u32(std::uint64_t n) {
  return n > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : static_cast<std::uint32_t>(n);
}

bool displayable(std::string_view body) {
  const std::string_view trimmed = models::trim_white_space(body);
  return !trimmed.empty() && !body_markers::starts_with_chat_audit(trimmed);
}

std::int64_t last_opened_ms(std::string_view chat_id) {
  auto value = app_client_store::get_value<store::I64Value>(local_store::last_opened_key(chat_id));
  return value ? value->value() : 0;
}

// What one chat's cached list says: its newest shown message and its unread
// incoming messages.
struct ChatSummary {
  std::optional<std::string> preview;
  std::int64_t time = 0;  // seconds of the newest shown message
  std::uint64_t unread = 0;
  // Server message ids of the cached list, sorted: a list holds a thousand,
  // and a node each cost more than the rest of the summary.
  std::vector<std::int64_t> cached_ids;

  bool is_cached(std::int64_t id) const {
    return std::binary_search(cached_ids.begin(), cached_ids.end(), id);
  }
};

ChatSummary summarise_chat(std::string_view chat_id, CachedLists& lists) {
  ChatSummary s;
  const std::vector<wire::ChatMessage>& messages = lists.of(chat_id);
  if (messages.empty()) return s;
  const std::int64_t opened = last_opened_ms(chat_id);
  const chat_local::SeenMap seen = chat_local::decode_seen_map(chat_id);
  s.cached_ids.reserve(messages.size());
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    const wire::ChatMessage& m = *it;
    if (m.has_server_message_id()) s.cached_ids.push_back(m.server_message_id());
    if (!s.preview && displayable(m.text())) {
      s.preview = body_markers::chat_preview_text(m.text());
      s.time = std::max<std::int64_t>(m.sent_at_ts(), 0);
    }
    if (m.is_outgoing() || m.sent_at_ts() < 1 || saturating_ms(m.sent_at_ts()) <= opened) continue;
    if (m.has_server_message_id() && seen.seen().contains(m.server_message_id())) continue;
    ++s.unread;
  }
  // Gathered newest first, so usually in falling order.
  std::reverse(s.cached_ids.begin(), s.cached_ids.end());
  if (!std::is_sorted(s.cached_ids.begin(), s.cached_ids.end()))
    std::sort(s.cached_ids.begin(), s.cached_ids.end());
  return s;
}

void set_time(ChatListEntry& entry, std::int64_t seconds) {
  entry.last_activity = std::max<std::int64_t>(seconds, 0);
  entry.time_label = seconds >= 1 ? device_time::format_time_ago(seconds) : std::string();
}

ChatListEntry group_row(const wire::UserGroupRecord& group, std::uint32_t order, CachedLists& lists) {
  ChatListEntry entry;
  entry.id = group.id();
  entry.title = group.name();
  entry.is_group = true;
  entry.order = order;
  const auto& can_view = api::channel_visibility_services().can_view_channel;
  std::optional<std::string> preview;
  std::int64_t time = 0;
  std::uint64_t unread = 0;
  for (const std::string& channel : chat_local::group_channel_ids(group.id())) {
    if (can_view && !can_view(group.id(), channel)) continue;
    ChatSummary s = summarise_chat(channel, lists);
    unread += s.unread;
    if (s.preview && (!preview || s.time > time)) {
      preview = std::move(s.preview);
      time = s.time;
    }
  }
  if (!preview) {
    preview = group.bio().empty() ? std::string(kEmptyGroupPreview) : group.bio();
    time = group.created_at();
  }
  entry.preview = std::move(*preview);
  set_time(entry, time);
  entry.unread = saturating_u32(unread);
  return entry;
}

// The other account of a resolved DM chat id "app-dm:" + a + "-" + b.
std::string dm_peer_id(std::string_view chat_id, const std::optional<std::string>& own) {
  std::string_view ids = chat_id.substr(models::kDmChatIdPrefix.size());
  const auto dash = ids.find('-');
  const std::string_view a = ids.substr(0, dash);
  const std::string_view b = ids.substr(dash + 1);
  return std::string(own && a == *own ? b : a);
}

std::optional<ChatListEntry> dm_row(const std::string& chat_id,
                                    const std::vector<wire::InboundDmMessage>& inbound,
                                    const std::optional<std::string>& own, CachedLists& lists) {
  ChatListEntry entry;
  entry.id = chat_id;
  ChatSummary s = summarise_chat(chat_id, lists);
  const auto genesis = api::dm_genesis_for(chat_id);

  const wire::InboundDmMessage* newest_inbound = nullptr;
  const std::int64_t opened = last_opened_ms(chat_id);
  std::set<std::int64_t> unread_ids;
  for (const wire::InboundDmMessage& r : inbound) {
    if (!displayable(r.body())) continue;
    if (!newest_inbound || r.received_ts() >= newest_inbound->received_ts()) newest_inbound = &r;
    if (r.msg_id() != 0 && !s.is_cached(r.msg_id()) && saturating_ms(r.received_ts()) > opened) {
      unread_ids.insert(r.msg_id());
    }
  }
  if (newest_inbound && (!s.preview || newest_inbound->received_ts() > s.time)) {
    s.preview = body_markers::chat_preview_text(newest_inbound->body());
    s.time = newest_inbound->received_ts();
  }
  if (!s.preview) return std::nullopt;  // nothing to show yet

  const std::string peer = dm_peer_id(chat_id, own);
  std::string handle;
  if (genesis && !models::trim_white_space(genesis->peer_username()).empty()) {
    handle = models::trim_white_space(genesis->peer_username());
  } else if (newest_inbound && !newest_inbound->sender_username().empty()) {
    handle = newest_inbound->sender_username();
  }
  std::string fallback = handle;
  if (fallback.empty()) {
    auto contact = api::cached_profile(peer);
    fallback = contact && !contact->display_name().empty() ? contact->display_name() : peer;
  }
  entry.title = api::dm_peer_display_name(chat_id, fallback, lists.of(chat_id));
  entry.handle_label = handle;
  if (genesis && !genesis->method().empty()) {
    entry.discovery_method = genesis->method();
  } else if (newest_inbound && !newest_inbound->discovery_method().empty()) {
    entry.discovery_method = newest_inbound->discovery_method();
  }
  entry.alt_account_key = peer;
  entry.preview = std::move(*s.preview);
  set_time(entry, s.time);
  entry.unread = saturating_u32(s.unread + unread_ids.size());
  return entry;
}

}  // namespace

std::vector<ChatListEntry> self_notes_chat_entry() {
  ChatListEntry entry;
  entry.id = std::string(kSelfNotesEntryId);
  entry.title = std::string(kSelfNotesTitle);
  entry.preview = std::string(kSelfNotesPrompt);
  entry.pinned_by_default = true;
  entry.own_flag = true;
  std::int64_t newest = 0;
  for (const auto& note : self_notes::SELF_NOTES.read().entries())
    newest = std::max(newest, note.created_at());
  if (newest > 0) entry.time_label = device_time::format_time_ago(newest);
  return {entry};
}

std::vector<ChatListEntry> build_chat_list_rows() {
  CachedLists lists;
  return build_chat_list_rows(lists);
}

std::vector<ChatListEntry> build_chat_list_rows(CachedLists& lists) {
  std::vector<ChatListEntry> rows;
  const auto& groups = groups_api::USER_GROUPS.read();
  std::uint32_t order = 0;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) rows.push_back(group_row(*it, order++, lists));

  // Every direct chat known here, with its received records.
  const std::optional<std::string> own = identity::known_account_id();
  std::map<std::string, std::vector<wire::InboundDmMessage>> dm_chats;
  for (std::string& chat_id : chat_local::cached_chat_ids()) dm_chats[std::move(chat_id)];
  for (const auto& [chat_id, _] : api::DM_GENESIS.read().entries()) dm_chats[chat_id];
  for (const auto& r : inbound_dm_records::INBOUND_DM_MESSAGES.read()) dm_chats[r.chat_id()].push_back(r);

  std::vector<ChatListEntry> dms;
  for (const auto& [chat_id, inbound] : dm_chats) {
    if (!models::is_dm_chat_id(chat_id)) continue;
    if (auto row = dm_row(chat_id, inbound, own, lists)) dms.push_back(std::move(*row));
  }
  std::stable_sort(dms.begin(), dms.end(), [](const ChatListEntry& a, const ChatListEntry& b) {
    return a.last_activity > b.last_activity;
  });
  std::uint32_t dm_order = 1000;
  for (ChatListEntry& dm : dms) {
    dm.order = dm_order;
    if (dm_order < std::numeric_limits<std::uint32_t>::max()) ++dm_order;
    rows.push_back(std::move(dm));
  }
  for (ChatListEntry& self : self_notes_chat_entry()) rows.push_back(std::move(self));
  return rows;
}

std::optional<ChatListEntry> find_chat_list_entry(std::string_view chat_id) {
  if (chat_id == kSelfNotesEntryId) return self_notes_chat_entry().front();
  for (ChatListEntry& entry : build_chat_list_rows()) {
    if (entry.id == chat_id) return std::move(entry);
  }
  return std::nullopt;
}

}  // namespace tavik::chat_list
