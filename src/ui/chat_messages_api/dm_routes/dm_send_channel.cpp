/*
 * Answers from the stored route when there is one, otherwise hands the chat's peer hint to
 * resolve_dm_room, and turns that call's typed errors into display text.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_send_channel.h"

#include <optional>
#include <utility>

#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::api {

veltra::Task<std::expected<std::string, std::string>> resolve_dm_send_channel(std::string chat_id) {
  if (std::optional<std::string> room = resolve_channel_id_for_chat(chat_id)) co_return std::move(*room);
  std::optional<DmPeerHint> hint = lookup_dm_route(chat_id);
  if (!hint) {
    // A well-formed id is accepted before the own id is known; it names no
    // peer until then.
    const auto kind = identity::known_account_id() ? ResolveDmError::Kind::UnresolvableHint
                                                   : ResolveDmError::Kind::OwnIdNotLoaded;
    co_return std::unexpected(ResolveDmError::of(kind).display_text());
  }
  // resolve_dm_room applies its own cooldown and its wait for a running lookup, so a second send
  // within 10 s of a failed request gets the cooldown text without a request.
  auto room = co_await resolve_dm_room(std::move(*hint));
  if (!room) co_return std::unexpected(room.error().display_text());
  co_return std::move(*room);
}

}  // namespace tavik::api
