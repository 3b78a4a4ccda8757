/*
 * Reads and writes a group's configuration while keeping the fields this client has no definition
 * for. A fetch remembers those fields under the trimmed group id, and a later put adds them to a
 * snapshot that has none of its own. They can only be added for a group that was fetched earlier
 * in the session, so a snapshot built from scratch should follow a fetch.
 */
#include "src/ui/groups_api/group_config.h"

#include <google/protobuf/unknown_field_set.h>

#include <map>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/groups_api/proto/group_records.pb.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/global_state.h"

namespace tavik::groups_api {

namespace {

// Protobuf keeps fields it can parse but not name in a separate set, reachable only through
// reflection.
const google::protobuf::UnknownFieldSet& unknown_fields(const wire::GroupConfigSnapshot& snapshot) {
  return snapshot.GetReflection()->GetUnknownFields(snapshot);
}

// Bounds the memory used: adding a 4097th group makes the loop in remember_unknown_fields drop
// one.
constexpr std::size_t kMaxRememberedGroups = 4096;

// Group id -> the fields of its last read snapshot that this client does not
// know, as read.
veltra::GlobalState<std::map<std::string, google::protobuf::UnknownFieldSet>> UNKNOWN_FIELDS_READ;
std::map<std::string, google::protobuf::UnknownFieldSet>& unknown_fields_read() {
  return *UNKNOWN_FIELDS_READ;
}

void remember_unknown_fields(const std::string& group_id, const wire::GroupConfigSnapshot& snapshot) {
  auto& map = unknown_fields_read();
  // A snapshot without unknown fields also removes the older entry; otherwise the next put would
  // bring back fields the server has since dropped.
  if (unknown_fields(snapshot).empty()) {
    map.erase(group_id);
    return;
  }
  auto& kept = map[group_id];
  // MergeFrom appends, so without the clear a second fetch would leave each field in the set
  // twice.
  kept.Clear();
  kept.MergeFrom(unknown_fields(snapshot));
  while (map.size() > kMaxRememberedGroups) map.erase(map.begin());
}

}  // namespace

veltra::Task<std::expected<wire::GroupConfigSnapshot, api::ApiError>> fetch_group_config(
    std::string group_id) {
  auto path = group_path(group_id, "/config");
  if (!path) co_return std::unexpected(api::refused_path_error());
  auto response = co_await api::fetch_record<FetchGroupConfigResponse>(api::get_call(api::api_url(*path)),
                                                                       api::ObserveSend::Yes);
  if (!response) co_return std::unexpected(std::move(response.error()));
  if (!response->has_config())
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  // Has to come before the config is moved out on the next line. The key is trimmed just as in
  // put_group_config, so " g1" and "g1" share one entry.
  remember_unknown_fields(std::string(models::trim_white_space(group_id)), response->config());
  co_return std::move(*response->mutable_config());
}

veltra::Task<std::expected<void, api::ApiError>> put_group_config(
    std::string group_id, std::optional<wire::GroupConfigSnapshot> snapshot) {
  if (le_mode::le_writes_refused())
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::Forbidden));
  auto path = group_path(group_id, "/config");
  if (!path) co_return std::unexpected(api::refused_path_error());
  // The PUT body has the same shape as the GET answer, a message wrapping the config. Without a
  // snapshot the config stays unset and the message goes out empty.
  FetchGroupConfigResponse body;
  if (snapshot) {
    auto& config = *body.mutable_config();
    config = std::move(*snapshot);
    // A snapshot built from a read carries the unknown fields itself.
    const auto& read = unknown_fields_read();
    // Merging happens only when the snapshot has no unknown fields, because adding to existing
    // ones would send them twice.
    if (auto found = read.find(std::string(models::trim_white_space(group_id)));
        found != read.end() && unknown_fields(config).empty()) {
      config.GetReflection()->MutableUnknownFields(&config)->MergeFrom(found->second);
    }
  }
  api::ApiCall call = api::protobuf_call(api::HttpMethod::Put, api::api_url(*path), body);
  co_return co_await api::send_for_status(std::move(call), api::ObserveSend::No);
}

}  // namespace tavik::groups_api
