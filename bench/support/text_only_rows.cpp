/*
 * Renders the newest messages of a chat as plain bubbles. TextOnlyList() reads both signals, takes
 * the tail of the list that fits the window and makes one TextRow component per message, below two
 * extra nodes when older messages are left out. TextRow() works only from the values copied into
 * its props.
 */
#include "bench/support/text_only_rows.h"

#include <optional>
#include <utility>
#include <vector>

#include "src/ui/chat_local/message_time.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "veltra/vdom/html.h"

namespace tavik::bench {

namespace {

// With flex-shrink at 0, a full flex column cannot squeeze this one-pixel line away.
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

// Holds just what a row shows, compared by value: a message that changes in some other field still
// gives equal props.
struct TextRowProps {
  std::uint32_t id = 0;
  std::optional<std::int64_t> server_id;
  std::string text;
  std::string time;
  bool outgoing = false;
  bool operator==(const TextRowProps&) const = default;
};

veltra::Element TextRow(const TextRowProps& r) {
  using namespace veltra::html;
  return div({attr("data-msg-id", std::to_string(r.id)),
              r.server_id ? attr("data-server-msg-id", std::to_string(*r.server_id)) : Attr::nothing(),
              style(r.outgoing ? kOutgoingRow : kIncomingRow)},
             span({}, r.text), span({style(kTime)}, r.time));
}

}  // namespace

veltra::Element TextOnlyList(const TextOnlyListProps& p) {
  using namespace veltra::html;
  const std::vector<wire::ChatMessage>& items = p.messages.read().items;
  const std::size_t window = p.visible_count.read();
  // The comparison keeps the unsigned subtraction from wrapping: 500 messages with a window of 50
  // start at 450, while 30 messages start at 0.
  const std::size_t start = items.size() > window ? items.size() - window : 0;
  std::vector<veltra::Element> nodes;
  if (start > 0) {
    nodes.push_back(div({key("chat-scroll-top-sentinel"), id("chat-scroll-top-sentinel"), style(kSentinel)}));
    nodes.push_back(div({key("loading-older"), style(kLoadingOlder)}, "Loading older messages\u2026"));
  }
  for (std::size_t i = start; i < items.size(); ++i) {
    const wire::ChatMessage& m = items[i];
    // A message without a server id keeps nullopt, so TextRow() leaves the attribute out instead
    // of showing a default number.
    TextRowProps r{
        .id = m.id(),
        .server_id = m.has_server_message_id() ? std::optional(m.server_message_id()) : std::nullopt,
        .text = m.text(),
        .time = chat_local::message_time_label(m),
        .outgoing = m.is_outgoing()};
    // The key is computed from m, not from r, which is moved away in the same call.
    nodes.push_back(veltra::component(TextRow, std::move(r), chat_view::message_list::row_key(m)));
  }
  // True only for a chat without messages; a window of 0 over a non-empty chat still gives the two
  // top nodes.
  if (nodes.empty()) return veltra::empty();
  return veltra::fragment(std::move(nodes));
}

}  // namespace tavik::bench
