/*
 * Fetches the user's groups and turns the JSON answer into records without touching local state.
 * The fetch hands the body to the parser, and a refusal there becomes a MalformedResponse error.
 */
#include "src/ui/groups_api/my_groups.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

std::optional<std::vector<GroupRecord>> parse_group_list(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto groups = parsed->find("groups");
  if (groups == parsed->end() || !groups->is_array()) return std::nullopt;
  std::vector<GroupRecord> records;
  records.reserve(groups->size());
  for (const nlohmann::json& item : *groups) {
    std::optional<GroupRecord> record = group_record_of(item);
    // One bad record refuses the whole answer. Skipping it would return a shorter list that looks
    // complete to the code reconciling local groups.
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

veltra::Task<std::expected<std::vector<GroupRecord>, api::ApiError>> fetch_my_groups() {
  auto answer = co_await api::fetch_body(api::get_call(api::api_url("/v1/me/groups")), api::ObserveSend::No);
  // Request errors pass through unchanged; the warning below is for answers that arrived but did
  // not parse.
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  std::optional<std::vector<GroupRecord>> groups = parse_group_list(*answer);
  if (!groups) {
    veltra::log::logger("groups")->warn("fetch_my_groups: malformed group list");
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  }
  co_return std::move(*groups);
}

}  // namespace tavik::groups_api
