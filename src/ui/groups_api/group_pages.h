#pragma once
// A group's list read page by page within hard limits: 100 per page and at
// most 5 requests. The group id goes through group_path and the cursor into
// the query percent-encoded, so neither can change the request target.
// Main thread only.

#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "veltra/task.h"

namespace tavik::groups_api {

inline constexpr int kGroupPageSize = 100;
inline constexpr int kMaxGroupPages = 5;

// "/v1/groups/{id}/{resource}?limit=100", then "&cursor=" and the encoded
// cursor when one is given; none for an id that group_path refuses.
std::optional<std::string> group_page_path(std::string_view group_id, std::string_view resource,
                                           std::string_view cursor);

// MalformedResponse: a list past its bounds, or one paging in circles.
api::ApiError unbounded_list_error();

// GETs the resource's pages until one has no next_cursor, handing each page
// to `take` first; `take` answers false to refuse the whole list. Fails with
// the request's error, BadRequest for a refused id (nothing sent), or
// MalformedResponse when `take` refuses, a cursor comes back a second time or
// a sixth page would be needed.
template <typename Page>
veltra::Task<std::expected<void, api::ApiError>> read_group_pages(std::string group_id, std::string resource,
                                                                  std::function<bool(Page&)> take) {
  std::set<std::string, std::less<>> seen_cursors;
  std::string cursor;
  for (int request = 0; request < kMaxGroupPages; ++request) {
    auto path = group_page_path(group_id, resource, cursor);
    if (!path) co_return std::unexpected(api::refused_path_error());
    auto page = co_await api::fetch_record<Page>(api::get_call(api::api_url(*path)), api::ObserveSend::Yes);
    if (!page) co_return std::unexpected(std::move(page.error()));
    if (!take(*page)) co_return std::unexpected(unbounded_list_error());
    if (!page->has_next_cursor()) co_return std::expected<void, api::ApiError>();
    if (!seen_cursors.insert(page->next_cursor()).second) co_return std::unexpected(unbounded_list_error());
    cursor = page->next_cursor();
  }
  co_return std::unexpected(unbounded_list_error());
}

}  // namespace tavik::groups_api
