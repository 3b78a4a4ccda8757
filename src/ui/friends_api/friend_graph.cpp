/*
 * Reads the friend graph and the friend tags from the chat API and writes one friend's tags. The
 * fetches await an answer, pass request errors on and turn an answer of the wrong shape into
 * MalformedResponse, so a partly read result never reaches the caller. `parse_friend_graph` walks
 * two tables that pair a key with its target list, using `read_texts` for plain lists and
 * `read_entries` for rich ones. The legacy check and the username index work on a finished graph
 * alone, and no state is kept between calls.
 */
#include "src/ui/friends_api/friend_graph.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::friends_api {

namespace {

using nlohmann::json;

// Appends to `out` as it goes, so a failure can leave earlier items behind; callers must drop the
// whole result when this returns false.
bool read_texts(const json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return false;
  for (const json& item : value) {
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

// A missing key leaves `out` unset and succeeds. An explicit null is no string and fails, unlike
// in the friend events, where null counts as absent.
bool read_optional_text(const json& object, const char* key, std::optional<std::string>& out) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

// Every field of an entry is optional, so `{}` reads as an entry with nothing set. A field that is
// present with the wrong type fails the whole list.
bool read_entries(const json& value, std::vector<FriendEntry>& out) {
  if (!value.is_array()) return false;
  for (const json& item : value) {
    if (!item.is_object()) return false;
    FriendEntry entry;
    if (!read_optional_text(item, "tavikaccountid", entry.tavikaccountid) ||
        !read_optional_text(item, "username", entry.username) ||
        !read_optional_text(item, "phone", entry.phone) ||
        !read_optional_text(item, "discovery_source", entry.discovery_source) ||
        !read_optional_text(item, "initiator", entry.initiator)) {
      return false;
    }
    if (auto tags = item.find("tags"); tags != item.end() && !read_texts(*tags, entry.tags)) return false;
    out.push_back(std::move(entry));
  }
  return true;
}

veltra::Task<std::expected<std::string, api::ApiError>> get(std::string path) {
  return api::fetch_body(api::get_call(api::api_url(path)), api::ObserveSend::Yes);
}

std::unexpected<api::ApiError> malformed() {
  return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
}

}  // namespace

std::optional<FriendGraph> parse_friend_graph(std::string_view json_text) {
  // The strict parse refuses duplicate keys, which the plain one would let
  // the last of them win silently.
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_object()) return std::nullopt;
  FriendGraph graph;
  // Each row ties a key to the list it fills. A key without a row is ignored without an error, so
  // a new relation needs one here.
  const std::pair<const char*, std::vector<std::string>*> lists[] = {
      {"sent", &graph.sent},         {"received", &graph.received},     {"accepted", &graph.accepted},
      {"declined", &graph.declined}, {"cancelled", &graph.cancelled},   {"removed", &graph.removed},
      {"blocked", &graph.blocked},   {"blocked_by", &graph.blocked_by},
  };
  // A missing list stays empty, so `{}` reads as an empty graph; a list that is present but null
  // or of another type makes the graph unreadable.
  for (const auto& [key, out] : lists) {
    if (auto found = value->find(key); found != value->end() && !read_texts(*found, *out))
      return std::nullopt;
  }
  // Declined, cancelled and blocked_by have no rich list, which is why this table is shorter.
  const std::pair<const char*, std::vector<FriendEntry>*> rich[] = {
      {"sent_rich", &graph.sent_rich},         {"received_rich", &graph.received_rich},
      {"accepted_rich", &graph.accepted_rich}, {"removed_rich", &graph.removed_rich},
      {"blocked_rich", &graph.blocked_rich},
  };
  for (const auto& [key, out] : rich) {
    if (auto found = value->find(key); found != value->end() && !read_entries(*found, *out))
      return std::nullopt;
  }
  return graph;
}

// Counts only the five relations that exist in both forms. If just `declined`, `cancelled` or
// `blocked_by` is filled, the missing rich entries prove nothing, and the answer is false, as it
// is for an empty graph.
bool is_legacy_friend_graph(const FriendGraph& g) {
  const bool no_rich = g.accepted_rich.empty() && g.sent_rich.empty() && g.received_rich.empty() &&
                       g.removed_rich.empty() && g.blocked_rich.empty();
  const bool some_plain = !g.accepted.empty() || !g.sent.empty() || !g.received.empty() ||
                          !g.removed.empty() || !g.blocked.empty();
  return no_rich && some_plain;
}

std::map<std::string, std::string> friend_username_index(const FriendGraph& g) {
  std::map<std::string, std::string> index;
  // The order of the lists decides who keeps a shared name, since `insert_or_assign` below
  // overwrites: with `Ana` accepted and `ana` blocked, the blocked account's id stays under `ana`.
  // Reordering them changes the result.
  for (const auto* list :
       {&g.accepted_rich, &g.sent_rich, &g.received_rich, &g.removed_rich, &g.blocked_rich}) {
    for (const FriendEntry& entry : *list) {
      if (!entry.tavikaccountid || entry.tavikaccountid->empty() || !entry.username ||
          entry.username->empty()) {
        continue;
      }
      std::string handle = *entry.username;
      for (char& c : handle) {
        // Folds ASCII letters only, whatever the locale; the bytes of other UTF-8 letters stay as
        // they are. A lookup finds a name only if it was folded the same way.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      index.insert_or_assign(std::move(handle), *entry.tavikaccountid);
    }
  }
  return index;
}

veltra::Task<std::expected<FriendGraph, api::ApiError>> fetch_friends() {
  auto body = co_await get("/v1/me/friends");
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto graph = parse_friend_graph(*body);
  if (!graph) co_return malformed();
  co_return std::move(*graph);
}

veltra::Task<std::expected<std::map<std::string, std::vector<std::string>>, api::ApiError>>
fetch_friend_tags() {
  auto value =
      co_await api::fetch_json(api::get_call(api::api_url("/v1/me/friend-tags")), api::ObserveSend::Yes);
  if (!value) co_return std::unexpected(std::move(value.error()));
  if (!value->is_object()) co_return malformed();
  std::map<std::string, std::vector<std::string>> tags;
  for (const auto& [key, list] : value->items()) {
    // `tags[key]` creates the entry before its list is read, so an account with an empty list
    // still appears in the result.
    if (!read_texts(list, tags[key])) co_return malformed();
  }
  co_return tags;
}

veltra::Task<std::expected<void, api::ApiError>> put_friend_tags(std::string account_key,
                                                                 std::vector<std::string> tags) {
  // The key goes into the path unchanged, as the service expects, so a key
  // that would change the request target is not sent at all.
  const bool unsafe = account_key.empty() || std::ranges::any_of(account_key, [](unsigned char c) {
                        // `/`, `?` and `#` would end the path segment and `%` would start an
                        // escape. Refusing every `.` rules out `..`, at the price of keys such as
                        // `a.b`. The parameter is an unsigned char because bytes from 0x80 up
                        // could be negative as plain char and so match `<= 0x20`.
                        return c <= 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' ||
                               c == '%' || c == '.';
                      });
  if (unsafe) co_return std::unexpected(api::refused_path_error());
  // The braces make an object with one key, such as `{"tags":["work","close"]}`. An empty vector
  // is sent too, as an empty array.
  co_return co_await api::post_json("/v1/me/friend-tags/" + account_key, json{{"tags", std::move(tags)}});
}

}  // namespace tavik::friends_api
