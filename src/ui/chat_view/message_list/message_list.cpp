#include "src/ui/chat_view/message_list/message_list.h"

#include <algorithm>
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

std::vector<const wire::ChatMessage*> collapse_repeated(const std::vector<wire::ChatMessage>& messages,
                                                        bool keep_all) {
  std::vector<const wire::ChatMessage*> kept;
  kept.reserve(messages.size());
  std::unordered_set<std::int64_t> seen;
  for (const wire::ChatMessage& m : messages) {
    if (!keep_all && m.has_server_message_id() && !seen.insert(m.server_message_id()).second) continue;
    kept.push_back(&m);
  }
  return kept;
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
  const auto kept = collapse_repeated(p.messages.read().items, p.is_home_feed || p.chat_id == "self");
  const std::size_t n = kept.size();
  const std::size_t v = p.visible_count.read();
  const std::size_t start = n > v ? n - v : 0;
  std::vector<veltra::Element> nodes;
  if (n > v || p.older_cursor.read() != 0) {
    nodes.push_back(div({key("chat-scroll-top-sentinel"), id("chat-scroll-top-sentinel"), style(kSentinel)}));
    nodes.push_back(div({key("loading-older"), style(kLoadingOlder)}, "Loading older messages\u2026"));
  }
  (void)p.read_mark.read();
  for (std::size_t i = start; i < n; ++i) nodes.push_back(row(*kept[i], p));
  if (nodes.empty()) return veltra::empty();
  return veltra::fragment(std::move(nodes));
}

}  // namespace tavik::chat_view::message_list
