/*
 * Builds and takes apart chat ids that contain the user's own account id. Building one for a peer
 * also works from a cached account record, while the notes id and the search for the peer need a
 * session. Each call asks for the own id anew.
 */
#include "src/ui/chat_local/dm_chat_ids.h"

#include <fmt/format.h>

#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::chat_local {

std::optional<std::string> dm_chat_id_for_peer(std::string_view peer_id) {
  if (!models::is_canonical_account_id(peer_id)) return std::nullopt;
  const auto own = identity::known_account_id();
  if (!own || !models::is_canonical_account_id(*own) || *own == peer_id) return std::nullopt;
  // The fixed order gives both accounts the same id, whichever of them builds it.
  const std::string_view a = std::min(std::string_view(*own), peer_id);
  const std::string_view b = std::max(std::string_view(*own), peer_id);
  return fmt::format("{}{}-{}", kPeerDmChatIdPrefix, a, b);
}

std::optional<std::string> self_notes_chat_id() {
  const auto own = identity::signed_in_account_id();
  if (!own) return std::nullopt;
  const std::string_view id = models::trim_white_space(*own);
  if (id.empty()) return std::nullopt;
  return fmt::format("{}{}-{}", models::kDmChatIdPrefix, id, id);
}

std::optional<std::string> dm_peer_id(std::string_view chat_key) {
  std::string_view ids;
  if (chat_key.starts_with(models::kDmChatIdPrefix)) {
    ids = chat_key.substr(models::kDmChatIdPrefix.size());
  } else if (chat_key.starts_with(kPeerDmChatIdPrefix)) {
    ids = chat_key.substr(kPeerDmChatIdPrefix.size());
  } else {
    return std::nullopt;
  }
  const auto dash = ids.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view a = ids.substr(0, dash);
  const std::string_view b = ids.substr(dash + 1);
  // A second dash is refused, as "x-y-z" would not say where one id ends.
  if (a.empty() || b.empty() || b.find('-') != std::string_view::npos) return std::nullopt;
  // Signed out, this is empty and equals neither side, since empty sides were refused above.
  const std::string own = identity::signed_in_account_id().value_or(std::string());
  if (a == own) return std::string(b);
  if (b == own) return std::string(a);
  return std::nullopt;
}

}  // namespace tavik::chat_local
