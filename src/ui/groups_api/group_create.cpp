/*
 * Creates a group by posting a JSON body and parsing the answer into a GroupRecord. The inspection
 * check comes before the body is built, and an answer that does not parse is logged and reported
 * as an error.
 */
#include "src/ui/groups_api/group_create.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

// A group with only the name "Cats" gives
// {"name":"Cats","searchable":false,"is_encrypted":false,"is_family":false}: the flags are written
// even when false. The texts must be valid UTF-8, since dump() throws otherwise.
std::string create_group_body(const NewGroupFields& fields) {
  // ordered_json keeps the order of insertion, while plain nlohmann::json would sort the keys by
  // name.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  if (fields.group_id) body["group_id"] = *fields.group_id;
  body["name"] = fields.name;
  if (fields.bio) body["bio"] = *fields.bio;
  if (fields.photo_url) body["photo_url"] = *fields.photo_url;
  if (fields.terms) body["terms"] = *fields.terms;
  body["searchable"] = fields.searchable;
  body["is_encrypted"] = fields.is_encrypted;
  body["is_family"] = fields.is_family;
  if (fields.created_at) body["created_at"] = *fields.created_at;
  return body.dump();
}

veltra::Task<std::expected<GroupRecord, api::ApiError>> create_group(NewGroupFields fields) {
  if (le_mode::is_le_inspecting())
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::Forbidden));
  api::ApiCall call{api::HttpMethod::Post,
                    api::api_url("/v1/groups"),
                    {{"content-type", "application/json"}},
                    create_group_body(fields)};
  auto answer = co_await api::fetch_body(std::move(call), api::ObserveSend::Yes);
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  std::optional<GroupRecord> record = parse_group_record(*answer);
  if (!record) {
    // The fields are still intact after the await, as create_group_body only read them. The name
    // stands in when no id was given.
    veltra::log::logger("groups")->warn("create_group: malformed group record for {}",
                                        fields.group_id.value_or(fields.name));
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  }
  co_return std::move(*record);
}

}  // namespace tavik::groups_api
