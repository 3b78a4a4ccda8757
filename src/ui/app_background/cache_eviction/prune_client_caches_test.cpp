/*
 * Seeds the store with entries on both sides of each pruning rule, runs prune_client_caches and
 * compares the keys that are left. The fixture gives each test a fresh account and a virtual
 * clock; expiry times are set relative to that clock, so one millisecond decides whether an entry
 * stays. Typed helpers write records that decode, while put_bytes plants values that do not.
 */
#include "src/ui/app_background/cache_eviction/prune_client_caches.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::cache_eviction {
namespace {

using app_client_store::keys_with_prefix;

constexpr const char* kUndecodable = "\x0a\x05\x80";  // a field cut short

class PruneClientCaches : public ::testing::Test {
 protected:
  // Reset on both sides of a test: a leftover key would enter the exact key sets and the profile
  // count.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  std::int64_t now() { return clock_.wall_clock_unix_ms(); }

  static void put_chat(const std::string& chat_id, std::int64_t expires_at_ms) {
    wire::CachedChatMessages cached;
    cached.set_expires_at_ms(expires_at_ms);
    cached.add_messages()->set_text("hello");
    app_client_store::set_value(local_store::chat_messages_key(chat_id), cached);
  }
  // Pruning never reads a mark's value; the mark stays or goes by the chat id in its key.
  static void put_seen(const std::string& chat_id) {
    app_client_store::detail::put_bytes(local_store::seen_key(chat_id), "");
  }
  // The query is the rest of the key, so "archive.trip.h" lands under "app.search.archive." and
  // counts as an archive list.
  static void put_search(const std::string& query, std::int64_t expires_at_ms) {
    store::CachedSearchEntry entry;
    entry.set_expires_at_ms(expires_at_ms);
    entry.set_results_json("[]");
    app_client_store::set_value(std::string(kSearchCachePrefix) + query, entry);
  }
  static void put_profile(std::string_view prefix, int n, std::int64_t cached_at_ms) {
    store::CachedContact contact;
    contact.set_tavikaccountid(fmt::format("tavikaccountid{}", n));
    contact.set_cached_at_ms(cached_at_ms);
    app_client_store::set_value(fmt::format("{}{}", prefix, n), contact);
  }
  static std::set<std::string> keys(std::string_view prefix) {
    auto found = keys_with_prefix(prefix);
    return {found.begin(), found.end()};
  }
  static std::size_t profile_count() {
    return keys_with_prefix(api::kProfileCachePrefix).size() +
           keys_with_prefix(api::kProfileCacheByUsernamePrefix).size() +
           keys_with_prefix(api::kProfileCacheByDisplayNamePrefix).size();
  }

  // A member, so it is in place before SetUp and until after TearDown; now() + 1 must still lie
  // ahead when the pruning reads the time.
  veltra::testing::VirtualClock clock_;
};

TEST_F(PruneClientCaches, ExpiredOrUndecodableChatsGoWithTheirSeenMarks) {
  put_chat("live", now() + 1);
  put_seen("live");
  put_chat("expiring-now", now());
  put_seen("expiring-now");
  put_chat("expired", now() - 86'400'000);
  put_seen("expired");
  app_client_store::detail::put_bytes(local_store::chat_messages_key("broken"), kUndecodable);
  put_seen("broken");
  // No chat list exists under this id, so the chat scan never meets it; only the pass over the
  // seen marks can remove it.
  put_seen("never-cached");
  put_chat("unseen", now() + 1000);

  prune_client_caches();

  EXPECT_EQ(keys(local_store::kChatMessagesPrefix),
            (std::set<std::string>{local_store::chat_messages_key("live"),
                                   local_store::chat_messages_key("unseen")}));
  EXPECT_EQ(keys(local_store::kSeenPrefix), std::set<std::string>{local_store::seen_key("live")});
}

TEST_F(PruneClientCaches, ExpiredOrUndecodableSearchesAndEveryArchiveSearchListGo) {
  put_search("cats", now() + 1);
  put_search("dogs", now());
  put_search("owls", now() - 1);
  app_client_store::detail::put_bytes(std::string(kSearchCachePrefix) + "broken", kUndecodable);
  // What an archive's search kept per typed prefix, valid for days yet.
  put_search("archive.trip.h", now() + 86'400'000);
  // Both archive lists decode and have a day left, so only the prefix check, which comes before
  // the read, can remove them.
  put_search("archive.trip.he", now() + 86'400'000);
  // Another area's key that merely starts alike is not a search.
  app_client_store::detail::put_bytes("app.searches_seen", kUndecodable);

  prune_client_caches();

  EXPECT_EQ(keys(kSearchCachePrefix), std::set<std::string>{std::string(kSearchCachePrefix) + "cats"});
  // The value would not decode either; it stays because the scanned prefix ends in a dot, where
  // this key has an "e".
  EXPECT_EQ(keys("app.searches_seen").size(), 1u);
}

TEST_F(PruneClientCaches, ProfileCachesAreCappedTogetherOldestFirst) {
  const std::string_view prefixes[] = {api::kProfileCachePrefix, api::kProfileCacheByUsernamePrefix,
                                       api::kProfileCacheByDisplayNamePrefix};
  // The excess is the total less 4,000, taken from the lowest times up. With 4,001 decodable and 2
  // undecodable entries it is 3: both undecodable ones go at time 0, then n = 0 at time 1000. With
  // 3,999 and 3 it is 2, so one undecodable entry stays.
  struct Case {
    const char* what;
    int decodable;    // spread over the three caches, cached_at_ms = 1000 + n
    int undecodable;  // in the display-name cache
    std::size_t left;
    std::vector<int> gone;  // decodable entries expected to go, by n
    std::size_t undecodable_left;
  } cases[] = {
      {"at the cap", 4000, 0, 4000, {}, 0},       {"one over", 4001, 0, 4000, {0}, 0},
      {"two over", 4002, 0, 4000, {0, 1}, 0},     {"undecodable ones go first", 3999, 3, 4000, {}, 1},
      {"then the oldest", 4001, 2, 4000, {0}, 0}, {"far under", 10, 3, 13, {}, 3},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    // Neighbouring ages fall into different caches, so the oldest entries can only be found by
    // ordering all three together.
    for (int n = 0; n < c.decodable; ++n) put_profile(prefixes[n % 3], n, 1000 + n);
    for (int n = 0; n < c.undecodable; ++n) {
      app_client_store::detail::put_bytes(fmt::format("{}broken{}", api::kProfileCacheByDisplayNamePrefix, n),
                                          kUndecodable);
    }

    prune_client_caches();

    EXPECT_EQ(profile_count(), c.left) << c.what;
    for (int n : c.gone) {
      EXPECT_FALSE(app_client_store::get_value<store::CachedContact>(fmt::format("{}{}", prefixes[n % 3], n)))
          << c.what << ": entry " << n;
    }
    // The gone lists run from 0 without gaps, so their length is the n of the oldest entry that
    // must stay.
    const int oldest_kept = static_cast<int>(c.gone.size());
    EXPECT_TRUE(app_client_store::get_value<store::CachedContact>(
        fmt::format("{}{}", prefixes[oldest_kept % 3], oldest_kept)))
        << c.what << ": entry " << oldest_kept;
    EXPECT_EQ(keys(std::string(api::kProfileCacheByDisplayNamePrefix) + "broken").size(), c.undecodable_left)
        << c.what;
  }
}

}  // namespace
}  // namespace tavik::cache_eviction
