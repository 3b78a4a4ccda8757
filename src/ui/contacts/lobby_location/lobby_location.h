#pragma once
// The lobby location: the user's coarse position, kept under "app.chat.lobby"
// and synced with the user state. Main thread only.

#include <optional>
#include <string_view>

#include "src/ui/contacts/lobby_location/proto/lobby_location.pb.h"
#include "veltra/task.h"

namespace tavik::lobby_location {

inline constexpr std::string_view kLobbyLocationKey = "app.chat.lobby";

// None when absent or undecodable.
std::optional<store::LobbyLocation> load_lobby_location();

// Replaces the stored location.
void save_lobby_location(const store::LobbyLocation& location);

// The first position of an account that has none, looked up from the
// network address. No lookup service is configured on this platform, so the
// task ends at once and stores nothing; a stored location is never replaced
// by it in any case.
veltra::Task<void> lobby_location_task();

}  // namespace tavik::lobby_location
