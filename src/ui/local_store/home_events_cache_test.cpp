/*
 * Checks both limits of save_home_events_capped and what it stores when nothing is kept. Events
 * get rising ids from 1, so the first stored id shows how many old ones were dropped. For the byte
 * limit, events_of_size builds lists whose encoding hits a chosen size exactly, which lets the
 * cases sit right at the cap and just past it.
 */
#include "src/ui/local_store/home_events_cache.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::local_store {
namespace {

using store::HomeEventRecord;
using store::HomeEventRecordsList;

class HomeEventsCache : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  static HomeEventRecord event(std::uint32_t id, std::string text) {
    HomeEventRecord e;
    e.set_id(id);
    e.set_text(std::move(text));
    // A fixed time keeps the encoded size of an event the same on every run.
    e.set_created_at(1'767'225'600);
    return e;
  }
  static std::vector<std::uint32_t> stored_ids() {
    std::vector<std::uint32_t> ids;
    for (const auto& e : app_client_store::get_value<HomeEventRecordsList>(kHomeEventsKey)->entries())
      ids.push_back(e.id());
    return ids;
  }
  static std::size_t stored_size() { return app_client_store::detail::find_bytes(kHomeEventsKey)->size(); }

  // `small` tiny events, then events of about 100 KB whose list encodes to exactly `size` bytes.
  static std::vector<HomeEventRecord> events_of_size(std::size_t small, std::size_t size) {
    // The tiny events come first, so they are the oldest and go first; the large ones behind them
    // bring the total near the cap with few entries.
    std::vector<HomeEventRecord> out;
    for (std::uint32_t i = 1; i <= small; ++i) out.push_back(event(i, "x"));
    HomeEventRecordsList list;
    for (const auto& e : out) *list.add_entries() = e;
    std::uint32_t id = static_cast<std::uint32_t>(small);
    while (list.ByteSizeLong() + 100'000 < size) {
      out.push_back(event(++id, std::string(100'000, 'y')));
      *list.add_entries() = out.back();
    }
    out.push_back(event(++id, ""));
    *list.add_entries() = out.back();
    // Length prefixes grow with the text, so settle the last text's length in steps.
    for (int step = 0; step < 8 && list.ByteSizeLong() != size; ++step) {
      // The difference is signed because a step can overshoot: once the text passes 127 bytes its
      // length needs a second byte, and the enclosing event's length grows as well. The next step
      // then shortens the text by the excess.
      const auto diff = static_cast<std::ptrdiff_t>(size) - static_cast<std::ptrdiff_t>(list.ByteSizeLong());
      out.back().mutable_text()->resize(
          static_cast<std::size_t>(static_cast<std::ptrdiff_t>(out.back().text().size()) + diff), 'z');
      *list.mutable_entries()->rbegin() = out.back();
    }
    // The loop gives up after eight steps, so this reports a size that was not reached.
    EXPECT_EQ(list.ByteSizeLong(), size);
    return out;
  }
};

TEST_F(HomeEventsCache, KeepsTheNewestTwoThousandEvents) {
  std::vector<HomeEventRecord> events;
  for (std::uint32_t id = 1; id <= 2'001; ++id) events.push_back(event(id, "note"));
  // The events are passed as a copy, so the vector is still whole for the second save below.
  save_home_events_capped(events);
  const auto ids = stored_ids();
  ASSERT_EQ(ids.size(), 2'000u);
  EXPECT_EQ(ids.front(), 2u);
  EXPECT_EQ(ids.back(), 2'001u);

  // Cutting the vector to exactly the limit removes only id 2,001; a full list at the limit must
  // be kept entirely.
  events.resize(2'000);
  save_home_events_capped(events);
  EXPECT_EQ(stored_ids().size(), 2'000u);
}

TEST_F(HomeEventsCache, BytesCapDropsAsFewOldestEventsAsNeeded) {
  // One byte of tag and one of length suffice because the event is shorter than 128 bytes. Ids 1
  // to 3 each encode in one byte, so the three tiny events are equally large.
  const std::size_t tiny = event(1, "x").ByteSizeLong() + 2;  // with its tag and length
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t dropped;
  };
  const Case cases[] = {
      {"exactly the cap", kHomeEventsCapBytes, 0},
      {"one byte over", kHomeEventsCapBytes + 1, 1},
      {"one byte more than a tiny event over", kHomeEventsCapBytes + tiny + 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto events = events_of_size(3, c.size);
    const std::size_t count = events.size();
    save_home_events_capped(events);
    const auto ids = stored_ids();
    ASSERT_EQ(ids.size(), count - c.dropped);
    EXPECT_EQ(ids.front(), 1 + c.dropped);
    EXPECT_LE(stored_size(), kHomeEventsCapBytes);
  }
}

TEST_F(HomeEventsCache, NothingThatFitsStoresAPresentEmptyFeed) {
  // The text alone fills the cap, so the tag and length bytes around it push the single event
  // over. The second input has no events to begin with.
  for (auto events : {std::vector<HomeEventRecord>{event(1, std::string(kHomeEventsCapBytes, 'z'))},
                      std::vector<HomeEventRecord>{}}) {
    // Removing the key first means that the record found below was written by this save and not by
    // the previous round.
    app_client_store::remove_value(kHomeEventsKey);
    save_home_events_capped(std::move(events));
    ASSERT_NE(app_client_store::detail::find_bytes(kHomeEventsKey), nullptr);
    // A list without entries serializes to zero bytes, so presence of the key is what separates an
    // empty feed from none.
    EXPECT_EQ(stored_size(), 0u);
    auto read = app_client_store::get_value<HomeEventRecordsList>(kHomeEventsKey);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries_size(), 0);
  }
}

}  // namespace
}  // namespace tavik::local_store
