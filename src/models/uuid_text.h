#pragma once
// The canonical text of a UUID: 8-4-4-4-12 lower-case hex digits with
// hyphens, as this client writes the ids it makes (groups, media
// generations).

#include <array>
#include <string>
#include <string_view>

namespace tavik::models {

// Exactly that form; the caller trims when surrounding white space may be
// forgiven.
bool is_canonical_uuid(std::string_view text);

// A random version-4 UUID in that form, from the system's random source.
std::string random_uuid_v4();
// The version-4 UUID that 16 random bytes make: the version and variant
// bits set, the rest kept.
std::string uuid_v4_from_bytes(std::array<unsigned char, 16> bytes);

}  // namespace tavik::models
