#include "src/ui/chat_local/dm_chat_ids.h"

#include <fmt/format.h>

#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/app/identity/identity.h"

namespace tavik::chat_local {

std::optional<std::string> dm_chat_id_for_peer(std::string_view peer_id) {
  if (!models::is_canonical_account_id(peer_id)) return std::nullopt;
  const auto own = identity::known_account_id();
  if (!own || !models::is_canonical_account_id(*own) || *own == peer_id) return std::nullopt;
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

}  // namespace tavik::chat_local
