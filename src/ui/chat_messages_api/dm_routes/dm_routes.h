#pragma once
// Direct-message chat ids and their stored routes. A DM starts under the
// provisional id "app-id-dm:" + the two account ids in ascending order joined
// by "-"; once the service confirms the room it is "app-dm:" + the same ids.
// The route stored under the provisional id names that room, so callers map
// a chat to its room without asking again. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/dm_routes/proto/dm_records.pb.h"

namespace tavik::api {

inline constexpr std::string_view kDmRoutePrefix = "app.chat.dm_route.";

// The hint of a provisional id that names the own account (own id from the
// session, else the cached account record) and another account; the hint
// texts are the ones recorded for the chat.
std::optional<DmPeerHint> dm_peer_hint_for(std::string_view chat_id);

// dm_peer_hint_for, with the peer's friend-graph handle when known.
std::optional<DmPeerHint> lookup_dm_route(std::string_view chat_id);

// True when dm_peer_hint_for answers, or when the id is well formed while
// the own account id is not known yet.
bool is_resolvable_provisional_dm_id(std::string_view chat_id);

// "app-dm:" + the ids of a provisional id that dm_peer_hint_for answers for.
std::optional<std::string> canonical_dm_chat_id(std::string_view provisional_chat_id);

// The room, when the provisional id's stored route names that room.
std::optional<std::string> cached_dm_route(std::string_view provisional_chat_id,
                                           std::string_view room_chat_id);

// cached_dm_route(chat, canonical_dm_chat_id(chat)).
std::optional<std::string> resolve_channel_id_for_chat(std::string_view chat_id);

// Reads only for a confirmed DM chat id or a resolvable provisional one.
std::optional<DmRouteRecord> load_dm_route(std::string_view chat_id);
void save_dm_route(std::string_view chat_id, const DmRouteRecord& record);

// A route found by phone keeps its handle and method against a later
// non-phone method; a blank display name keeps the stored one; the room id
// is always the new one.
DmRouteRecord merge_dm_route(const std::optional<DmRouteRecord>& existing, std::string_view handle,
                             std::string_view method, std::string_view display_name,
                             std::string_view room_id);

// The peer's friend-graph handles (lower-case handle -> account id), filled
// by the friend-graph sync.
void set_friend_graph_handles(std::map<std::string, std::string> handles);
// The account id of a lower-case handle in that map.
std::optional<std::string> friend_graph_account_for_handle(std::string_view handle);

}  // namespace tavik::api
