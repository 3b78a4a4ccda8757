#include "src/ui/chat_view/message_list/message_list.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "src/ui/chat_local/message_time.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_list {

namespace {

constexpr const char* kSentinel = "height: 1px; width: 100%; flex-shrink: 0;";
constexpr const char* kLoadingOlder =
    "padding: 8px 14px; font-size: 12px; color: #949BA4; text-align: center;";
constexpr const char* kIncomingRow =
    "align-self: flex-start; max-width: 80%; padding: 6px 10px; border-radius: 12px; background: "
    "var(--tc-bg-secondary); color: #DBDEE1; font-size: 15px; line-height: 1.35; white-space: pre-wrap;";
constexpr const char* kOutgoingRow =
    "align-self: flex-end; max-width: 80%; padding: 6px 10px; border-radius: 12px; background: "
    "var(--tc-accent-fill, #5865F2); color: #FFFFFF; font-size: 15px; line-height: 1.35; white-space: "
    "pre-wrap;";
// A message the service refused is drawn faded: it was never sent.
constexpr const char* kNotSent = " opacity: 0.55;";
constexpr const char* kTime = "display: block; margin-top: 2px; font-size: 11px; color: #949BA4;";

// What a row shows: a row is a component of its own, so a render of the list
// renders again only the rows whose message changed, not every shown one.
struct MessageRowProps {
  std::uint32_t id = 0;
  std::optional<std::int64_t> server_id;
  std::string text;
  std::string time;
  bool outgoing = false;
  bool send_failed = false;
  bool home_feed = false;
  // In the home feed, the chat a click opens; none: the row opens nothing.
  std::optional<std::string> opens_chat;
  veltra::Callback<std::string> on_open_source_chat;
  bool operator==(const MessageRowProps&) const = default;
};

veltra::Element MessageRow(const MessageRowProps& r) {
  using namespace veltra::html;
  return div({attr("data-msg-id", std::to_string(r.id)),
              r.server_id ? attr("data-server-msg-id", std::to_string(*r.server_id)) : Attr::nothing(),
              r.home_feed ? class_("home-feed-line") : Attr::nothing(),
              r.opens_chat ? on_click([open = r.on_open_source_chat, chat = *r.opens_chat] { open(chat); })
                           : Attr::nothing(),
              r.send_failed ? attr("data-send-failed", "1") : Attr::nothing(),
              style(std::string(r.outgoing ? kOutgoingRow : kIncomingRow) + (r.send_failed ? kNotSent : ""))},
             span({}, r.text), span({style(kTime)}, r.time));
}

veltra::Element row(const wire::ChatMessage& m, const MessageListProps& p) {
  MessageRowProps r;
  r.id = m.id();
  if (m.has_server_message_id()) r.server_id = m.server_message_id();
  r.text = m.text();
  r.time = chat_local::message_time_label(m);
  r.outgoing = m.is_outgoing();
  r.send_failed = m.has_send_failure();
  r.home_feed = p.is_home_feed;
  if (p.is_home_feed && !m.source_chat_id().empty()) {
    r.opens_chat = m.source_chat_id();
    r.on_open_source_chat = p.on_open_source_chat;
  }
  return veltra::component(MessageRow, std::move(r), row_key(m));
}

}  // namespace

NewestKept newest_kept(const std::vector<wire::ChatMessage>& messages, bool keep_all, std::size_t count) {
  NewestKept out;
  const std::size_t n = messages.size();
  if (keep_all) {
    const std::size_t start = n > count ? n - count : 0;
    for (std::size_t i = start; i < n; ++i) out.messages.push_back(&messages[i]);
    out.older_kept = start > 0;
    return out;
  }
  // Only the newest messages are shown: look at the older ones for their
  // server ids alone, and look further back only when repeats left too few.
  std::size_t from = n > count ? n - count - 1 : 0;
  for (;;) {
    std::unordered_map<std::int64_t, std::size_t> first;  // server id -> first index from `from`
    std::int64_t lo = std::numeric_limits<std::int64_t>::max();
    std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = from; i < n; ++i) {
      if (!messages[i].has_server_message_id()) continue;
      const std::int64_t id = messages[i].server_message_id();
      first.try_emplace(id, i);
      lo = std::min(lo, id);
      hi = std::max(hi, id);
    }
    // Older messages mostly have smaller ids than every shown one: the range
    // spares them the lookup.
    std::unordered_set<std::int64_t> older;
    for (std::size_t i = 0; i < from && older.size() < first.size(); ++i) {
      const wire::ChatMessage& m = messages[i];
      if (!m.has_server_message_id()) continue;
      const std::int64_t id = m.server_message_id();
      if (id >= lo && id <= hi && first.contains(id)) older.insert(id);
    }
    std::vector<const wire::ChatMessage*> kept;
    for (std::size_t i = from; i < n; ++i) {
      const wire::ChatMessage& m = messages[i];
      if (m.has_server_message_id() &&
          (older.contains(m.server_message_id()) || first.at(m.server_message_id()) != i))
        continue;
      kept.push_back(&m);
    }
    if (kept.size() > count || from == 0) {
      const std::size_t start = kept.size() > count ? kept.size() - count : 0;
      out.messages.assign(kept.begin() + static_cast<std::ptrdiff_t>(start), kept.end());
      out.older_kept = start > 0;
      return out;
    }
    const std::size_t looked = n - from;
    from = from > looked ? from - looked : 0;
  }
}

std::string row_key(const wire::ChatMessage& m) {
  if (m.has_server_message_id() && m.server_message_id() > 0)
    return fmt::format("s{}", m.server_message_id());
  if (m.has_client_nonce() && !m.client_nonce().empty()) return "n" + m.client_nonce();
  if (m.has_source_chat_id() && m.has_source_message_id())
    return fmt::format("src{}:{}", m.source_chat_id(), m.source_message_id());
  if (m.sent_at_ts() > 0 || !m.text().empty())
    return fmt::format("c{}:{}:{}", m.source_chat_id(), m.sent_at_ts(), m.text());
  return fmt::format("id{}", m.id());
}

veltra::Element MessageList(const MessageListProps& p) {
  using namespace veltra::html;
  const auto& items = p.messages.read().items;
  // A list known to repeat no server id has nothing to collapse.
  const NewestKept shown =
      newest_kept(items, p.is_home_feed || p.chat_id == "self" || items.server_ids_known_unique(),
                  p.visible_count.read());
  std::vector<veltra::Element> nodes;
  if (shown.older_kept || p.older_cursor.read() != 0) {
    nodes.push_back(div({key("chat-scroll-top-sentinel"), id("chat-scroll-top-sentinel"), style(kSentinel)}));
    nodes.push_back(div({key("loading-older"), style(kLoadingOlder)}, "Loading older messages\u2026"));
  }
  (void)p.read_mark.read();
  for (const wire::ChatMessage* m : shown.messages) nodes.push_back(row(*m, p));
  if (nodes.empty()) return veltra::empty();
  return veltra::fragment(std::move(nodes));
}

}  // namespace tavik::chat_view::message_list
