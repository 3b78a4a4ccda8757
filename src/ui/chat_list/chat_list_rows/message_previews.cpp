/*
 * Turns stored chat messages into the one-line previews that rows and reports show. The chat's
 * cached list is walked from its end, each body is passed through the marker preview together with
 * a sender label, and the first message that yields a line wins. A CachedLists object supplies the
 * message lists and the own label, so callers passing the same one share its reads.
 */
#include "src/ui/chat_list/chat_list_rows/message_previews.h"

#include "src/models/white_space.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/state/member_names/account_display_name.h"

namespace tavik::chat_list {

// Tries the name known for the sender's account, then the name sent with the message, then the DM
// peer's name. Blank values count as missing, and none is returned when all fail.
std::optional<std::string> message_sender_label(std::string_view chat_id, const wire::ChatMessage& message,
                                                CachedLists& lists) {
  if (message.is_outgoing()) return lists.own_label();
  const std::string_view sender = models::trim_white_space(message.sender_id());
  if (!sender.empty()) {
    std::string name = member_names::account_display_name(sender);
    if (!name.empty()) return name;
  }
  const std::string_view sender_name = models::trim_white_space(message.sender_name());
  if (!sender_name.empty()) return std::string(sender_name);
  std::string peer = api::dm_peer_display_name(chat_id, "");
  if (!peer.empty()) return peer;
  return std::nullopt;
}

std::optional<TimedPreview> newest_message_preview(std::string_view chat_id, CachedLists& lists) {
  const std::vector<wire::ChatMessage>& messages = lists.of(chat_id);
  // A body without a line, such as an audit marker, is stepped over, so the message before it
  // becomes the preview.
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    // Checked first so that no sender is looked up for a line never shown.
    if (!body_markers::message_preview_line(it->text(), std::nullopt)) continue;
    const std::optional<std::string> label = message_sender_label(chat_id, *it, lists);
    if (auto line = body_markers::message_preview_line(it->text(), label)) {
      return TimedPreview{std::move(*line), it->sent_at_ts()};
    }
  }
  return std::nullopt;
}

std::optional<std::string> last_message_preview(std::string_view chat_id) {
  CachedLists lists;
  auto preview = newest_message_preview(chat_id, lists);
  if (!preview) return std::nullopt;
  return std::move(preview->line);
}

std::optional<std::pair<std::int64_t, std::string>> recent_messages_for_report(std::string_view chat_id) {
  CachedLists lists;
  const std::vector<wire::ChatMessage>& messages = lists.of(chat_id);
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    // Only dated messages from others qualify; a time below 1 means none was stored.
    if (it->is_outgoing() || it->sent_at_ts() < 1) continue;
    if (auto line =
            body_markers::message_preview_line(it->text(), message_sender_label(chat_id, *it, lists))) {
      return std::pair{it->sent_at_ts(), std::move(*line)};
    }
  }
  return std::nullopt;
}

std::optional<MessagePreviewEntry> message_preview_entry(std::string_view chat_id,
                                                         const wire::ChatMessage& m) {
  // The entry is identified by its server id, so a message without a positive one is refused
  // before any label is looked up.
  if (m.server_message_id() <= 0) return std::nullopt;
  CachedLists lists;
  const std::optional<std::string> sender = message_sender_label(chat_id, m, lists);
  auto line = body_markers::message_preview_line(m.text(), sender);
  if (!line) return std::nullopt;
  return MessagePreviewEntry{m.server_message_id(), std::move(*line)};
}

}  // namespace tavik::chat_list
