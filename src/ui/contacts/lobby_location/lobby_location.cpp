#include "src/ui/contacts/lobby_location/lobby_location.h"

#include "client_store/typed_access.h"

namespace tavik::lobby_location {

std::optional<store::LobbyLocation> load_lobby_location() {
  return app_client_store::get_value<store::LobbyLocation>(kLobbyLocationKey);
}

void save_lobby_location(const store::LobbyLocation& location) {
  app_client_store::set_value(kLobbyLocationKey, location);
}

veltra::Task<void> lobby_location_task() { co_return; }

}  // namespace tavik::lobby_location
