#pragma once
// The user-name suggestion of a new account: three words (descriptor, colour,
// creature) picked by mixing the wall clock, as in "walking-red-dinosaur".
// Pure functions over constant lists; the order of each list fixes which word
// an index picks.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::onboarding {

extern const std::array<std::string_view, 125> HANDLE_DESCRIPTORS;
extern const std::array<std::string_view, 24> HANDLE_COLOURS;
extern const std::array<std::string_view, 101> HANDLE_CREATURES;

// The finaliser of the SplitMix64 generator (wrapping arithmetic).
constexpr std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

// The three words for a wall clock in Unix milliseconds (a time before the
// epoch counts as 0), joined with "-".
std::string handle_suggestion(std::int64_t now_unix_ms);

}  // namespace tavik::onboarding
