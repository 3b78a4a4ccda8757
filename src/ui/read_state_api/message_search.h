#pragma once
// The server-side message search with its cursor paging. Hits that fail the
// checks are dropped; a page that does not read is none. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

struct GlobalMessageSearchHit {
  std::optional<std::string> group_id;
  std::string group_name;
  std::int64_t searchability_revision = 0;
  std::string channel_id;
  std::string channel_name;
  std::int64_t message_id = 0;
  std::string author_tavikaccountid;
  std::string author_username;
  std::string author_display_name;
  std::string author_avatar_url;
  std::string body;
  std::string kind;
  std::int64_t ts_ms = 0;
  bool operator==(const GlobalMessageSearchHit&) const = default;
};

struct GlobalMessageSearchPage {
  std::vector<GlobalMessageSearchHit> hits;
  std::optional<std::string> next_cursor;  // none on the last page
};

// "2" followed by five parts of "." and 16 lower-case hexadecimal digits.
bool is_search_cursor(std::string_view text);

// The page as the server wrote it; none when it does not read (a hit lacking
// a key but "group_id", a key of the wrong type, a duplicate key).
std::optional<GlobalMessageSearchPage> parse_search_page(std::string_view json_text);

// GET /v1/messages/search?q=…[&cursor=…]. A query of fewer than 3 or more
// than 100 characters after trimming, or a cursor that is not one, is
// refused (BadRequest) before sending. Each kept hit is offered to the known
// groups.
veltra::Task<std::expected<GlobalMessageSearchPage, ApiError>> search_messages(
    std::string query, std::optional<std::string> cursor);

}  // namespace tavik::api
