/*
 * Moves an open direct message from the id it was opened under to its room id. The room is looked
 * up locally first and asked for through a route only if that fails, then stored lists and view
 * state are switched over together.
 */
#include "src/ui/chat_view/mod/chat_side_tasks.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/chat_view/history_sync/rekeyed_list.h"

namespace tavik::chat_view {

namespace {

bool still_keyed_to(const ChatViewState& state, const std::string& chat_id) {
  return state.chat_key.alive() && state.chat_key.peek() == chat_id;
}

}  // namespace

// The state and the id are taken by value so that the coroutine keeps its own copies across the
// wait.
veltra::Task<void> resolve_open_dm_room(ChatViewState state, std::string chat_id) {
  std::optional<std::string> room = api::resolve_channel_id_for_chat(chat_id);
  if (!room || room->empty() || *room == chat_id) {
    const auto route = api::lookup_dm_route(chat_id);
    if (!route) co_return;
    room = co_await api::resolve_dm_room_task(*route);
    if (!room || room->empty() || *room == chat_id) co_return;
  }
  // During the wait the view may have closed or moved to another chat, so this must stay after the
  // last co_await and before the first write.
  if (!still_keyed_to(state, chat_id)) co_return;

  auto merged = history_sync::merge_rekeyed_lists(
      chat_local::load_cached_chat_messages(*room).value_or(std::vector<wire::ChatMessage>{}),
      chat_local::load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{}));
  // The merged list is stored under the room before the old chat's data is dropped, so the
  // messages are never without a stored copy.
  chat_local::save_chat_messages_local(*room, merged.messages);
  chat_local::forget_chat_local(chat_id);
  // The counter never moves back: with 5 in the view and 3 from the merge it stays at 5, so local
  // ids already handed out are not reused.
  state.next_local_id.set(std::max(state.next_local_id.peek(), merged.next_local_id));
  state.chat_key.set(*room);
  state.messages.set(ChatMessageList{std::move(merged.messages)});
}

}  // namespace tavik::chat_view
