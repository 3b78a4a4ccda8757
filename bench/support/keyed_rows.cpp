/*
 * Builds rows by joining three randomly picked words; the generator and the id counter are
 * function statics, so successive calls continue one sequence.
 */
#include "bench/support/keyed_rows.h"

#include <fmt/format.h>

#include <array>
#include <random>

namespace tavik::bench {

std::vector<Row> make_rows(std::size_t n) {
  static constexpr std::array<const char*, 8> kAdjectives = {"pretty", "large", "big",   "small",
                                                             "tall",   "short", "clean", "fancy"};
  static constexpr std::array<const char*, 8> kColours = {"red",  "yellow", "blue",  "green",
                                                          "pink", "brown",  "white", "black"};
  static constexpr std::array<const char*, 8> kNouns = {"table", "chair", "house", "bbq",
                                                        "desk",  "car",   "pony",  "cookie"};
  // Seeded once per process, so a result depends on the calls before it: two calls of
  // make_rows(10) give ids 1 to 10, then 11 to 20.
  static std::mt19937 rng(42);
  static std::int64_t next_id = 1;
  std::vector<Row> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rows.push_back(
        {next_id++, fmt::format("{} {} {}", kAdjectives[rng() % 8], kColours[rng() % 8], kNouns[rng() % 8])});
  }
  return rows;
}

}  // namespace tavik::bench
