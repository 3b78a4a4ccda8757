#include "src/ui/chat_local/incoming_message_items.h"

#include <limits>

#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/preview.h"

namespace tavik::chat_local {

namespace {

// How many messages ahead a text's string and its bytes are asked for.
constexpr std::size_t kPrefetchMessage = 24;
constexpr std::size_t kPrefetchString = 16;
constexpr std::size_t kPrefetchBytes = 8;

std::int64_t saturating_ms(std::int64_t seconds) {
  std::int64_t ms;
  if (!__builtin_mul_overflow(seconds, 1000, &ms)) return ms;
  return seconds < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// A text whose first and last bytes are visible ASCII is its own trim; most
// are, and the full trim decodes a character at each end.
std::string_view trimmed_text(std::string_view text) {
  const auto visible = [](char c) { return c > ' ' && c < '\x7f'; };
  if (!text.empty() && visible(text.front()) && visible(text.back())) return text;
  return models::trim_white_space(text);
}

// The item's text: the message's own where it can, else a label of its own.
void set_display_text(IncomingMessageItem& item, const wire::ChatMessage& message, std::string_view trimmed,
                      const std::function<bool(std::string_view)>& mentions_user) {
  if (message.censored()) {
    item.display_text = message.text();
  } else if (body_markers::mentions_me(message.text()) || body_markers::is_gift_notice_text(message.text()) ||
             (mentions_user && mentions_user(message.text()))) {
    item.display_text = trimmed;
  } else {
    show_body_label(item, message.text());
  }
}

}  // namespace

void show_body_label(IncomingMessageItem& item, std::string_view body) {
  std::string made;
  item.display_text = body_markers::message_body_label_view(body, std::nullopt, made);
  if (item.display_text.data() == made.data()) {
    // Moved into a block of its own, so the view survives moves of the item.
    item.made_text = std::make_unique<const std::string>(std::move(made));
    item.display_text = *item.made_text;
  }
}

void append_incoming_message_items(const std::vector<wire::ChatMessage>& messages, std::int64_t cutoff_ms,
                                   bool include_all,
                                   const std::function<bool(std::string_view text)>& mentions_user,
                                   std::vector<IncomingMessageItem>& items) {
  items.reserve(items.size() + messages.size());
  const std::size_t count = messages.size();
  for (std::size_t i = count; i-- > 0;) {
    // A long list is seldom in the cache by now, and each text lies in blocks
    // of its own: ask for the message ahead, then for its text's string, then
    // for the text's bytes.
    if (i >= kPrefetchMessage) __builtin_prefetch(&messages[i - kPrefetchMessage]);
    if (i >= kPrefetchString) __builtin_prefetch(&messages[i - kPrefetchString].text());
    if (i >= kPrefetchBytes) __builtin_prefetch(messages[i - kPrefetchBytes].text().data());
    const wire::ChatMessage& m = messages[i];
    if (m.is_outgoing()) continue;
    const std::string_view trimmed = trimmed_text(m.text());
    if (trimmed.empty() || body_markers::starts_with_chat_audit(trimmed)) continue;
    if (!include_all && m.sent_at_ts() != 0 && saturating_ms(m.sent_at_ts()) <= cutoff_ms) continue;

    IncomingMessageItem& item = items.emplace_back();
    item.local_id = m.id();
    item.has_send_time = m.sent_at_ts() > 0;
    item.send_time = m.sent_at_ts();
    if (m.has_server_message_id()) item.server_message_id = m.server_message_id();
    item.reactions = &m.reactions();
    set_display_text(item, m, trimmed, mentions_user);
    item.body = m.text();
    if (m.has_sender_id()) item.sender_id = m.sender_id();
    item.censored = m.censored();
  }
}

std::vector<IncomingMessageItem> incoming_message_items(
    const std::vector<wire::ChatMessage>& messages, std::int64_t cutoff_ms, bool include_all,
    const std::function<bool(std::string_view text)>& mentions_user) {
  std::vector<IncomingMessageItem> items;
  append_incoming_message_items(messages, cutoff_ms, include_all, mentions_user, items);
  return items;
}

}  // namespace tavik::chat_local
