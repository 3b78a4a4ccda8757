#pragma once
// ICE server URLs as the call service gives them ("stun:host:port",
// "turn:host:port?transport=udp" with a username and credential) in the
// forms the native ICE agent takes ("stun://host:port",
// "turn://user:pass@host:port").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::call_webrtc_native {

struct NativeIceServers {
  std::optional<std::string> stun;  // the agent takes one STUN server
  std::vector<std::string> turn;
  std::vector<std::string> skipped;  // the URLs it cannot take, for the log
  bool operator==(const NativeIceServers&) const = default;
};

// Reads the JSON list of servers ({"urls": [...], "username", "credential"});
// anything that is not such a list gives no servers.
NativeIceServers native_ice_servers(std::string_view servers_json);

}  // namespace tavik::call_webrtc_native
