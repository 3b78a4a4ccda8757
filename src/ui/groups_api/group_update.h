#pragma once
// Changing a group's fields on the server (PATCH /v1/groups/{group}). Refused
// without a request while a Law Enforcement inspection is selected. Main
// thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::groups_api {

// A group as the groups API answers it.
struct GroupRecord {
  std::string group_id;
  std::string name;
  std::string photo_url;
  std::string url_slug;
  std::string terms;
  std::string owner_account_id;  // "tavikaccountid"
  bool searchable = false;
  std::int64_t searchability_revision = 0;
  bool group_link_enabled = false;
  std::string created_at;  // RFC 3339
  std::string created_by;
  // The group's description where the service's record carries one; none
  // when it is absent or not text (a record is never refused for it).
  std::optional<std::string> bio;
  bool operator==(const GroupRecord&) const = default;
};

// None when the text is no JSON object, names a member twice, lacks
// group_id, name, searchable or group_link_enabled, or holds a member of the
// wrong type.
std::optional<GroupRecord> parse_group_record(std::string_view text);
// The same checks on a value already parsed (a member of a larger answer).
std::optional<GroupRecord> group_record_of(const nlohmann::json& value);

// Only the fields given are sent.
struct GroupChanges {
  std::optional<std::string> name;
  std::optional<std::string> photo_url;
  std::optional<std::string> terms;
};

// The group as the server now has it; none on any failure.
veltra::Task<std::expected<GroupRecord, api::ApiError>> update_group(std::string group_id,
                                                                     GroupChanges changes);

}  // namespace tavik::groups_api
