/*
 * Keeps one epoch per group and fetches a group's record together with the epoch its answer
 * carries. The fetch only returns that epoch; it reaches GROUP_EPOCHS through store_group_epoch,
 * which never lowers a value.
 */
#include "src/ui/groups_api/group_record_refresh.h"

#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"

namespace tavik::groups_api {

std::optional<std::int64_t> known_group_epoch(std::string_view group_id) {
  const auto& epochs = GROUP_EPOCHS.get();
  const auto it = epochs.find(group_id);
  if (it == epochs.end()) return std::nullopt;
  return it->second;
}

// With 5 known, a late 3 changes nothing and a 7 replaces it. The first epoch for a group is taken
// whatever its value.
void store_group_epoch(std::string_view group_id, std::int64_t epoch) {
  auto& epochs = GROUP_EPOCHS.get();
  auto it = epochs.find(group_id);
  if (it == epochs.end()) {
    epochs.emplace(std::string(group_id), epoch);
  } else if (epoch > it->second) {
    it->second = epoch;
  }
}

void bump_group_epoch(std::string_view group_id) {
  // Looked up before operator[] below, which would create a 0 entry for an unknown group.
  const auto known = known_group_epoch(group_id);
  // A known 4 becomes 5 and an unknown epoch becomes 1; INT64_MAX stays, since adding one would be
  // signed overflow.
  GROUP_EPOCHS.get()[std::string(group_id)] = known && *known < INT64_MAX ? *known + 1 : (known ? *known : 1);
}

veltra::Task<std::expected<FetchedGroupRecord, api::ApiError>> fetch_group_record(std::string group_id) {
  const auto path = group_path(group_id, "");
  if (!path) co_return std::unexpected(api::refused_path_error());
  auto body = co_await api::fetch_body(api::get_call(api::api_url(*path)), api::ObserveSend::Yes);
  if (!body) co_return std::unexpected(std::move(body.error()));
  const auto json = models::parse_json_strict(*body);
  auto record = json ? group_record_of(*json) : std::nullopt;
  if (!record) co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  FetchedGroupRecord out{std::move(*record), std::nullopt};
  // A missing or non-integer epoch leaves the field empty without refusing the record. `json`
  // holds a value here, because a record was read from it.
  if (const auto epoch = json->find("epoch"); epoch != json->end() && epoch->is_number_integer())
    out.epoch = epoch->get<std::int64_t>();
  co_return out;
}

}  // namespace tavik::groups_api
