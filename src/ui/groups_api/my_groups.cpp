#include "src/ui/groups_api/my_groups.h"

#include <glib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

namespace {

// Unix seconds of an RFC 3339 time; 0 when it does not read as one.
std::int64_t unix_seconds_of(const std::string& rfc3339) {
  if (rfc3339.empty()) return 0;
  GDateTime* time = g_date_time_new_from_iso8601(rfc3339.c_str(), nullptr);
  if (time == nullptr) return 0;
  const std::int64_t seconds = g_date_time_to_unix(time);
  g_date_time_unref(time);
  return seconds;
}

// Writes the server's fields into the row; true when one differed.
bool refresh_row(wire::UserGroupRecord& row, const GroupRecord& server) {
  wire::UserGroupRecord before = row;
  row.set_name(server.name);
  row.set_photo_url(server.photo_url);
  row.set_url_slug(server.url_slug);
  row.set_searchable(server.searchable);
  row.set_group_link_enabled(server.group_link_enabled);
  row.set_searchability_revision(server.searchability_revision);
  if (row.created_at() == 0) row.set_created_at(unix_seconds_of(server.created_at));
  return !(row == before);
}

}  // namespace

std::optional<std::vector<GroupRecord>> parse_group_list(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto groups = parsed->find("groups");
  if (groups == parsed->end() || !groups->is_array()) return std::nullopt;
  std::vector<GroupRecord> records;
  records.reserve(groups->size());
  for (const nlohmann::json& item : *groups) {
    std::optional<GroupRecord> record = group_record_of(item);
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

void apply_server_group_list(const std::vector<GroupRecord>& groups) {
  std::vector<wire::UserGroupRecord> rows = USER_GROUPS.peek();
  GroupTextMap slugs = SERVER_GROUP_URL_SLUGS.peek();
  bool rows_changed = false;
  bool slugs_changed = false;
  for (const GroupRecord& server : groups) {
    const std::string id(models::trim_white_space(server.group_id));
    if (id.empty()) continue;
    auto row = std::ranges::find(rows, id, &wire::UserGroupRecord::id);
    if (row == rows.end()) {
      rows.emplace_back().set_id(id);
      row = std::prev(rows.end());
      rows_changed = true;
    }
    rows_changed |= refresh_row(*row, server);
    if (!server.owner_account_id.empty()) group_members::record_group_owner_id(id, server.owner_account_id);
    if (!server.url_slug.empty()) {
      auto [slot, added] = slugs.try_emplace(id, server.url_slug);
      if (added || slot->second != server.url_slug) {
        slot->second = server.url_slug;
        slugs_changed = true;
      }
    }
  }
  if (rows_changed) {
    save_user_groups(rows);
    USER_GROUPS.set(std::move(rows));
  }
  if (slugs_changed) {
    SERVER_GROUP_URL_SLUGS.set(std::move(slugs));
    save_server_group_url_slugs();
  }
}

veltra::Task<std::expected<void, api::ApiError>> fetch_my_groups() {
  auto answer = co_await api::fetch_body(api::get_call(api::api_url("/v1/me/groups")), api::ObserveSend::No);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  std::optional<std::vector<GroupRecord>> groups = parse_group_list(*answer);
  if (!groups) {
    veltra::log::logger("groups")->warn("fetch_my_groups: malformed group list");
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  }
  note_server_group_ids(*groups);
  apply_server_group_list(*groups);
  co_return std::expected<void, api::ApiError>();
}

}  // namespace tavik::groups_api
