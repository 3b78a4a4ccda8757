/*
 * Applies the same random changes to FlatStringMap and to a std::map, comparing return values at
 * each change and full contents at intervals. A separate test takes one key through absence,
 * insertion and erasure.
 */
#include "client_store/flat_string_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace app_client_store {
namespace {

using Model = std::map<std::string, std::int64_t>;

void expect_holds(const FlatStringMap<std::int64_t>& map, const Model& want) {
  // Building a Model collapses repeated keys, so the size check below is what exposes a key stored
  // twice.
  ASSERT_EQ(Model(map.begin(), map.end()), want);
  ASSERT_EQ(map.size(), want.size());
  for (const auto& [key, value] : want) {
    ASSERT_EQ(map.at(key), value) << key;
    ASSERT_EQ(map.find(key)->second, value) << key;
  }
}

// The flat map against an ordered map, through long runs of every change
// over few keys (so that probes collide and the table grows, shrinks and
// refills) and over many (a flood of keys).
TEST(FlatStringMap, HoldsWhatAnOrderedMapHoldsThroughAnyRunOfChanges) {
  const struct {
    const char* name;
    int keys;
    int steps;
  } cases[] = {{"few keys", 12, 4'000}, {"a flood of keys", 3'000, 20'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(7);
    FlatStringMap<std::int64_t> map;
    Model want;
    std::int64_t now = 0;
    for (int step = 0; step < c.steps; ++step) {
      const std::string key = "tavikaccountid" + std::to_string(random() % c.keys);
      switch (random() % 10) {
        case 0:
        case 1:
          EXPECT_EQ(map.erase(key), want.erase(key));
          break;
        case 2: {
          now += 1 + random() % 40;
          // New values lie 1 to 100 above now, and now rises by 1 to 40 here: a value of 30 stored
          // at now = 10 goes once now reaches 30.
          const auto expired = [&](const auto& entry) { return entry.second <= now; };
          EXPECT_EQ(map.erase_if(expired), std::erase_if(want, expired));
          break;
        }
        case 3: {
          // An erasing loop, as a prune runs it: every entry visited once.
          std::size_t visited = 0;
          for (auto it = map.begin(); it != map.end(); ++visited) {
            // erase moves the last entry into this position, so advancing after it would skip that
            // entry.
            it = it->second % 3 == 0 ? map.erase(it) : std::next(it);
          }
          // want must still be unpruned here, since the loop visits the entries that it erases
          // too.
          EXPECT_EQ(visited, want.size());
          std::erase_if(want, [](const auto& entry) { return entry.second % 3 == 0; });
          break;
        }
        case 4: {
          const std::int64_t value = now + 1 + random() % 100;
          EXPECT_EQ(map.try_emplace(key, value).second, want.try_emplace(key, value).second);
          break;
        }
        default: {
          const std::int64_t value = now + 1 + random() % 100;
          map[key] = value;
          want[key] = value;
        }
      }
      if (step % 97 == 0 || c.keys < 100) expect_holds(map, want);
      // A failed ASSERT in expect_holds returns only from that helper, so the test has to stop
      // itself.
      if (HasFatalFailure()) return;
    }
    expect_holds(map, want);
  }
}

TEST(FlatStringMap, AnAbsentKeyIsNotFound) {
  FlatStringMap<int> map;
  EXPECT_THROW(map.at("a"), std::out_of_range);
  EXPECT_EQ(map.find("a"), map.end());
  EXPECT_EQ(map.erase("a"), 0u);
  map["a"] = 5;
  EXPECT_FALSE(map.contains("b"));
  EXPECT_EQ(map.count("a"), 1u);
  EXPECT_EQ(map.erase("a"), 1u);
  EXPECT_TRUE(map.empty());
  // The slot table outlives the last entry, so this lookup probes empty slots, whereas the first
  // one met no table.
  EXPECT_THROW(map.at("a"), std::out_of_range);
}

}  // namespace
}  // namespace app_client_store
