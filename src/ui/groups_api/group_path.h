#pragma once
// Group and member ids go into request paths trimmed and as they are (the
// server expects them unencoded), so an id that could change the request
// target is refused instead.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::groups_api {

// The trimmed id; none for an empty id, "." or "..", or an id holding "/",
// "\", "?", "#", "%", white space or a control character.
std::optional<std::string_view> path_segment(std::string_view id);

// "/v1/groups/" + the group's segment + `rest`; none when the id is refused.
std::optional<std::string> group_path(std::string_view group_id, std::string_view rest);

// "/v1/groups/" + group + "/members/" + member + `rest`; none when either id
// is refused.
std::optional<std::string> member_path(std::string_view group_id, std::string_view account_id,
                                       std::string_view rest);

}  // namespace tavik::groups_api
