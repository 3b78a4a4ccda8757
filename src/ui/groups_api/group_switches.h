#pragma once
// The group's two switches on the server: the group link (PATCH
// /v1/groups/{group}/group-link) and the community's searchability (PATCH
// /v1/groups/{group}/searchable). Refused without a request while a Law
// Enforcement inspection is selected. The answers are returned; the caller
// applies them. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::groups_api {

struct SearchabilityAnswer {
  bool searchable = false;
  bool pending = false;
  std::int64_t searchability_revision = 0;
  bool operator==(const SearchabilityAnswer&) const = default;
};

// {"group_link_enabled": bool}: the flag; none for anything else.
std::optional<bool> parse_group_link_answer(std::string_view text);
// {"searchable": bool, "pending": bool, "searchability_revision": integer},
// the last two optional; none for a missing or mistyped member.
std::optional<SearchabilityAnswer> parse_searchability_answer(std::string_view text);

// The value a switch leaves on the local record: the server's when it gave
// one, else the value from before the switch.
bool switch_value_after(std::optional<bool> server_value, bool previous);

// The group link as the server now has it.
veltra::Task<std::expected<bool, api::ApiError>> patch_group_link_enabled(std::string group_id, bool wanted);
veltra::Task<std::expected<SearchabilityAnswer, api::ApiError>> patch_group_searchable(std::string group_id,
                                                                                       bool wanted);

}  // namespace tavik::groups_api
