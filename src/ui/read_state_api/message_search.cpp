/*
 * Sends a message search to the server and turns the answer into a page of hits. search_messages
 * checks the query and cursor before anything is sent, then parse_search_page reads the body, and
 * the page is filtered afterwards. There are two levels of strictness: a hit with a missing or
 * mistyped field spoils the whole page, while a well-formed hit with unacceptable values is only
 * dropped. The communities of the remaining hits are remembered before the page is returned.
 */
#include "src/ui/read_state_api/message_search.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/account_number.h"
#include "src/models/strict_json.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/groups_api/searched_communities.h"

namespace tavik::api {

namespace {

// Both limits are inclusive and count characters of the trimmed query, not bytes.
constexpr std::size_t kMinQueryChars = 3;
constexpr std::size_t kMaxQueryChars = 100;
constexpr std::size_t kCursorParts = 5;
constexpr std::size_t kCursorPartDigits = 16;

using nlohmann::json;

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Characters of valid UTF-8; none for invalid bytes.
std::optional<std::size_t> char_count(std::string_view text) {
  // Steps by the length of each decoded character, so a two-byte "é" counts as one.
  std::size_t count = 0;
  while (!text.empty()) {
    const auto c = models::decode_first_char(text);
    if (!c) return std::nullopt;
    text.remove_prefix(c->length);
    ++count;
  }
  return count;
}

// Leaves out untouched on failure; the same holds for read_int.
bool read_text(const json& object, const char* key, std::string& out) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

bool read_int(const json& object, const char* key, std::int64_t& out) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return false;
  // Values above INT64_MAX are refused here, as the conversion below would wrap them to negative
  // numbers.
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > INT64_MAX) return false;
  out = found->get<std::int64_t>();
  return true;
}

std::optional<GlobalMessageSearchHit> read_hit(const json& object) {
  if (!object.is_object()) return std::nullopt;
  GlobalMessageSearchHit hit;
  // An absent or null group_id is still a well-formed hit; is_acceptable drops it later. A value
  // of another type makes the hit malformed.
  if (auto group = object.find("group_id"); group != object.end() && !group->is_null()) {
    if (!group->is_string()) return std::nullopt;
    hit.group_id = group->get<std::string>();
  }
  // Stops at the first field that fails, and the partly filled hit is then discarded.
  const bool complete =
      read_text(object, "group_name", hit.group_name) &&
      read_int(object, "searchability_revision", hit.searchability_revision) &&
      read_text(object, "channel_id", hit.channel_id) &&
      read_text(object, "channel_name", hit.channel_name) && read_int(object, "message_id", hit.message_id) &&
      read_text(object, "author_tavikaccountid", hit.author_tavikaccountid) &&
      read_text(object, "author_username", hit.author_username) &&
      read_text(object, "author_display_name", hit.author_display_name) &&
      read_text(object, "author_avatar_url", hit.author_avatar_url) && read_text(object, "body", hit.body) &&
      read_text(object, "kind", hit.kind) && read_int(object, "ts_ms", hit.ts_ms);
  if (!complete) return std::nullopt;
  return hit;
}

// Judges values where read_hit judged types. The test of hit.group_id has to stand before the
// parts that dereference it, and an id with outer white space is refused rather than trimmed.
bool is_acceptable(const GlobalMessageSearchHit& hit) {
  return models::is_canonical_account_id(hit.author_tavikaccountid) && hit.group_id &&
         models::trim_white_space(*hit.group_id) == *hit.group_id &&
         groups_api::is_valid_name_text(*hit.group_id) && hit.message_id >= 1 &&
         !models::trim_white_space(hit.channel_id).empty() && hit.searchability_revision >= 1;
}

}  // namespace

// The form is a "2" and then five parts, each a dot and 16 lower-case hex digits: 1 + 5 * 17 = 86
// characters. The size is tested first, which keeps front and the substr calls below in range.
bool is_search_cursor(std::string_view text) {
  if (text.size() != 1 + kCursorParts * (1 + kCursorPartDigits) || text.front() != '2') return false;
  for (std::size_t part = 0; part < kCursorParts; ++part) {
    // Part 0 covers positions 1 to 17 and part 4 positions 69 to 85, the end of the text.
    const std::string_view piece = text.substr(1 + part * (1 + kCursorPartDigits), 1 + kCursorPartDigits);
    if (piece.front() != '.' || !std::ranges::all_of(piece.substr(1), is_lower_hex)) return false;
  }
  return true;
}

std::optional<GlobalMessageSearchPage> parse_search_page(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_object()) return std::nullopt;
  auto hits = value->find("hits");
  if (hits == value->end() || !hits->is_array()) return std::nullopt;
  GlobalMessageSearchPage page;
  for (const json& entry : *hits) {
    auto hit = read_hit(entry);
    // One malformed hit refuses the page, so the caller gets an error and not a silently shorter
    // list.
    if (!hit) return std::nullopt;
    page.hits.push_back(std::move(*hit));
  }
  // Absent and null both mean no further page. Only the type is checked here; search_messages
  // checks the form.
  if (auto cursor = value->find("next_cursor"); cursor != value->end() && !cursor->is_null()) {
    if (!cursor->is_string()) return std::nullopt;
    page.next_cursor = cursor->get<std::string>();
  }
  return page;
}

veltra::Task<std::expected<GlobalMessageSearchPage, ApiError>> search_messages(
    std::string query, std::optional<std::string> cursor) {
  // Trimmed before counting, so "  ab  " has two characters and is refused.
  const std::string trimmed(models::trim_white_space(query));
  const auto chars = char_count(trimmed);
  // An empty count means invalid UTF-8 and must be tested before the count is dereferenced.
  if (!chars || *chars < kMinQueryChars || *chars > kMaxQueryChars)
    co_return std::unexpected(refused_path_error());
  if (cursor && !is_search_cursor(*cursor)) co_return std::unexpected(refused_path_error());

  std::string path = "/v1/messages/search?q=" + encode_uri_component(trimmed);
  // Appended without encoding, which works because is_search_cursor has let through only digits, a
  // to f and dots.
  if (cursor) path += "&cursor=" + *cursor;
  auto answer = co_await fetch_body(get_call(api_url(path)), ObserveSend::Yes);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  auto page = parse_search_page(*answer);
  if (!page) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));

  // Has to run before the loop below, which dereferences group_id. A page can lose all its hits
  // here and still carry a next_cursor.
  std::erase_if(page->hits, [](const GlobalMessageSearchHit& hit) { return !is_acceptable(hit); });
  for (const auto& hit : page->hits) {
    groups_api::remember_searched_community(models::trim_white_space(*hit.group_id), hit.group_name,
                                            hit.searchability_revision);
  }
  // A cursor of the wrong form ends the paging but keeps the hits; passed back in, it would be
  // refused by the check at the top.
  if (page->next_cursor && !is_search_cursor(*page->next_cursor)) page->next_cursor.reset();
  co_return std::move(*page);
}

}  // namespace tavik::api
