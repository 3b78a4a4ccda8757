/*
 * Moves a direct message opened under a provisional id over to its room. The room comes from a
 * direct lookup or, failing that, from an awaited request along the chat's route. Stores and
 * signals change only once a usable room is known, and the room's list is saved before the old
 * chat's data is forgotten.
 */
#include "src/ui/chat_view/conversation/open_dm_room.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/chat_view/history_sync/rekeyed_list.h"

namespace tavik::conversation {

namespace {

bool still_keyed_to(const Conversation& c, const std::string& chat_id) {
  return c.chat_key.alive() && c.chat_key.peek() == chat_id;
}

}  // namespace

veltra::Task<void> resolve_open_dm_room(Conversation c, std::string chat_id) {
  std::optional<std::string> room = api::resolve_channel_id_for_chat(chat_id);
  if (!room || room->empty() || *room == chat_id) {
    const auto route = api::lookup_dm_route(chat_id);
    if (!route) co_return;
    room = co_await api::resolve_dm_room_task(*route);
    if (!room || room->empty() || *room == chat_id) co_return;
  }
  // The await may have outlived the view or a chat switch. Nothing suspends below this check, so
  // the key cannot change halfway through the move.
  if (!still_keyed_to(c, chat_id)) co_return;

  auto merged = history_sync::merge_rekeyed_lists(
      chat_local::load_cached_chat_messages(*room).value_or(std::vector<wire::ChatMessage>{}),
      chat_local::load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{}));
  chat_local::save_chat_messages_local(*room, merged.messages);
  chat_local::forget_chat_local(chat_id);
  // Takes the higher of the two, so an id the view has already handed out is not given again.
  c.next_local_id.set(std::max(c.next_local_id.peek(), merged.next_local_id));
  c.chat_key.set(*room);
  c.messages.set(ChatMessageList{std::move(merged.messages)});
}

}  // namespace tavik::conversation
