/*
 * Works out the peer and the room of a provisional direct chat id and keeps the stored route
 * records. An id is split into two account ids, the own account picks out the peer, and recorded
 * hints and the friend graph's handles add to that. The room id follows from the provisional id
 * itself, and a stored route counts only when it names that same room.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/models/ascii_case.h"
#include "src/ui/state/identity/identity.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/local_store/me_cache.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

// Both views point into the chat id that was split, so they are valid only as long as its text.
struct IdPair {
  std::string_view first;
  std::string_view second;
};

// "app-id-dm:" + two account ids joined by "-", in any order.
std::optional<IdPair> provisional_ids(std::string_view chat_id) {
  if (!chat_id.starts_with(chat_local::kPeerDmChatIdPrefix)) return std::nullopt;
  std::string_view rest = chat_id.substr(chat_local::kPeerDmChatIdPrefix.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  IdPair ids{rest.substr(0, dash), rest.substr(dash + 1)};
  // The split is at the first dash, so any further dash ends up in the second half and has to pass
  // this check.
  if (!models::is_canonical_account_id(ids.first) || !models::is_canonical_account_id(ids.second)) {
    return std::nullopt;
  }
  return ids;
}

bool is_well_formed_provisional_id(std::string_view chat_id) {
  auto ids = provisional_ids(chat_id);
  // The order is that of text, not of numbers: "tavikaccountid100" comes before "tavikaccountid20"
  // because '1' is less than '2'. The strict comparison also refuses a pair of equal ids.
  return ids && ids->first < ids->second;
}

veltra::GlobalState<std::map<std::string, std::string>> FRIEND_HANDLES;
std::map<std::string, std::string>& friend_handles() { return *FRIEND_HANDLES; }

bool is_phone_method(std::string_view method) {
  return models::ascii_lower(method).find("phone") != std::string::npos;
}

}  // namespace

// Accepts the two ids in either order, but gives nothing when they are equal, when the own account
// is not known yet, or when it is neither of the two.
std::optional<DmPeerHint> dm_peer_hint_for(std::string_view chat_id) {
  auto ids = provisional_ids(chat_id);
  if (!ids || ids->first == ids->second) return std::nullopt;
  const auto own = identity::known_account_id();
  if (!own) return std::nullopt;
  std::string_view peer;
  if (ids->first == *own) {
    peer = ids->second;
  } else if (ids->second == *own) {
    peer = ids->first;
  } else {
    return std::nullopt;
  }
  DmPeerHint hint;
  hint.peer_account_id = std::string(peer);
  if (auto recorded = recorded_dm_hint(chat_id)) {
    // An empty recorded method leaves the default "username" in place.
    if (!recorded->method.empty()) hint.method_text = recorded->method;
    hint.second_hint_text = recorded->second;
    hint.third_hint_text = recorded->third;
  }
  return hint;
}

std::optional<DmPeerHint> lookup_dm_route(std::string_view chat_id) {
  auto hint = dm_peer_hint_for(chat_id);
  if (hint && hint->peer_account_id && !hint->peer_handle) {
    // The map leads from handle to account, so finding a handle means a scan; if several handles
    // name the account, the first in key order is taken.
    for (const auto& [handle, account] : friend_handles()) {
      if (account == *hint->peer_account_id) {
        hint->peer_handle = handle;
        break;
      }
    }
  }
  return hint;
}

void set_friend_graph_handles(std::map<std::string, std::string> handles) {
  // Replaces the whole map, so handles missing from the new one are forgotten.
  friend_handles() = std::move(handles);
}

std::optional<std::string> friend_graph_account_for_handle(std::string_view handle) {
  auto it = friend_handles().find(std::string(handle));
  if (it == friend_handles().end()) return std::nullopt;
  return it->second;
}

bool is_resolvable_provisional_dm_id(std::string_view chat_id) {
  if (dm_peer_hint_for(chat_id)) return true;
  // Until the own account is known no peer can be told apart, so the form of the id alone decides.
  // Once it is known, a pair without it is refused.
  return is_well_formed_provisional_id(chat_id) && !identity::known_account_id();
}

std::optional<std::string> canonical_dm_chat_id(std::string_view provisional_chat_id) {
  // A hint exists only for an id with the provisional prefix, which is what makes cutting that
  // prefix off below valid. The two ids keep the order they came in.
  if (!dm_peer_hint_for(provisional_chat_id)) return std::nullopt;
  return std::string(models::kDmChatIdPrefix)
      .append(provisional_chat_id.substr(chat_local::kPeerDmChatIdPrefix.size()));
}

std::optional<std::string> cached_dm_route(std::string_view provisional_chat_id,
                                           std::string_view room_chat_id) {
  auto route = load_dm_route(provisional_chat_id);
  // A route saved without a room, or for a different room than the expected one, counts as not
  // cached.
  if (!route || route->room_id().empty() || route->room_id() != room_chat_id) return std::nullopt;
  return route->room_id();
}

std::optional<std::string> resolve_channel_id_for_chat(std::string_view chat_id) {
  auto room = canonical_dm_chat_id(chat_id);
  if (!room) return std::nullopt;
  return cached_dm_route(chat_id, *room);
}

std::optional<DmRouteRecord> load_dm_route(std::string_view chat_id) {
  // Other kinds of chat id return here without a store lookup.
  if (!models::is_dm_chat_id(chat_id) && !is_resolvable_provisional_dm_id(chat_id)) return std::nullopt;
  return app_client_store::get_value<DmRouteRecord>(std::string(kDmRoutePrefix).append(chat_id));
}

void save_dm_route(std::string_view chat_id, const DmRouteRecord& record) {
  app_client_store::set_value(std::string(kDmRoutePrefix).append(chat_id), record);
}

DmRouteRecord merge_dm_route(const std::optional<DmRouteRecord>& existing, std::string_view handle,
                             std::string_view method, std::string_view display_name,
                             std::string_view room_id) {
  DmRouteRecord merged;
  // A phone route with a usable handle is not replaced by one of another kind. With "phone" and
  // "+15550002" stored, a merge of "username" and "ana" keeps the stored pair but still takes the
  // new name and room. A new phone method does replace it.
  const bool keep_phone_route = existing && is_phone_method(existing->method()) && !is_phone_method(method) &&
                                !models::trim_white_space(existing->handle()).empty();
  if (keep_phone_route) {
    merged.set_handle(existing->handle());
    merged.set_method(existing->method());
  } else {
    merged.set_handle(std::string(handle));
    merged.set_method(std::string(method));
  }
  // A blank new name does not erase the one already stored.
  if (!models::trim_white_space(display_name).empty()) {
    merged.set_display_name(std::string(display_name));
  } else if (existing) {
    merged.set_display_name(existing->display_name());
  }
  // The room is always the caller's, even when empty; the existing one is not carried over.
  merged.set_room_id(std::string(room_id));
  return merged;
}

}  // namespace tavik::api
