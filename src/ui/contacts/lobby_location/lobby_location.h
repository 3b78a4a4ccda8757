#pragma once
// The lobby location: the user's coarse position, kept under "app.chat.lobby"
// and synced with the user state. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/contacts/lobby_location/proto/lobby_location.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::lobby_location {

inline constexpr std::string_view kLobbyLocationKey = "app.chat.lobby";

// None when absent or undecodable.
std::optional<store::LobbyLocation> load_lobby_location();

// Replaces the stored location and adds to LOBBY_LOCATION_REVISION.
void save_lobby_location(const store::LobbyLocation& location);

// Added to by every save; a screen that shows the location reads it through
// read_lobby_location_tracked to follow a new one.
inline veltra::GlobalSignal<std::uint64_t> LOBBY_LOCATION_REVISION{[]() -> std::uint64_t { return 0; }};

// load_lobby_location, after reading LOBBY_LOCATION_REVISION.
std::optional<store::LobbyLocation> read_lobby_location_tracked();

// The first position of an account that has none, looked up from the
// network address: the page script asks the configured services
// (ip_geolocation.lobby_urls) in turn and answers once; the answer is saved
// only when no location is stored by then, so one from the device position,
// an earlier run or the server's user state is never replaced. Every failure
// ends the task silently, writing nothing, as does the end of the session
// that started it. One run per start.
veltra::Task<void> lobby_location_task();

// The page script, with the endpoints in front as a JSON-quoted constant.
std::string lobby_location_script(const std::vector<std::string>& endpoints);

// A script asking the five IP-location services: `const hosts = [...]`, then
// the readers of the services' answers (`paths`, `pairOf`), then `body`.
std::string script_with_location_hosts(const std::vector<std::string>& hosts, std::string_view body);

// A page script `body` that reads the constant `endpoints`, set in front of
// it: the URLs, each JSON-quoted.
std::string script_with_endpoints(const std::vector<std::string>& endpoints, std::string_view body);

// The location in the script's answer; none for an empty or unparseable
// text, or one whose lat or lng is not a finite number. A missing label,
// method or place reads as empty, a missing set_at_ms as 0.
std::optional<store::LobbyLocation> parse_lobby_answer(std::string_view text);

}  // namespace tavik::lobby_location
