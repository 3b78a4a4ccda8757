/*
 * Reads group records and sends changes to a group's fields. group_record_of holds the checks, and
 * parse_group_record puts the strict JSON parse in front of it. update_group refuses what it must
 * before sending, PATCHes the given fields and runs the answer through that same parser. The
 * caller receives the server's record or an error; nothing is stored here.
 */
#include "src/ui/groups_api/group_update.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

namespace {

// A member that is present must have the right type; an absent optional one
// keeps its default.
template <typename T>
bool read_member(const nlohmann::json& object, const char* key, T& out, bool required) {
  // When the key is absent, `out` is left alone, so the default in GroupRecord becomes the value
  // of an optional member.
  auto it = object.find(key);
  if (it == object.end()) return !required;
  // T chooses the JSON type to expect. Whatever is neither string nor bool is checked as an
  // integer, so a field of another type, such as double, would need its own branch.
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else {
    if (!it->is_number_integer()) return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

std::optional<GroupRecord> parse_group_record(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed) return std::nullopt;
  return group_record_of(*parsed);
}

std::optional<GroupRecord> group_record_of(const nlohmann::json& o) {
  if (!o.is_object()) return std::nullopt;
  GroupRecord r;
  // The chain stops at the first member that fails, leaving `r` half filled; it is then dropped,
  // not returned. Keys not named here are ignored, so the server may add members.
  const bool ok = read_member(o, "group_id", r.group_id, true) && read_member(o, "name", r.name, true) &&
                  read_member(o, "searchable", r.searchable, true) &&
                  read_member(o, "group_link_enabled", r.group_link_enabled, true) &&
                  read_member(o, "photo_url", r.photo_url, false) &&
                  read_member(o, "url_slug", r.url_slug, false) && read_member(o, "terms", r.terms, false) &&
                  read_member(o, "tavikaccountid", r.owner_account_id, false) &&
                  read_member(o, "searchability_revision", r.searchability_revision, false) &&
                  read_member(o, "created_at", r.created_at, false) &&
                  read_member(o, "created_by", r.created_by, false);
  if (!ok) return std::nullopt;
  // Kept out of the chain above so that it cannot refuse the record: null or 5 leaves no bio,
  // while "" is kept as a bio that is present and empty.
  if (auto bio = o.find("bio"); bio != o.end() && bio->is_string()) r.bio = bio->get<std::string>();
  return r;
}

veltra::Task<std::expected<GroupRecord, api::ApiError>> update_group(std::string group_id,
                                                                     GroupChanges changes) {
  if (le_mode::is_le_inspecting())
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::Forbidden));
  auto path = group_path(group_id, "");
  if (!path) co_return std::unexpected(api::refused_path_error());

  // Made an object explicitly, because a default json value is null and would be sent as such when
  // no field is given.
  nlohmann::json body = nlohmann::json::object();
  // The test is for presence, not content: an empty string is sent and asks for an empty value,
  // while an unset optional leaves the field out.
  if (changes.name) body["name"] = *changes.name;
  if (changes.photo_url) body["photo_url"] = *changes.photo_url;
  if (changes.terms) body["terms"] = *changes.terms;

  auto answer = co_await api::fetch_body(api::json_call(api::HttpMethod::Patch, api::api_url(*path), body),
                                         api::ObserveSend::Yes);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  std::optional<GroupRecord> record = parse_group_record(*answer);
  // The server has already answered with success here, so this error means the answer could not be
  // read, not that the group is unchanged.
  if (!record) {
    veltra::log::logger("groups")->warn("update_group: malformed group record for {}", group_id);
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  }
  co_return std::move(*record);
}

}  // namespace tavik::groups_api
