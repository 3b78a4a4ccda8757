/*
 * Works out which account is at the other end of a direct message. An explicit peer id is tried
 * first; otherwise the chat id is split into two account ids, and the own id decides which half is
 * the peer's.
 */
#include "src/ui/state/dm_peer_channel/dm_peer_channel.h"

#include <array>
#include <string>

#include "src/models/account_number.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::dm_peer {

namespace {

std::optional<std::int64_t> canonical_number(std::string_view id) {
  if (!models::is_canonical_account_id(id)) return std::nullopt;
  return models::account_number_from_key(id);
}

}  // namespace

std::optional<std::int64_t> resolve_dm_peer_channel(std::string_view chat_id,
                                                    std::optional<std::string_view> peer_text) {
  if (peer_text) {
    if (auto n = canonical_number(*peer_text)) return n;
  }
  std::string_view pair;
  for (std::string_view prefix : std::array<std::string_view, 2>{"app-dm:", "app-id-dm:"}) {
    if (chat_id.starts_with(prefix)) pair = chat_id.substr(prefix.size());
  }
  // Without either prefix the pair is still empty, so no dash is found and the result is none.
  const std::size_t dash = pair.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view a = pair.substr(0, dash);
  const std::string_view b = pair.substr(dash + 1);
  const auto na = canonical_number(a);
  const auto nb = canonical_number(b);
  // Self notes name the own account twice: there is no peer.
  if (!na || !nb || *na == *nb) return std::nullopt;
  const auto own = identity::known_account_id();
  if (own && *own == a) return nb;
  if (own && *own == b) return na;
  return std::nullopt;
}

std::string dm_peer_channel_text(std::string_view peer) {
  // The text serves as both arguments: "tavikaccountid9" succeeds as a peer id, while a chat id
  // fails that check and is split instead.
  const auto number = resolve_dm_peer_channel(peer, peer);
  return number ? std::to_string(*number) : std::string();
}

}  // namespace tavik::dm_peer
