#pragma once
// Creating a group on the server (POST /v1/groups). The group lifecycle
// adopts the answer before its caller sees it. Refused without a request
// while a Law Enforcement inspection is selected. Main thread only.

#include <expected>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/groups_api/group_update.h"
#include "veltra/task.h"

namespace tavik::groups_api {

struct NewGroupFields {
  std::optional<std::string> group_id;  // made on the device: a version-4 UUID
  std::string name;
  std::optional<std::string> bio;
  std::optional<std::string> photo_url;
  std::optional<std::string> terms;
  bool searchable = false;
  bool is_encrypted = false;
  bool is_family = false;
  std::optional<std::string> created_at;  // RFC 3339
};

// The body, keys in this order: group_id, name, bio, photo_url, terms,
// searchable, is_encrypted, is_family, created_at; absent optionals are
// left out.
std::string create_group_body(const NewGroupFields& fields);

// The created group. A 2xx answer that is no complete group record (a
// required key missing or repeated, trailing text) is MalformedResponse.
veltra::Task<std::expected<GroupRecord, api::ApiError>> create_group(NewGroupFields fields);

}  // namespace tavik::groups_api
