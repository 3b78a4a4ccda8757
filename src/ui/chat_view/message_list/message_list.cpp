#include "src/ui/chat_view/message_list/message_list.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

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
constexpr const char* kTime = "display: block; margin-top: 2px; font-size: 11px; color: #949BA4;";

veltra::Element row(const wire::ChatMessage& m, const MessageListProps& p) {
  using namespace veltra::html;
  const bool opens = p.is_home_feed && !m.source_chat_id().empty();
  return div({key(row_key(m)), attr("data-msg-id", std::to_string(m.id())),
              m.has_server_message_id() ? attr("data-server-msg-id", std::to_string(m.server_message_id()))
                                        : Attr::nothing(),
              p.is_home_feed ? class_("home-feed-line") : Attr::nothing(),
              opens ? on_click([open = p.on_open_source_chat, chat = m.source_chat_id()] { open(chat); })
                    : Attr::nothing(),
              style(m.is_outgoing() ? kOutgoingRow : kIncomingRow)},
             span({}, m.text()), span({style(kTime)}, m.time()));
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
    for (std::size_t i = from; i < n; ++i) {
      if (messages[i].has_server_message_id()) first.try_emplace(messages[i].server_message_id(), i);
    }
    std::unordered_set<std::int64_t> older;
    for (std::size_t i = 0; i < from && older.size() < first.size(); ++i) {
      const wire::ChatMessage& m = messages[i];
      if (m.has_server_message_id() && first.contains(m.server_message_id()))
        older.insert(m.server_message_id());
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
  const NewestKept shown =
      newest_kept(p.messages.read().items, p.is_home_feed || p.chat_id == "self", p.visible_count.read());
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
