/*
 * Holds, in memory only, the hints recorded for each direct chat, so that a later room resolution
 * can pick them up by chat id.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"

#include <map>
#include <utility>

#include "src/models/white_space.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

// Above this count the entries with the smallest chat ids are dropped first, whatever their age.
constexpr std::size_t kMaxHints = 4096;

// The transparent comparison lets a string_view be looked up without building a string.
veltra::GlobalState<std::map<std::string, RecordedDmHint, std::less<>>> DM_PEER_HINTS;
std::map<std::string, RecordedDmHint, std::less<>>& hints() { return *DM_PEER_HINTS; }

}  // namespace

void remember_dm_peer_hint(std::string_view chat_id, std::string_view method, std::string_view second,
                           std::string_view third) {
  RecordedDmHint hint{models::trimmed(method), models::trimmed(second), models::trimmed(third)};
  const std::string chat = models::trimmed(chat_id);
  if (chat.empty() || (hint.method.empty() && hint.second.empty() && hint.third.empty())) return;
  hints().insert_or_assign(chat, std::move(hint));
  while (hints().size() > kMaxHints) hints().erase(hints().begin());
}

std::optional<RecordedDmHint> recorded_dm_hint(std::string_view chat_id) {
  // The keys were trimmed when recorded, so the id must come without surrounding white space.
  auto it = hints().find(chat_id);
  if (it == hints().end()) return std::nullopt;
  return it->second;
}

DmPeerHint new_dm_peer_hint(std::optional<std::string> peer) {
  DmPeerHint hint;
  hint.peer_account_id = std::move(peer);
  return hint;
}

}  // namespace tavik::api
