#pragma once
// The canonical text of a UUID: 8-4-4-4-12 lower-case hex digits with
// hyphens, as this client writes the ids it makes (groups, media
// generations).

#include <string_view>

namespace tavik::models {

// Exactly that form; the caller trims when surrounding white space may be
// forgiven.
bool is_canonical_uuid(std::string_view text);

}  // namespace tavik::models
