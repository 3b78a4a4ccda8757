/*
 * Decides whether a direct chat began through a phone number and picks the peer's picture
 * accordingly. The newest audit line in the cached messages is asked first, and the genesis record
 * only when there is no such line. The picture comes from the cached profile, then from the
 * record, and only after the phone test has failed.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/newest_audit_line.h"
#include "src/ui/state/dm_peer_channel/dm_peer_channel.h"

namespace tavik::api {

namespace {

std::optional<std::string> origin_from_audit_lines(std::string_view chat_id) {
  // Lent, not copied: a chat list asks this for every row it draws.
  const std::vector<wire::ChatMessage>* messages = chat_local::cached_chat_messages_view(chat_id);
  // No cached list and a list without an audit line give the same answer, so both lead to the
  // genesis record.
  if (!messages) return std::nullopt;
  const auto line = newest_audit_line(chat_id, *messages);
  if (!line) return std::nullopt;
  return std::string(models::trim_white_space(audit_line_method(*line)));
}

bool names_phone(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : static_cast<char>(c);
  });
  return text.find("phone") != std::string::npos;
}

}  // namespace

bool dm_origin_matches(std::string_view chat_id) {
  // A line that is present settles it: "username" there gives false even when the record says
  // "Phone".
  if (auto origin = origin_from_audit_lines(chat_id)) return names_phone(std::move(*origin));
  const auto genesis = dm_genesis_for(chat_id);
  return genesis && names_phone(genesis->method());
}

std::string dm_origin_label(std::string_view chat_id) {
  // Must stay ahead of both picture sources, or a cached avatar would show for a phone chat.
  if (dm_origin_matches(chat_id)) return {};
  const auto genesis = dm_genesis_for(chat_id);
  std::optional<std::string_view> peer_text;
  // This view points into `genesis`, which must outlive the lookup below.
  if (genesis) peer_text = genesis->peer_username();
  if (const auto peer = dm_peer::resolve_dm_peer_channel(chat_id, peer_text)) {
    if (auto contact = cached_profile(fmt::format("tavikaccountid{}", *peer));
        contact && contact->has_avatar_url()) {
      const std::string_view avatar = models::trim_white_space(contact->avatar_url());
      if (!avatar.empty()) return std::string(avatar);
    }
  }
  return genesis ? std::string(models::trim_white_space(genesis->peer_avatar_url())) : std::string();
}

std::optional<std::string> dm_origin_text(std::string_view chat_id) {
  if (dm_origin_matches(chat_id)) return std::nullopt;
  std::string picture = dm_origin_label(chat_id);
  if (picture.empty()) return std::nullopt;
  return picture;
}

}  // namespace tavik::api
