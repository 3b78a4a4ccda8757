/*
 * Turns the call service's bodies into typed records or into error text for the user. Success
 * bodies go through a strict parse and then field readers, each of which hands the first failure
 * up unchanged. Refusal bodies go through a bounded parse instead, where failure is no error: the
 * caller falls back to showing the raw body. The functions keep no state, so they can be called in
 * any order.
 */
#include "src/ui/calls_api/call_answers.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"

namespace tavik::calls_api {

namespace {

using nlohmann::json;

// A null member counts as present, so it fails with "is not a string" rather than "missing field".
std::expected<std::string, std::string> required_text(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::unexpected(fmt::format("missing field `{}`", key));
  if (!found->is_string()) return std::unexpected(fmt::format("field `{}` is not a string", key));
  return found->get<std::string>();
}

// The result has two layers: the outer error means a wrong type, the inner nullopt means absent or
// null. So `"username": null` reads as none, while `"username": 5` fails the whole answer.
std::expected<std::optional<std::string>, std::string> optional_text(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) return std::unexpected(fmt::format("field `{}` is not a string", key));
  return found->get<std::string>();
}

// An empty `urls` list is accepted; one entry in it that is no string fails the server.
std::expected<IceServer, std::string> ice_server_of(const json& value) {
  if (!value.is_object()) return std::unexpected("an ICE server is not an object");
  const auto urls = value.find("urls");
  if (urls == value.end()) return std::unexpected("missing field `urls`");
  if (!urls->is_array()) return std::unexpected("field `urls` is not a list");
  IceServer server;
  for (const auto& url : *urls) {
    if (!url.is_string()) return std::unexpected("an ICE server url is not a string");
    server.urls.push_back(url.get<std::string>());
  }
  auto username = optional_text(value, "username");
  if (!username) return std::unexpected(std::move(username.error()));
  auto credential = optional_text(value, "credential");
  if (!credential) return std::unexpected(std::move(credential.error()));
  server.username = std::move(*username);
  server.credential = std::move(*credential);
  return server;
}

// One bad entry fails the whole list instead of being skipped, while an empty list is a valid
// answer.
std::expected<std::vector<IceServer>, std::string> ice_servers_of(const json& object) {
  const auto found = object.find("ice_servers");
  if (found == object.end()) return std::unexpected("missing field `ice_servers`");
  if (!found->is_array()) return std::unexpected("field `ice_servers` is not a list");
  std::vector<IceServer> servers;
  for (const auto& entry : *found) {
    auto server = ice_server_of(entry);
    if (!server) return std::unexpected(std::move(server.error()));
    servers.push_back(std::move(*server));
  }
  return servers;
}

// `[]` is valid JSON but is turned away here, so the field readers can count on an object.
std::expected<json, std::string> object_of(std::string_view body) {
  auto value = models::parse_json_strict(body);
  if (!value) return std::unexpected(std::move(value.error()));
  if (!value->is_object()) return std::unexpected("the answer is not an object");
  return std::move(*value);
}

std::optional<std::uint32_t> decimal(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit without reporting it, so the end has
  // to be compared too: "3x" stops after the 3 and gives none. A number above 4294967295 comes
  // back as an error and gives none as well.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The refusal's "error" word, with the object it came in.
std::optional<std::pair<std::string, json>> refusal_of(std::string_view body) {
  auto value = models::parse_json_bounded(body);
  if (!value || !value->is_object()) return std::nullopt;
  const auto error = value->find("error");
  if (error == value->end() || !error->is_string()) return std::nullopt;
  // The word is copied out while `error` still points into the object. std::move only casts, and
  // the object itself moves inside the pair's constructor, after both arguments are evaluated.
  return std::pair(error->get<std::string>(), std::move(*value));
}

std::string ended_text_for(const json& refusal) {
  const auto reason = refusal.find("reason");
  // A reason that is absent or no string matches none of the words below and gets the general
  // sentence, as an unknown word does.
  const std::string word = reason != refusal.end() && reason->is_string() ? reason->get<std::string>() : "";
  if (word == "expired")
    return "This call has ended \u2014 it reached the 2-hour limit. Start a new call to keep talking.";
  if (word == "all_left") return "This call has already ended \u2014 everyone left.";
  if (word == "unjoined") return "This call has already ended \u2014 no one joined in time.";
  if (word == "no_answer") return "This call has already ended \u2014 no one answered.";
  return "This call has already ended.";
}

std::string ban_text_for(const json& refusal, std::string_view own_account_id) {
  const auto banned = refusal.find("is_banned");
  const auto expires = refusal.find("expires_at_ms");
  const auto permanent = refusal.find("permanent");
  // The defaults lean towards a ban without an end date: `is_banned` counts as true unless it is a
  // real boolean false, the expiry is used only when it is an integer, and `permanent` needs an
  // explicit true. For example `{"permanent":true}` passes true, none, true, and
  // `{"is_banned":false}` passes false, none, false.
  return moderation_until::ban_notice_text(
      banned == refusal.end() || !banned->is_boolean() || banned->get<bool>(),
      expires != refusal.end() && expires->is_number_integer() ? std::optional(expires->get<std::int64_t>())
                                                               : std::nullopt,
      permanent != refusal.end() && permanent->is_boolean() && permanent->get<bool>(), own_account_id);
}

}  // namespace

std::expected<StartCallResp, std::string> parse_start_answer(std::string_view body) {
  auto object = object_of(body);
  if (!object) return std::unexpected(std::move(object.error()));
  auto mode = required_text(*object, "mode");
  if (!mode) return std::unexpected(std::move(mode.error()));
  auto call_id = required_text(*object, "call_id");
  if (!call_id) return std::unexpected(std::move(call_id.error()));
  auto servers = ice_servers_of(*object);
  if (!servers) return std::unexpected(std::move(servers.error()));
  // The mode's word is judged only after the shared fields are read, so an unknown mode without a
  // `call_id` is reported as the missing `call_id`.
  if (*mode == "p2p") return P2pStart{std::move(*call_id), std::move(*servers)};
  if (*mode != "sfu") return std::unexpected(fmt::format("unknown variant `{}`", *mode));
  // Asked for only on the relay path, so a p2p answer without a room still reads.
  auto room = required_text(*object, "sfu_session");
  if (!room) return std::unexpected(std::move(room.error()));
  return SfuStart{std::move(*call_id), std::move(*servers), std::move(*room)};
}

std::expected<RoomResp, std::string> parse_room_answer(std::string_view body) {
  auto object = object_of(body);
  if (!object) return std::unexpected(std::move(object.error()));
  auto call_id = required_text(*object, "call_id");
  if (!call_id) return std::unexpected(std::move(call_id.error()));
  // The room is read before the servers, so an answer lacking both reports `sfu_room`.
  auto room = required_text(*object, "sfu_room");
  if (!room) return std::unexpected(std::move(room.error()));
  auto servers = ice_servers_of(*object);
  if (!servers) return std::unexpected(std::move(servers.error()));
  return RoomResp{std::move(*call_id), std::move(*room), std::move(*servers)};
}

calls::RoomFull parse_room_full(std::string_view body) {
  const auto open = body.find('(');
  if (open == std::string_view::npos) return {};
  const auto close = body.find(')', open + 1);
  if (close == std::string_view::npos) return {};
  // For "room full (3/8)" the brackets sit at 10 and 14, so this takes 3 characters from 11,
  // "3/8", which the slash at 1 splits into 3 and 8.
  const std::string_view inside = body.substr(open + 1, close - open - 1);
  const auto slash = inside.find('/');
  if (slash == std::string_view::npos) return {};
  const auto count = decimal(inside.substr(0, slash));
  const auto cap = decimal(inside.substr(slash + 1));
  // One bad half discards both: "(3/)" gives the default pair, not 3 with a default cap.
  if (!count || !cap) return {};
  return {*count, *cap};
}

// Looks at the body alone, so the caller must first make sure that the status is a refusal.
std::optional<std::string> call_ended_text(std::string_view body) {
  const auto refusal = refusal_of(body);
  if (!refusal || refusal->first != "call_ended") return std::nullopt;
  return ended_text_for(refusal->second);
}

std::string refusal_text(CallRequest request, std::uint16_t status, std::string_view body,
                         std::string_view own_account_id) {
  if (const auto refusal = refusal_of(body)) {
    const auto& [error, object] = *refusal;
    if (error == "moderated") return ban_text_for(object, own_account_id);
    if (error == "group_locked" && request != CallRequest::Fallback) return "This group has been locked.";
    if (error == "call_ended" && request != CallRequest::Start) return ended_text_for(object);
  }
  // Known words that do not apply to the request land here too: a start refused with `call_ended`
  // shows the status and the whole body.
  return fmt::format("gateway {}: {}", status, body);
}

}  // namespace tavik::calls_api
