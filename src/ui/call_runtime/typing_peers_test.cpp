/*
 * Checks the flat string map behind TypingAccounts against std::map, using random changes with a
 * fixed seed so that a failure repeats. A second test covers lookups and erases of absent keys.
 */
#include "src/ui/call_runtime/typing_peers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace tavik::call_runtime {
namespace {

// Compares by iteration, by size and by lookup, since a table can iterate correctly and still miss
// a key when probing. An ASSERT here only leaves this helper, so callers must check
// HasFatalFailure.
void expect_holds(const TypingAccounts& accounts, const std::map<std::string, std::int64_t>& want) {
  std::map<std::string, std::int64_t> got(accounts.begin(), accounts.end());
  ASSERT_EQ(got, want);
  ASSERT_EQ(accounts.size(), want.size());
  for (const auto& [account, expiry] : want) ASSERT_EQ(accounts.at(account), expiry) << account;
}

// The flat table against an ordered map, through long runs of sets, erases
// and expiries over few accounts (so that probes collide and the table grows,
// shrinks and refills) and over many (a flood in one channel).
TEST(TypingAccounts, HoldsWhatAnOrderedMapHoldsThroughAnyRunOfChanges) {
  const struct {
    const char* name;
    int accounts;
    int steps;
  } cases[] = {{"few accounts", 12, 4'000}, {"a flood of accounts", 3'000, 20'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(7);
    TypingAccounts accounts;
    std::map<std::string, std::int64_t> want;
    std::int64_t now = 0;
    for (int step = 0; step < c.steps; ++step) {
      const std::string account = "tavikaccountid" + std::to_string(random() % c.accounts);
      // Of eight equally likely draws, two erase, one moves the time on and expires, and five set,
      // so the table tends to fill between expiries.
      switch (random() % 8) {
        case 0:
        case 1:
          accounts.erase(account);
          want.erase(account);
          break;
        case 2: {
          now += 1 + random() % 40;
          EXPECT_EQ(accounts.erase_expired(now),
                    std::erase_if(want, [&](const auto& e) { return e.second <= now; }) > 0);
          break;
        }
        default: {
          // Falls 1 to 100 ms after now, while each expiry step moves 1 to 40 ms, so entries
          // survive some steps and not others.
          const std::int64_t expiry = now + 1 + random() % 100;
          accounts.set(account, expiry);
          want[account] = expiry;
        }
      }
      // The small case is compared after every step, the flood only every 97th, because each
      // comparison walks the whole table.
      if (step % 97 == 0 || c.accounts < 100) expect_holds(accounts, want);
      if (HasFatalFailure()) return;
    }
    expect_holds(accounts, want);
  }
}

TEST(TypingAccounts, AnAbsentAccountHasNoExpiry) {
  TypingAccounts accounts;
  EXPECT_THROW(accounts.at("a"), std::out_of_range);
  accounts.erase("a");
  accounts.set("a", 5);
  // A miss in a table that holds another key has to probe past it, unlike the miss in the empty
  // table above.
  EXPECT_THROW(accounts.at("b"), std::out_of_range);
  accounts.erase("a");
  EXPECT_TRUE(accounts.empty());
  EXPECT_THROW(accounts.at("a"), std::out_of_range);
}

}  // namespace
}  // namespace tavik::call_runtime
