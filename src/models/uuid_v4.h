#pragma once
// Fresh version-4 UUIDs for the ids this client makes (groups), drawn from
// the kernel's random source. Any thread.

#include <string>

namespace tavik::models {

// A random version-4 UUID in its canonical text: 8-4-4-4-12 lower-case hex
// digits with hyphens (is_canonical_uuid holds).
std::string new_uuid_v4();

}  // namespace tavik::models
