/*
 * Builds the request path for one page of a group's list, and the error that ends a read which
 * breaks its bounds.
 */
#include "src/ui/groups_api/group_pages.h"

#include <fmt/format.h>

#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/groups_api/group_path.h"

namespace tavik::groups_api {

std::optional<std::string> group_page_path(std::string_view group_id, std::string_view resource,
                                           std::string_view cursor) {
  auto path = group_path(group_id, fmt::format("/{}?limit={}", resource, kGroupPageSize));
  // The query already starts with "?limit=", so the cursor joins with "&"; an empty cursor means
  // the first page and adds nothing.
  if (path && !cursor.empty()) path->append("&cursor=").append(api::encode_uri_component(cursor));
  return path;
}

api::ApiError unbounded_list_error() { return api::ApiError::of(api::ApiError::Kind::MalformedResponse); }

}  // namespace tavik::groups_api
