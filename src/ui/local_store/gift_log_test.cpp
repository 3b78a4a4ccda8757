/*
 * Checks mark_gift_logged against a store that is reset around each test. The helpers write and
 * read the list through the typed store calls, while stored_bytes looks at the raw record, so a
 * test can tell an untouched record from a rewritten one. The cap test builds logs of an exact
 * encoded size and compares what survives with the expected tail.
 */
#include "src/ui/local_store/gift_log.h"

#include <gtest/gtest.h>

#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::local_store {
namespace {

using store::Int64ListValue;

class GiftLog : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  static void store_log(const std::vector<std::int64_t>& ids) {
    Int64ListValue log;
    log.mutable_values()->Add(ids.begin(), ids.end());
    app_client_store::set_value(kGiftLoggedIdsKey, log);
  }
  static std::vector<std::int64_t> stored_ids() {
    auto log = app_client_store::get_value<Int64ListValue>(kGiftLoggedIdsKey);
    return log ? std::vector<std::int64_t>(log->values().begin(), log->values().end())
               : std::vector<std::int64_t>{};
  }
  // The key must be present, because the result of find_bytes is dereferenced without a check.
  static std::string stored_bytes() { return *app_client_store::detail::find_bytes(kGiftLoggedIdsKey); }
};

TEST_F(GiftLog, NewIdIsAppendedAndALoggedOneChangesNothing) {
  EXPECT_TRUE(mark_gift_logged(7));
  EXPECT_TRUE(mark_gift_logged(-3));
  EXPECT_EQ(stored_ids(), (std::vector<std::int64_t>{7, -3}));
  const std::string before = stored_bytes();
  EXPECT_FALSE(mark_gift_logged(7));
  // Comparing raw bytes is stricter than comparing ids: the record must keep its exact encoding
  // after a repeated id.
  EXPECT_EQ(stored_bytes(), before);
}

// The record announces five payload bytes but carries one, so the typed read fails and logs it;
// the new id then starts a list of its own.
TEST_F(GiftLog, UndecodableLogIsReplacedByAFreshOne) {
  app_client_store::detail::put_bytes(kGiftLoggedIdsKey, "\x0a\x05\x80");  // packed list cut short
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(mark_gift_logged(5));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("decode failed for key app.chat.gift_logged_ids"),
            std::string::npos);
  EXPECT_EQ(stored_ids(), std::vector<std::int64_t>{5});
}

// Ids whose packed payload (with the new id 100, one byte) is `payload`
// bytes, after the given leading ids: 3-byte ids, padded with 2-byte ones.
std::vector<std::int64_t> log_with_payload(std::vector<std::int64_t> leading, std::size_t leading_bytes,
                                           std::size_t payload) {
  std::size_t rest = payload - leading_bytes - 1;
  // Picks the count of 2-byte ids that leaves a multiple of 3. With rest = 10 the remainder is 1,
  // so two 2-byte ids take 4 bytes and two 3-byte ids take the other 6. A rest of exactly 1 cannot
  // be built this way.
  const std::size_t two_byte = rest % 3 == 0 ? 0 : (rest % 3 == 2 ? 1 : 2);
  const std::size_t three_byte = (rest - 2 * two_byte) / 3;
  for (std::size_t i = 0; i < two_byte; ++i) leading.push_back(200 + static_cast<std::int64_t>(i));
  // Varints take 3 bytes from 16,384 to 2,097,151. A payload near the cap needs about 699,000 such
  // ids, so counting up from 20,000 stays inside that range.
  for (std::size_t i = 0; i < three_byte; ++i) leading.push_back(20'000 + static_cast<std::int64_t>(i));
  return leading;
}

TEST_F(GiftLog, CapDropsAsFewOldestIdsAsNeeded) {
  // The record is tag + 3-byte length + payload, so it is payload + 4 bytes.
  struct Case {
    const char* name;
    std::vector<std::int64_t> leading;
    std::size_t leading_bytes;
    std::size_t record_size;  // with the new id
    std::size_t dropped;
  };
  // In the third case dropping id 1 leaves the record one byte over, so id 2 must go too. In the
  // last one, -1 takes 10 bytes, so dropping it alone ends 9 bytes under the cap.
  const Case cases[] = {
      {"exactly the cap", {1}, 1, kGiftLogCapBytes, 0},
      {"one byte over", {1}, 1, kGiftLogCapBytes + 1, 1},
      {"two one-byte ids needed", {1, 2}, 2, kGiftLogCapBytes + 2, 2},
      {"one large id frees more than needed", {-1}, 10, kGiftLogCapBytes + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so each case clears the store itself.
    app_client_store::testing::reset_store();
    const auto ids = log_with_payload(c.leading, c.leading_bytes, c.record_size - 4);
    Int64ListValue whole;
    whole.mutable_values()->Add(ids.begin(), ids.end());
    whole.add_values(100);
    // Proves the built list has the intended size before the trim is judged; otherwise a mistake
    // in the padding would look like a mistake in the cap.
    ASSERT_EQ(whole.ByteSizeLong(), c.record_size);
    store_log(ids);
    ASSERT_TRUE(mark_gift_logged(100));
    std::vector<std::int64_t> expected(ids.begin() + static_cast<std::ptrdiff_t>(c.dropped), ids.end());
    expected.push_back(100);
    EXPECT_EQ(stored_ids(), expected);
    EXPECT_LE(stored_bytes().size(), kGiftLogCapBytes);
  }
}

}  // namespace
}  // namespace tavik::local_store
