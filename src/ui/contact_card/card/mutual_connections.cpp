/*
 * Asks for the mutual friend count and then the mutual groups, and words the count for display.
 * The results leave by different ways: the count through the caller's signal between the two
 * requests, the groups as the task's result.
 */
#include "src/ui/contact_card/card/mutual_connections.h"

#include <utility>

#include <fmt/format.h>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/contact_card/card/proto/mutual_records.pb.h"

namespace tavik::contact_card {

// The id is taken by value because the coroutine may still need it after the caller's string is
// gone.
veltra::Task<std::vector<MutualGroupRow>> fetch_mutual_friends(
    std::string account_id, veltra::Signal<std::optional<std::uint32_t>> count) {
  auto count_path = api::format_path("/v1/users/{}/mutual-count", {account_id});
  auto groups_path = api::format_path("/v1/users/{}/mutual-groups", {account_id});
  // Both paths are checked before anything is sent. The count still becomes 0, so its line reads
  // "No mutual friends yet" instead of staying empty.
  if (!count_path || !groups_path) {
    count.set(0u);
    co_return std::vector<MutualGroupRow>{};
  }
  auto counted = co_await api::fetch_record<wire::MutualCountResponse>(
      api::get_call(api::api_url(*count_path)), api::ObserveSend::Yes);
  count.set(counted ? counted->mutual_friends_count() : 0u);
  auto groups = co_await api::fetch_record<wire::MutualGroupsResponse>(
      api::get_call(api::api_url(*groups_path)), api::ObserveSend::Yes);
  // The count set above stands even when the groups fail.
  if (!groups) co_return std::vector<MutualGroupRow>{};
  std::vector<MutualGroupRow> rows;
  for (const wire::MutualGroup& group : groups->groups()) rows.push_back({group.group_id(), group.name()});
  co_return rows;
}

std::string mutual_count_text(std::optional<std::uint32_t> count) {
  if (!count) return {};
  if (*count == 0) return "No mutual friends yet";
  if (*count == 1) return "1 mutual friend";
  return fmt::format("{} mutual friends", *count);
}

}  // namespace tavik::contact_card
