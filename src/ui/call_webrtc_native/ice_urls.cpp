#include "src/ui/call_webrtc_native/ice_urls.h"

#include <glib.h>

#include <nlohmann/json.hpp>

#include "veltra/gobject_ptr.h"

namespace tavik::call_webrtc_native {

namespace {

std::string escaped(const std::string& text) {
  return veltra::take_string(g_uri_escape_string(text.c_str(), nullptr, FALSE));
}

// "host", "host:port" or "[v6]:port" with the default port added; empty when
// the text holds anything else.
std::string host_and_port(std::string_view text) {
  if (text.empty()) return {};
  for (const char c : text)
    if (c == '/' || c == '@' || c == ' ' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x21)
      return {};
  const bool v6 = text.front() == '[';
  const auto colon = text.rfind(':');
  const bool has_port = v6 ? (text.find("]:") != std::string_view::npos) : colon != std::string_view::npos;
  return has_port ? std::string(text) : std::string(text) + ":3478";
}

}  // namespace

NativeIceServers native_ice_servers(std::string_view servers_json) {
  NativeIceServers out;
  const auto servers = nlohmann::json::parse(servers_json, nullptr, false);
  if (!servers.is_array()) return out;
  for (const auto& server : servers) {
    if (!server.is_object() || !server.contains("urls")) continue;
    auto urls = server["urls"];
    if (urls.is_string()) urls = nlohmann::json::array({urls});
    if (!urls.is_array()) continue;
    const auto text_field = [&](const char* name) {
      const auto it = server.find(name);
      return it != server.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>())
                                                   : std::nullopt;
    };
    const auto username = text_field("username");
    const auto credential = text_field("credential");
    for (const auto& url_value : urls) {
      if (!url_value.is_string()) continue;
      const std::string url = url_value.get<std::string>();
      const auto colon = url.find(':');
      const std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
      std::string_view rest =
          colon == std::string::npos ? std::string_view() : std::string_view(url).substr(colon + 1);
      bool udp_only = true;
      if (const auto query = rest.find('?'); query != std::string_view::npos) {
        const auto params = rest.substr(query + 1);
        udp_only = params.empty() || params == "transport=udp";
        rest = rest.substr(0, query);
      }
      const std::string address = host_and_port(rest);
      if (scheme == "stun" && !address.empty() && !out.stun) {
        out.stun = "stun://" + address;
      } else if ((scheme == "turn" || scheme == "turns") && !address.empty() && username && credential) {
        std::string turn = scheme + "://" + escaped(*username) + ":" + escaped(*credential) + "@" + address;
        if (!udp_only) turn += "?transport=tcp";
        out.turn.push_back(std::move(turn));
      } else {
        out.skipped.push_back(url);
      }
    }
  }
  return out;
}

}  // namespace tavik::call_webrtc_native
