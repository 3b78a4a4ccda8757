#include "src/ui/contacts/lobby_location/lobby_location.h"

#include <cmath>

#include "client_store/typed_access.h"
#include "config/app_config.h"
#include "src/models/script_literal.h"
#include "src/models/strict_json.h"
#include "src/ui/state/identity/session_scope.h"
#include "veltra/vdom/document.h"

namespace tavik::lobby_location {

extern const std::string_view kLobbyLocationScript;
extern const std::string_view kIpLocationAnswersScript;

namespace {

// `const <name> = ["...", ...];` and a new line. The configured values passed
// the config's check; quoting keeps each a string all the same.
std::string const_string_list(std::string_view name, const std::vector<std::string>& values,
                              std::string_view separator) {
  std::string script = "const " + std::string(name) + " = [";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) script += separator;
    script += models::script_string(values[i]);
  }
  script += "];\n";
  return script;
}

std::string text_member(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> finite_member(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<store::LobbyLocation> load_lobby_location() {
  return app_client_store::get_value<store::LobbyLocation>(kLobbyLocationKey);
}

void save_lobby_location(const store::LobbyLocation& location) {
  app_client_store::set_value(kLobbyLocationKey, location);
  LOBBY_LOCATION_REVISION.update([](std::uint64_t n) { return n + 1; });
}

std::optional<store::LobbyLocation> read_lobby_location_tracked() {
  LOBBY_LOCATION_REVISION.read();
  return load_lobby_location();
}

std::string script_with_endpoints(const std::vector<std::string>& endpoints, std::string_view body) {
  return const_string_list("endpoints", endpoints, ", ") + std::string(body);
}

std::string script_with_location_hosts(const std::vector<std::string>& hosts, std::string_view body) {
  return const_string_list("hosts", hosts, ",") + std::string(kIpLocationAnswersScript) + std::string(body);
}

std::string lobby_location_script(const std::vector<std::string>& endpoints) {
  return script_with_endpoints(endpoints, kLobbyLocationScript);
}

std::optional<store::LobbyLocation> parse_lobby_answer(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& object = *parsed;
  const auto lat = finite_member(object, "lat");
  const auto lng = finite_member(object, "lng");
  if (!lat || !lng) return std::nullopt;
  store::LobbyLocation location;
  location.set_lat(*lat);
  location.set_lng(*lng);
  location.set_label(text_member(object, "label"));
  location.set_method(text_member(object, "method"));
  location.set_place(text_member(object, "place"));
  auto set_at = object.find("set_at_ms");
  if (set_at != object.end() && set_at->is_number_integer())
    location.set_set_at_ms(set_at->get<std::int64_t>());
  return location;
}

veltra::Task<void> lobby_location_task() {
  const identity::SessionScope asked = identity::current_session_scope();
  auto script = veltra::evaluate(lobby_location_script(config::app_config().ip_geolocation.lobby_urls));
  auto value = co_await script->recv();
  if (!identity::session_scope_holds(asked)) co_return;
  if (!value || !value->is_string()) co_return;
  auto location = parse_lobby_answer(value->get_ref<const std::string&>());
  if (!location || load_lobby_location()) co_return;
  save_lobby_location(*location);
}

}  // namespace tavik::lobby_location
