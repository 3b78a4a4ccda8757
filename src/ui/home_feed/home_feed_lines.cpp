#include "src/ui/home_feed/home_feed_lines.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "client_store/typed_access.h"
#include "src/models/ascii_case.h"
#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_list/chat_list_rows/openable_channels.h"
#include "src/ui/chat_list/chat_list_rows/system_note_preview.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/incoming_message_items.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/home_feed/feed_age_texts.h"
#include "src/ui/home_feed/feed_mention.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/message_texts/censored_text.h"
#include "src/ui/state/message_texts/genesis_method_label.h"
#include "src/ui/state/self_notes_sync/notes_chat_messages.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::home_feed {

namespace {

using chat_list::ChatListEntry;
using chat_local::IncomingMessageItem;

constexpr std::string_view kUnknownSender = "\u2014";
constexpr std::int64_t kSnowflakeEpochMs = 1'704'067'200'000;  // 2024-01-01T00:00:00Z

// What a line's text is checked against once per build.
struct FeedContext {
  std::optional<std::string> own_username;

  bool mentions_user(std::string_view text) const {
    return own_username && home_feed::mentions_user(text, *own_username);
  }
  // A text shown as it is, not inside a sentence.
  bool stands_alone(std::string_view text) const {
    return body_markers::mentions_me(text) || mentions_user(text) || body_markers::is_gift_notice_text(text);
  }
};

FeedContext feed_context() {
  FeedContext context;
  context.own_username = profile::load_own_profile().username.value_text();
  return context;
}

std::int64_t last_opened_ms(std::string_view chat_id) {
  auto value = app_client_store::get_value<store::I64Value>(local_store::last_opened_key(chat_id));
  return value ? value->value() : 0;
}

// The chats whose messages an entry's lines come from: a group's channels
// the user can open, each with its name, else the entry's own chat.
std::vector<chat_list::OpenableChannel> entry_chats(const ChatListEntry& entry) {
  if (!entry.is_group) return {{entry.id, {}}};
  return chat_list::openable_channels(entry.id);
}

// Each chat's received records, in the order they are stored.
using InboundByChat = std::map<std::string_view, std::vector<const wire::InboundDmMessage*>, std::less<>>;

InboundByChat inbound_by_chat() {
  InboundByChat by_chat;
  for (const wire::InboundDmMessage& r : inbound_dm_records::INBOUND_DM_MESSAGES.read()) {
    by_chat[r.chat_id()].push_back(&r);
  }
  return by_chat;
}

// A received record as an item, unless it is already shown (cached, taken,
// or the same body at the same millisecond as one taken). `cached_ids` is
// scratch room, reused from chat to chat.
void take_inbound_records(const std::vector<const wire::InboundDmMessage*>& records,
                          const std::vector<wire::ChatMessage>& cached, const FeedContext& context,
                          std::vector<IncomingMessageItem>& items, std::vector<std::int64_t>& cached_ids) {
  cached_ids.clear();
  for (const wire::ChatMessage& m : cached) {
    if (m.has_server_message_id()) cached_ids.push_back(m.server_message_id());
  }
  if (!std::is_sorted(cached_ids.begin(), cached_ids.end())) std::sort(cached_ids.begin(), cached_ids.end());
  std::set<std::int64_t> taken_ids;
  std::set<std::pair<std::string_view, std::int64_t>> taken_bodies;
  for (const wire::InboundDmMessage* record : records) {
    const wire::InboundDmMessage& r = *record;
    if (r.msg_id() == 0 || r.body().empty()) continue;
    if (body_markers::starts_with_chat_audit(models::trim_white_space(r.body()))) continue;
    if (std::binary_search(cached_ids.begin(), cached_ids.end(), r.msg_id()) ||
        taken_ids.contains(r.msg_id()))
      continue;
    const std::int64_t ms = (r.msg_id() >> 22) + kSnowflakeEpochMs;
    if (!taken_bodies.emplace(r.body(), ms).second) continue;
    taken_ids.insert(r.msg_id());

    IncomingMessageItem item;
    item.send_time = ms / 1000;
    item.has_send_time = item.send_time > 0;
    item.server_message_id = r.msg_id();
    item.body = r.body();
    if (message_texts::is_censored_text(r.body())) {
      item.display_text = r.body();
    } else if (context.stands_alone(r.body())) {
      item.display_text = models::trim_white_space(r.body());
    } else {
      chat_local::show_body_label(item, r.body());
    }
    items.push_back(std::move(item));
  }
}

bool has_ascii_letter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool contains_phone(std::string_view method) {
  return models::ascii_lower(method).find("phone") != std::string::npos;
}

// Names of the senders of one build, each looked up once.
class SenderNames {
 public:
  const std::string& of(const IncomingMessageItem& item) {
    static const std::string unknown(kUnknownSender);
    if (!item.sender_id) return unknown;
    auto it = names_.find(*item.sender_id);
    if (it != names_.end()) return it->second;
    std::string name = member_names::account_display_name(*item.sender_id);
    if (name.empty() || api::parse_account_id(name)) name = std::string(kUnknownSender);
    return names_.emplace(*item.sender_id, std::move(name)).first->second;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> names_;
};

// How one chat's lines name their writer: the DM genesis record, the method
// and the entry's secondary name are the chat's, not the message's.
struct ChatNaming {
  bool has_genesis = false;
  bool name_alone = false;  // the chat began by phone, or no secondary name
  std::string direct_name;  // a direct chat's name shown
};

// Whether two names read the same (ASCII case and a leading "@" aside): the
// handle is then no second name.
bool same_name(std::string_view a, std::string_view b) {
  if (a.starts_with('@')) a.remove_prefix(1);
  if (b.starts_with('@')) b.remove_prefix(1);
  return models::ascii_equal_ignoring_case(a, b);
}

ChatNaming chat_naming(const ChatListEntry& entry, std::string_view chat_id,
                       const std::vector<wire::ChatMessage>& cached) {
  ChatNaming naming;
  std::optional<std::string> method;
  if (auto genesis = api::dm_genesis_for(chat_id)) {
    naming.has_genesis = true;
    method = genesis->method();
  }
  if (!method) method = entry.discovery_method;
  naming.name_alone = (method && contains_phone(*method)) || !has_ascii_letter(entry.handle_label);
  if (!entry.is_group) {
    naming.direct_name = api::dm_peer_display_name(chat_id, api::display_name_for_name(entry.title), cached);
  }
  return naming;
}

// The items by server message id, highest first (none counts as 0), equal
// ids in the order given. The cached items and the records taken after them
// are each in that order already as a rule, so they are merged into `order`
// (reused from chat to chat); else sorted.
const std::vector<const IncomingMessageItem*>& newest_first(const std::vector<IncomingMessageItem>& items,
                                                            std::size_t from_cache,
                                                            std::vector<const IncomingMessageItem*>& order) {
  const auto newer = [](const IncomingMessageItem& a, const IncomingMessageItem& b) {
    return a.server_message_id.value_or(0) > b.server_message_id.value_or(0);
  };
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(from_cache);
  order.clear();
  order.reserve(items.size());
  if (std::is_sorted(items.begin(), middle, newer) && std::is_sorted(middle, items.end(), newer)) {
    auto a = items.begin();
    auto b = middle;
    while (a != middle && b != items.end()) order.push_back(newer(*b, *a) ? &*b++ : &*a++);
    for (; a != middle; ++a) order.push_back(&*a);
    for (; b != items.end(); ++b) order.push_back(&*b);
  } else {
    for (const IncomingMessageItem& item : items) order.push_back(&item);
    std::stable_sort(
        order.begin(), order.end(),
        [&newer](const IncomingMessageItem* a, const IncomingMessageItem* b) { return newer(*a, *b); });
  }
  return order;
}

constexpr std::string_view kGroupSeparator = " - ";
constexpr std::string_view kDirectSeparator = " \u2014 ";
constexpr std::string_view kOwnSeparator = ": ";

// The words after a line's name, the same for all of one chat's lines: a
// group's name its channel, so that like posts in two channels read apart.
// A group's post that mentions the user stands alone as its own text, so a
// sentence about a group's post never claims a mention, unread or not.
std::string line_middle(const ChatListEntry& entry, std::string_view channel_name) {
  if (entry.is_group) {
    return channel_name.empty() ? fmt::format(" posted in {}", entry.title)
                                : fmt::format(" posted in {} #{}", entry.title, channel_name);
  }
  const std::string phrase = entry.discovery_method
                                 ? message_texts::dm_genesis_method_label(*entry.discovery_method)
                                 : std::string();
  if (!phrase.empty()) return fmt::format(" direct messaged you {}", phrase);
  return std::string(" direct messaged you");
}

// A message's text as a line's body: whole where it holds a marker (a cut
// one would show as text), else cut as previews are.
std::string_view keep_body(std::string_view body, FeedTextStore& texts) {
  if (body.size() <= body_markers::kPreviewMaxChars || body.find_first_of("[|") != std::string_view::npos)
    return texts.keep(body);
  return texts.keep(models::shortened(body, body_markers::kPreviewMaxChars));
}

// The line's header and separator: the name the line gives its writer,
// alone when the body stands alone, else with the chat's middle words.
// `scratch` holds a name built here.
void line_words(const ChatListEntry& entry, std::string_view chat_id, const ChatNaming& naming,
                std::string_view middle, const IncomingMessageItem& item, SenderNames& senders,
                const std::vector<wire::ChatMessage>& cached, const FeedContext& context,
                std::string& scratch, FeedTextStore& texts, FeedLine& line) {
  std::string_view name = naming.direct_name;
  if (entry.is_group) {
    if (naming.has_genesis) {
      scratch = api::dm_peer_display_name(chat_id, senders.of(item), cached);
      name = scratch;
    } else {
      name = senders.of(item);
    }
  }
  const bool with_handle = !naming.name_alone && !same_name(name, entry.handle_label);
  if (context.stands_alone(item.display_text)) {
    line.header = with_handle ? texts.join({name, " ", entry.handle_label}) : texts.keep(name);
    return;
  }
  line.separator = entry.is_group ? kGroupSeparator : kDirectSeparator;
  line.header =
      with_handle ? texts.join({name, " ", entry.handle_label, middle}) : texts.join({name, middle});
}

std::uint32_t saturating_id(std::size_t n) {
  return n >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                        : static_cast<std::uint32_t>(n);
}

bool is_kept(const ChatListEntry& entry, const KeptEntries& kept) {
  return entry.id != chat_list::kSelfNotesEntryId && kept.contains(entry.id);
}

// Puts the lines in order of their time, oldest first, keeping equal times in
// the order given: the lines read backwards from `reversed_end`, then the
// rest forwards. Only positions move: the lines of different chats
// interleave in time, and moving the lines themselves cost a cache miss each.
void order_by_time(FeedLines& feed, std::size_t reversed_end) {
  const std::vector<FeedLine>& lines = feed.lines;
  std::vector<std::pair<std::int64_t, std::uint32_t>> keys;
  keys.reserve(lines.size());
  for (std::size_t i = reversed_end; i-- > 0;)
    keys.emplace_back(feed_line_time(lines[i]), static_cast<std::uint32_t>(i));
  for (std::size_t i = reversed_end; i < lines.size(); ++i)
    keys.emplace_back(feed_line_time(lines[i]), static_cast<std::uint32_t>(i));
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  feed.order.clear();
  feed.order.reserve(keys.size());
  for (const auto& [_, i] : keys) feed.order.push_back(i);
}

// Puts the lines in order of sent_at_ts, oldest first, keeping equal times in
// the order built.
void order_by_sent_at(FeedLines& feed) {
  feed.order.resize(feed.lines.size());
  std::iota(feed.order.begin(), feed.order.end(), 0u);
  std::stable_sort(feed.order.begin(), feed.order.end(),
                   [&lines = feed.lines](std::uint32_t a, std::uint32_t b) {
                     return lines[a].sent_at_ts < lines[b].sent_at_ts;
                   });
}

void sort_by_sent_at(std::vector<FeedLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const FeedLine& a, const FeedLine& b) { return a.sent_at_ts < b.sent_at_ts; });
}

// A system message (a Home event) as a line that opens nothing.
FeedLine system_line(const wire::ChatMessage& m, FeedTextStore& texts) {
  FeedLine line;
  line.body = texts.keep(m.text());
  line.time = texts.keep(m.time());
  line.sent_at_ts = m.sent_at_ts();
  line.id = m.id();
  line.is_outgoing = m.is_outgoing();
  line.censored = m.censored();
  return line;
}

// The notes (while the switch is on) and the stored Home events, by time.
std::vector<FeedLine> side_lines(FeedTextStore& texts, FeedAgeTexts& ages) {
  std::vector<FeedLine> side;
  if (app_switches::SHOW_SELF_NOTES.read()) {
    for (const store::SelfNoteRecord& note : self_notes::SELF_NOTES.read().entries()) {
      FeedLine& line = side.emplace_back();
      line.id = self_notes::self_note_message_id(note.id());
      line.body = keep_body(note.text(), texts);
      line.sent_at_ts = note.created_at();
      line.time = ages.of(note.created_at());
      line.is_outgoing = true;
    }
  }
  for (const store::HomeEventRecord& event : home_notifications::HOME_FEED_EVENTS.read()) {
    side.push_back(system_line(chat_list::system_note_preview(event), texts));
  }
  sort_by_sent_at(side);
  return side;
}

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "Mar 7, 2025" as the Unix seconds of that UTC day's start.
std::optional<std::int64_t> parse_short_date(std::string_view label) {
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (label.size() < 10 || label[3] != ' ') return std::nullopt;
  unsigned month = 0;
  for (unsigned i = 0; i < 12; ++i) {
    if (label.substr(0, 3) == kMonths[i]) month = i + 1;
  }
  if (month == 0) return std::nullopt;
  unsigned day = 0;
  std::int64_t year = 0;
  if (std::sscanf(std::string(label.substr(4)).c_str(), "%u, %ld", &day, &year) != 2) return std::nullopt;
  if (day < 1 || day > 31) return std::nullopt;
  return days_from_civil(year, month, day) * 86'400;
}

}  // namespace

namespace {

std::int64_t line_time(std::int64_t sent_at_ts, std::string_view label_view) {
  if (sent_at_ts > 0) return sent_at_ts;
  const std::string label(label_view);
  long long n = 0;
  char unit[16] = {};
  if (std::sscanf(label.c_str(), "%lld %15s ago", &n, unit) == 2 && label.ends_with(" ago")) {
    const std::string_view u(unit);
    std::int64_t scale = 0;
    if (u.starts_with("second"))
      scale = 1;
    else if (u.starts_with("min"))
      scale = 60;
    else if (u.starts_with("hour"))
      scale = 3'600;
    else if (u.starts_with("day"))
      scale = 86'400;
    if (scale > 0) return models::now_unix_ms() / 1000 - n * scale;
  }
  if (label == "now") return models::now_unix_ms() / 1000;
  return parse_short_date(label).value_or(0);
}

}  // namespace

std::int64_t feed_line_time(const wire::ChatMessage& message) {
  return line_time(message.sent_at_ts(), message.time());
}

std::int64_t feed_line_time(const FeedLine& line) { return line_time(line.sent_at_ts, line.time); }

std::string feed_sentence(const FeedLine& line) {
  if (line.separator.empty()) return std::string(line.body);
  std::string sentence(line.header);
  sentence += line.separator;
  sentence += line.body;
  return sentence;
}

FeedLines build_incoming_feed(const std::vector<ChatListEntry>& entries, const KeptEntries& kept,
                              chat_list::CachedLists& lists) {
  const FeedContext context = feed_context();
  SenderNames senders;
  const auto mentions = [&context](std::string_view text) { return context.mentions_user(text); };
  const InboundByChat inbound = inbound_by_chat();

  // The chats of the kept entries, and room for a line per message.
  std::vector<std::pair<const ChatListEntry*, std::vector<chat_list::OpenableChannel>>> walk;
  std::size_t room = inbound_dm_records::INBOUND_DM_MESSAGES.read().size();
  for (const ChatListEntry& entry : entries) {
    if (!is_kept(entry, kept)) continue;
    walk.emplace_back(&entry, entry_chats(entry));
    for (const chat_list::OpenableChannel& chat : walk.back().second) room += lists.of(chat.id).size();
  }
  FeedLines feed;
  FeedAgeTexts ages(feed.texts);
  std::vector<FeedLine>& lines = feed.lines;
  lines.reserve(room);
  std::vector<IncomingMessageItem> items;
  std::vector<const IncomingMessageItem*> order;
  std::vector<std::int64_t> cached_ids;
  std::string scratch;
  for (const auto& [entry_ptr, chats] : walk) {
    const ChatListEntry& entry = *entry_ptr;
    for (const auto& [chat_id, channel_name] : chats) {
      const std::string middle = line_middle(entry, channel_name);
      const std::vector<wire::ChatMessage>& cached = lists.of(chat_id);
      const ChatNaming naming = chat_naming(entry, chat_id, cached);
      items.clear();
      chat_local::append_incoming_message_items(cached, entry.is_group ? last_opened_ms(chat_id) : 0,
                                                !entry.is_group, mentions, items);
      const std::size_t from_cache = items.size();
      if (!entry.is_group) {
        if (auto it = inbound.find(chat_id); it != inbound.end())
          take_inbound_records(it->second, cached, context, items, cached_ids);
      }
      for (const IncomingMessageItem* item_ptr : newest_first(items, from_cache, order)) {
        const IncomingMessageItem& item = *item_ptr;
        FeedLine& line = lines.emplace_back();
        line_words(entry, chat_id, naming, middle, item, senders, cached, context, scratch, feed.texts, line);
        // A censored message shows the text its item keeps; any other its own.
        line.body = keep_body(item.censored ? item.display_text : item.body, feed.texts);
        line.server_id = item.server_message_id.value_or(0);
        if (item.sender_id) line.sender_id = feed.texts.keep(*item.sender_id);
        if (item.has_send_time) {
          line.time = ages.of(item.send_time);
          line.sent_at_ts = item.send_time;
        } else {
          line.time = feed.texts.keep(entry.time_label);
        }
        line.id = saturating_id(lines.size());
        line.censored = item.censored;
        line.entry_id = entry.id;
        line.message_number = item.server_message_id.value_or(0);
      }
    }
  }
  // Newest first so far; the sort reads them backwards, then the side lines.
  const std::size_t incoming = lines.size();
  for (FeedLine& line : side_lines(feed.texts, ages)) lines.push_back(line);
  order_by_time(feed, incoming);
  return feed;
}

FeedLines build_outgoing_feed(const std::vector<ChatListEntry>& entries, const KeptEntries& kept,
                              chat_list::CachedLists& lists) {
  const FeedContext context = feed_context();
  FeedLines feed;
  FeedAgeTexts ages(feed.texts);
  std::vector<FeedLine>& lines = feed.lines;
  for (const ChatListEntry& entry : entries) {
    if (!is_kept(entry, kept)) continue;
    const std::string prefix =
        entry.is_group ? fmt::format("You posted in {}", entry.title)
                       : fmt::format("You messaged {}",
                                     api::dm_peer_display_name(entry.id, entry.title, lists.of(entry.id)));
    for (const wire::ChatMessage& sent : lists.of(entry.id)) {
      if (!sent.is_outgoing()) continue;
      FeedLine& line = lines.emplace_back();
      if (!sent.censored() && !context.stands_alone(sent.text())) {
        line.header = feed.texts.keep(prefix);
        line.separator = kOwnSeparator;
      }
      line.body = keep_body(sent.text(), feed.texts);
      line.server_id = sent.server_message_id();
      line.time = sent.sent_at_ts() > 0 ? ages.of(sent.sent_at_ts()) : feed.texts.keep(entry.time_label);
      line.sent_at_ts = sent.sent_at_ts();
      line.id = sent.id();
      line.is_outgoing = true;
      line.censored = sent.censored();
      line.entry_id = entry.id;
      if (!entry.is_group) line.message_number = sent.server_message_id();
    }
  }
  order_by_sent_at(feed);
  return feed;
}

FeedLines build_le_feed(const InspectedFeed& data) {
  FeedLines feed;
  FeedAgeTexts ages(feed.texts);
  std::vector<FeedLine>& lines = feed.lines;
  for (const store::HomeEventRecord& event : data.home_events) {
    lines.push_back(system_line(chat_list::system_note_preview(event), feed.texts));
  }
  for (const InspectedFeedMessage& message : data.messages) {
    if (models::trim_white_space(message.text).empty()) continue;
    FeedLine& line = lines.emplace_back();
    line.id = saturating_id(lines.size());
    line.header = feed.texts.keep(message.sender);
    line.separator = kOwnSeparator;
    line.body = keep_body(message.text, feed.texts);
    line.sent_at_ts = message.sent_at_ts;
    line.time = ages.of(message.sent_at_ts);
  }
  order_by_sent_at(feed);
  return feed;
}

FeedLines build_home_feed(const std::vector<ChatListEntry>& entries, const KeptEntries& kept) {
  chat_list::CachedLists lists;
  return build_home_feed(entries, kept, lists);
}

FeedLines build_home_feed(const std::vector<ChatListEntry>& entries, const KeptEntries& kept,
                          chat_list::CachedLists& lists) {
  if (le_mode::is_le_mode_active()) {
    InspectedFeed data;
    for (const wire::HomeEventRecord& event : le_inspect_data::LE_INSPECT_HOME_EVENTS.read()) {
      data.home_events.push_back(home_notifications::home_event_of(event));
    }
    for (const wire::SavedMessage& saved : le_inspect_data::LE_INSPECT_SAVED.read()) {
      data.messages.push_back({saved.source_name(), saved.body(), saved.saved_at_ms() / 1000});
    }
    return build_le_feed(data);
  }
  if (app_switches::OCD_OUTGOING_TAB.read() && ui_flags::HOME_OUTGOING_VIEW.read()) {
    return build_outgoing_feed(entries, kept, lists);
  }
  return build_incoming_feed(entries, kept, lists);
}

}  // namespace tavik::home_feed
