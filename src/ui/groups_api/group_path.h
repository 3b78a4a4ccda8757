#pragma once
// Group ids go into request paths trimmed and as they are (the server
// expects them unencoded), so an id that could change the request target is
// refused instead.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::groups_api {

// "/v1/groups/" + the trimmed id + `rest`; none for an empty id, "." or
// "..", or an id holding "/", "\", "?", "#", "%", white space or a control
// character.
std::optional<std::string> group_path(std::string_view group_id, std::string_view rest);

}  // namespace tavik::groups_api
