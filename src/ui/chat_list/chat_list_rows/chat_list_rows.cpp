#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/typed_access.h"
#include "src/models/chat_ids.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_list/chat_list_rows/openable_channels.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_local/recency_index.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_messages_api/recent_messages/channel_recent_messages.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/signal_queue/refresh_tick.h"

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

std::int64_t last_activity_of(std::string_view chat_id) {
  return chat_local::chat_last_activity_ms(chat_id).value_or(0);
}

// A direct chat whose messages are not stored yet: the time of the last
// message the record names (the id is a snowflake), else when the record
// last saw the chat. The record is made when the chat is first seen, which
// for a whole account's chats at its first sign-in is the same moment.
std::int64_t record_message_time(const inbound_dm_records::ReceivedDmRecord& record) {
  if (record.last_msg_id() > 0) return chat_local::snowflake_unix_seconds(record.last_msg_id());
  return record.last_seen_ts();
}

void set_time(ChatListEntry& entry, std::int64_t seconds) {
  entry.last_activity = std::max<std::int64_t>(seconds, 0);
  entry.time_label = seconds >= 1 ? device_time::format_time_ago(seconds) : std::string();
}

struct Preview {
  std::string line;
  std::int64_t time = 0;  // seconds
};

std::optional<Preview> preview_state_of(const std::string& group_id) {
  const auto& entries = group_previews::GROUP_PREVIEW_STATE.read().entries();
  auto it = entries.find(group_id);
  if (it == entries.end() || it->second.empty() || it->second.body().empty() || it->second.ts_ms() < 1000)
    return std::nullopt;
  const std::string label = member_names::account_display_name(it->second.author_id());
  auto line = body_markers::message_preview_line(it->second.body(), label);
  if (!line) return std::nullopt;
  return Preview{std::move(*line), it->second.ts_ms() / 1000};
}

// The newest row by sequence, then time.
const api::RecentMessageRow* newest_recent(const std::vector<api::RecentMessageRow>& rows) {
  const api::RecentMessageRow* newest = nullptr;
  for (const api::RecentMessageRow& row : rows) {
    if (!newest || row.seq > newest->seq || (row.seq == newest->seq && row.time_ms > newest->time_ms))
      newest = &row;
  }
  return newest;
}

std::optional<Preview> scan_channels(const std::vector<std::string>& channels, CachedLists& lists) {
  std::optional<Preview> best;
  std::int64_t best_time = 0;
  const api::RecentMessages& recent = api::CHANNEL_RECENT_MESSAGES.read();
  for (const std::string& channel : channels) {
    const std::int64_t activity = last_activity_of(channel);
    if (activity >= 1 && activity > best_time) {
      if (auto cached = newest_message_preview(channel, lists)) {
        best = Preview{std::move(cached->line), activity};
        best_time = activity;
      }
    }
    auto it = recent.find(channel);
    if (it == recent.end()) continue;
    const api::RecentMessageRow* row = newest_recent(it->second);
    if (!row) continue;
    const std::int64_t time = row->time_ms / 1000;
    if (time < 1 || time <= best_time) continue;
    if (auto line = body_markers::message_preview_line(row->body,
                                                       member_names::account_display_name(row->sender_id))) {
      best = Preview{std::move(*line), time};
      best_time = time;
    }
  }
  return best;
}

std::uint64_t channel_unread(const std::string& channel, CachedLists& lists) {
  const std::vector<wire::ChatMessage>& messages = lists.of(channel);
  if (messages.empty()) {
    return api::CHANNEL_RECENT_MESSAGES.read().contains(channel) && last_opened_ms(channel) == 0 ? 1 : 0;
  }
  // The opened mark is read only when a message could count.
  std::optional<std::int64_t> opened;
  std::uint64_t unread = 0;
  for (const wire::ChatMessage& m : messages) {
    if (m.is_outgoing() || m.sent_at_ts() < 1) continue;
    if (!opened) opened = last_opened_ms(channel);
    if (saturating_ms(m.sent_at_ts()) > *opened) ++unread;
  }
  return unread;
}

ChatListEntry group_row(const wire::UserGroupRecord& group, std::uint32_t order, CachedLists& lists) {
  ChatListEntry entry;
  entry.id = group.id();
  entry.title = group.name();
  entry.is_group = true;
  entry.order = order;
  std::vector<std::string> channels;
  for (OpenableChannel& channel : openable_channels(group.id())) channels.push_back(std::move(channel.id));
  std::optional<Preview> preview = preview_state_of(group.id());
  if (!preview) preview = scan_channels(channels, lists);
  if (!preview)
    preview =
        Preview{group.bio().empty() ? std::string(kEmptyGroupPreview) : group.bio(), group.created_at()};
  entry.preview = std::move(preview->line);
  set_time(entry, preview->time);
  std::uint64_t unread = 0;
  for (const std::string& channel : channels) unread += channel_unread(channel, lists);
  entry.unread = saturating_u32(unread);
  return entry;
}

// The other account of a resolved DM chat id "app-dm:" + a + "-" + b.
std::string dm_peer_id(std::string_view chat_id, const std::optional<std::string>& own) {
  if (!chat_id.starts_with(models::kDmChatIdPrefix)) return {};
  std::string_view ids = chat_id.substr(models::kDmChatIdPrefix.size());
  const auto dash = ids.find('-');
  if (dash == std::string_view::npos) return {};
  const std::string_view a = ids.substr(0, dash);
  const std::string_view b = ids.substr(dash + 1);
  return std::string(own && a == *own ? b : a);
}

// Sorted, each value once. The list is mostly in arrival order, so its ids
// usually come sorted already.
template <typename T>
void keep_distinct(std::vector<T>& values) {
  if (!std::ranges::is_sorted(values)) std::ranges::sort(values);
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Distinct ids, plus distinct bodies of id-less entries that no id'd entry
// carries. Every render of the list counts each DM chat's received messages
// (up to the list's cap): flat vectors, and the bodies only when an id-less
// entry needs them.
std::uint64_t inbound_unread(const std::vector<const wire::InboundDmMessage*>& inbound, std::int64_t opened) {
  std::vector<std::int64_t> ids;
  std::vector<std::string_view> loose_bodies;
  ids.reserve(inbound.size());
  for (const wire::InboundDmMessage* r : inbound) {
    if (saturating_ms(r->received_ts()) <= opened) continue;
    if (r->msg_id() != 0) {
      ids.push_back(r->msg_id());
    } else {
      loose_bodies.push_back(r->body());
    }
  }
  keep_distinct(ids);
  std::uint64_t count = ids.size();
  if (loose_bodies.empty()) return count;
  std::vector<std::string_view> id_bodies;
  for (const wire::InboundDmMessage* r : inbound) {
    if (saturating_ms(r->received_ts()) > opened && r->msg_id() != 0) id_bodies.push_back(r->body());
  }
  keep_distinct(id_bodies);
  keep_distinct(loose_bodies);
  for (std::string_view body : loose_bodies) count += std::ranges::binary_search(id_bodies, body) ? 0 : 1;
  return count;
}

// The cached copy of a received message, by its service id; none for id 0.
// Looked for from the newest end, where a chat's received messages are.
const wire::ChatMessage* cached_copy(const std::vector<wire::ChatMessage>& cached, std::int64_t msg_id) {
  if (msg_id == 0) return nullptr;
  const auto it = std::find_if(cached.rbegin(), cached.rend(), [&](const wire::ChatMessage& m) {
    return m.has_server_message_id() && m.server_message_id() == msg_id;
  });
  return it == cached.rend() ? nullptr : &*it;
}

// A call line that its call closed as taken place here (answered or
// declined): the user saw that call, so its line waits unread no more. A
// missed call stays unread. Only a received 1:1 call line is looked up in
// the cached list: every render asks this of each received message.
bool settled_call_line(const std::vector<wire::ChatMessage>& cached, const wire::InboundDmMessage& received) {
  const auto line = calls::parse_call_record_body(received.body());
  if (!line || line->is_group) return false;
  const wire::ChatMessage* copy = cached_copy(cached, received.msg_id());
  if (copy == nullptr) return false;
  const auto record = calls::parse_call_record_body(copy->text());
  return record && !record->is_group && record->outcome == calls::CallLineOutcome::LineEnded;
}

// Whether a received direct chat has a row: a message to show, cached or
// its record's own.
bool dm_has_row(const inbound_dm_records::ReceivedDmRecord& record, CachedLists& lists) {
  return displayable(record.last_body()) || newest_message_preview(record.chat_id(), lists).has_value();
}

std::optional<ChatListEntry> dm_row(const inbound_dm_records::ReceivedDmRecord& record,
                                    const std::vector<const wire::InboundDmMessage*>& inbound,
                                    const std::optional<std::string>& own, CachedLists& lists) {
  const std::string& chat_id = record.chat_id();
  std::optional<TimedPreview> cached = newest_message_preview(chat_id, lists);
  if (!cached && !displayable(record.last_body())) return std::nullopt;

  const wire::InboundDmMessage* newest_inbound = nullptr;
  for (const wire::InboundDmMessage* r : inbound) {
    if (!displayable(r->body())) continue;
    if (!newest_inbound || r->received_ts() >= newest_inbound->received_ts()) newest_inbound = r;
  }

  ChatListEntry entry;
  entry.id = chat_id;
  const std::int64_t activity = last_activity_of(chat_id);
  std::int64_t time = activity > 0 ? activity : record_message_time(record);
  if (newest_inbound) time = std::max(time, newest_inbound->received_ts());

  std::optional<std::string> inbound_line =
      newest_inbound ? body_markers::message_preview_line(newest_inbound->body(), std::nullopt)
                     : std::nullopt;
  const std::vector<wire::ChatMessage>& cached_messages = lists.of(chat_id);
  if (cached && inbound_line) {
    // A message the cached list holds as well reads as cached: a call line
    // there was closed when its call ended, its received copy never is.
    const bool rewritten = cached_copy(cached_messages, newest_inbound->msg_id()) != nullptr;
    entry.preview = !rewritten && newest_inbound->received_ts() > cached->time ? std::move(*inbound_line)
                                                                               : std::move(cached->line);
  } else if (cached) {
    entry.preview = std::move(cached->line);
  } else if (inbound_line) {
    entry.preview = std::move(*inbound_line);
  } else {
    entry.preview = body_markers::message_preview_line(record.last_body(), std::nullopt)
                        .value_or(models::shortened(record.last_body(), body_markers::kPreviewMaxChars));
  }

  entry.title = api::dm_peer_display_name(chat_id, record.title(), lists.of(chat_id));
  entry.handle_label = record.handle_label();
  entry.discovery_method = record.discovery_method();
  entry.alt_account_key = dm_peer_id(chat_id, own);
  set_time(entry, time);
  std::vector<const wire::InboundDmMessage*> waiting;
  waiting.reserve(inbound.size());
  for (const wire::InboundDmMessage* r : inbound)
    if (!settled_call_line(cached_messages, *r)) waiting.push_back(r);
  entry.unread = waiting.empty() ? 0 : saturating_u32(inbound_unread(waiting, last_opened_ms(chat_id)));
  return entry;
}

// A DM channel's creation time as the service sends it ("2026-01-02T03:04:05Z"
// or Unix seconds); 0 when it reads as neither.
std::int64_t dm_created_seconds(const std::optional<std::string>& text) {
  if (!text || text->empty()) return 0;
  std::int64_t seconds = 0;
  if (std::from_chars(text->data(), text->data() + text->size(), seconds).ptr == text->data() + text->size())
    return seconds;
  std::tm tm{};
  int consumed = 0;
  if (std::sscanf(text->c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
      consumed == 0)
    return 0;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const std::time_t t = timegm(&tm);
  return t < 0 ? 0 : static_cast<std::int64_t>(t);
}

std::vector<ChatListEntry> inspected_rows() {
  std::vector<ChatListEntry> rows;
  if (!le_mode::LE_INSPECTING.read()) return rows;
  const auto& groups = le_inspect_data::LE_INSPECT_GROUPS.read();
  const auto& dms = le_inspect_data::LE_INSPECT_DM_CHANNELS.read();
  const auto& flags = le_inspect_data::LE_INSPECT_CHAT_VIEW.read();
  auto pinned = [&](const std::string& id) {
    auto it = flags.find(id);
    return it != flags.end() && it->second.pinned.value_or(false);
  };
  std::uint32_t order = 0;
  for (const wire::UserGroupRecord& g : groups) {
    ChatListEntry entry;
    entry.id = g.id();
    entry.title = g.name();
    entry.preview = g.bio().empty() ? "Group" : g.bio();
    set_time(entry, g.created_at());
    entry.pinned_by_default = pinned(g.id());
    entry.is_group = true;
    entry.order = order++;
    rows.push_back(std::move(entry));
  }
  for (const models::DmChannelSummary& dm : dms) {
    ChatListEntry entry;
    entry.id = dm.channel_id;
    const std::string_view display = models::trim_white_space(dm.peer_display_name);
    const std::string_view username = models::trim_white_space(dm.peer_username);
    entry.title = !display.empty()    ? std::string(display)
                  : !username.empty() ? "@" + std::string(username)
                                      : dm.peer_tavikaccountid;
    entry.preview = dm.last_message.empty() ? "No messages yet" : dm.last_message;
    set_time(entry, dm_created_seconds(dm.created_at));
    entry.pinned_by_default = pinned(dm.channel_id);
    entry.alt_account_key = dm.peer_tavikaccountid;
    entry.order = order++;
    rows.push_back(std::move(entry));
  }
  return rows;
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
  if (le_mode::is_le_mode_active()) return inspected_rows();

  // The chats' cached lists are no signal: their writers (a live message
  // into a channel no view shows, for one) bump the refresh tick instead.
  (void)signal_queue::REFRESH_TICK.read();
  std::vector<ChatListEntry> rows;
  const auto& groups = groups_api::USER_GROUPS.read();
  const auto& records = inbound_dm_records::RECEIVED_DM_CHANNELS.read();
  rows.reserve(groups.size() + records.size() + 1);
  std::uint32_t order = 0;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) rows.push_back(group_row(*it, order++, lists));

  std::map<std::string_view, std::vector<const wire::InboundDmMessage*>> inbound_by_chat;
  for (const auto& r : inbound_dm_records::INBOUND_DM_MESSAGES.read())
    inbound_by_chat[r.chat_id()].push_back(&r);
  const std::optional<std::string> own = identity::known_account_id();
  std::uint32_t dm_order = 1000;
  const std::vector<const wire::InboundDmMessage*> none;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (chat_open::is_self_account(it->chat_id())) continue;
    auto found = inbound_by_chat.find(it->chat_id());
    auto row = dm_row(*it, found == inbound_by_chat.end() ? none : found->second, own, lists);
    if (!row) continue;
    row->order = dm_order;
    if (dm_order < std::numeric_limits<std::uint32_t>::max()) ++dm_order;
    rows.push_back(std::move(*row));
  }
  for (ChatListEntry& self : self_notes_chat_entry()) rows.push_back(std::move(self));
  return rows;
}

std::optional<ChatListEntry> find_chat_list_entry(std::string_view chat_id) {
  if (chat_id == kSelfNotesEntryId) return self_notes_chat_entry().front();
  return std::nullopt;
}

// The row build_chat_list_rows() makes for the chat, made alone: message
// rows and their taps ask for their chat's row on every render, and building
// every other row for it read every chat's cached list. The same signals are
// read up to the row found, so a component that asks redraws as the list's
// would; a direct chat's place among the rows (`order`) counts the rows
// before it without building them.
std::optional<ChatListEntry> listed_chat_entry(std::string_view chat_id) {
  if (le_mode::is_le_mode_active()) {
    for (ChatListEntry& entry : inspected_rows())
      if (entry.id == chat_id) return std::move(entry);
    return std::nullopt;
  }
  (void)signal_queue::REFRESH_TICK.read();
  CachedLists lists;
  const auto& groups = groups_api::USER_GROUPS.read();
  const auto& records = inbound_dm_records::RECEIVED_DM_CHANNELS.read();
  std::uint32_t order = 0;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it, ++order)
    if (it->id() == chat_id) return group_row(*it, order, lists);

  const auto& inbound = inbound_dm_records::INBOUND_DM_MESSAGES.read();
  std::uint32_t dm_order = 1000;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (chat_open::is_self_account(it->chat_id())) continue;
    if (it->chat_id() == chat_id) {
      std::vector<const wire::InboundDmMessage*> its_inbound;
      for (const auto& r : inbound)
        if (r.chat_id() == chat_id) its_inbound.push_back(&r);
      if (auto row = dm_row(*it, its_inbound, identity::known_account_id(), lists)) {
        row->order = dm_order;
        return row;
      }
      continue;
    }
    if (dm_has_row(*it, lists) && dm_order < std::numeric_limits<std::uint32_t>::max()) ++dm_order;
  }
  for (ChatListEntry& self : self_notes_chat_entry())
    if (self.id == chat_id) return std::move(self);
  return std::nullopt;
}

std::optional<std::string> known_chat_title(std::string_view chat_id) {
  return known_chat_title(chat_id, listed_chat_entry(chat_id));
}

std::optional<std::string> known_chat_title(std::string_view chat_id,
                                            const std::optional<ChatListEntry>& listed) {
  if (listed && !listed->title.empty()) return listed->title;
  for (const auto& group : groups_api::USER_GROUPS.read())
    if (group.id() == chat_id && !group.name().empty()) return group.name();
  return std::nullopt;
}

}  // namespace tavik::chat_list
