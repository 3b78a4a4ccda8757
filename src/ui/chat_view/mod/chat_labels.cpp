/*
 * Answers small label questions for the chat view from stores and caches already in memory. The
 * functions do not depend on one another, and each reports a missing label as none or as empty
 * text, leaving the caller to decide what to show instead.
 */
#include "src/ui/chat_view/mod/chat_labels.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/app/dm_peer_channel/dm_peer_channel.h"
#include "src/ui/app/member_names/display_name_in_chat.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"

namespace tavik::chat_view {

std::optional<std::string> chat_member_label(std::string_view group_id, std::string_view account_id) {
  const std::string_view account = models::trim_white_space(account_id);
  if (account.empty()) return std::nullopt;
  // The name kept for the group wins; the cached profile is asked only when that handle is empty,
  // and a blank profile name counts as unknown.
  std::string handle = member_names::display_name_in_chat(group_id, account).handle;
  if (!handle.empty()) return handle;
  if (const auto profile = api::cached_profile(account)) {
    const std::string_view name = models::trim_white_space(profile->username());
    if (!name.empty()) return std::string(name);
  }
  return std::nullopt;
}

std::string dm_peer_channel_text(std::string_view peer) {
  // The peer is passed for both arguments because callers may hand in an account id or a
  // direct-message chat id.
  const auto number = dm_peer::resolve_dm_peer_channel(peer, peer);
  return number ? std::to_string(*number) : std::string();
}

std::optional<std::string> dm_origin_text(std::string_view chat_id) {
  if (api::dm_origin_matches(chat_id)) return std::nullopt;
  std::string picture = api::dm_origin_label(chat_id);
  if (picture.empty()) return std::nullopt;
  return picture;
}

std::optional<MessagePreviewEntry> message_preview_entry(std::string_view chat_id,
                                                         const wire::ChatMessage& m) {
  // An unset protobuf number reads as 0, so a message that has no server id yet stops here.
  if (m.server_message_id() <= 0) return std::nullopt;
  chat_list::CachedLists lists;
  const std::optional<std::string> sender = chat_list::message_sender_label(chat_id, m, lists);
  // A missing sender label is passed on as it is; only a body that yields no line drops the entry.
  auto line = body_markers::message_preview_line(m.text(), sender);
  if (!line) return std::nullopt;
  return MessagePreviewEntry{m.server_message_id(), std::move(*line)};
}

}  // namespace tavik::chat_view
