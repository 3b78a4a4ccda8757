#include "src/ui/chat_local/seen_map.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {
namespace {

class SeenMapRead : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
};

TEST_F(SeenMapRead, AbsentOrUnreadableMapIsEmpty) {
  EXPECT_TRUE(decode_seen_map("c").seen().empty());

  SeenMap stored;
  (*stored.mutable_seen())[42] = 1'767'225'600;
  app_client_store::set_value(local_store::seen_key("c"), stored);
  EXPECT_EQ(decode_seen_map("c").seen().at(42), 1'767'225'600);

  app_client_store::detail::put_bytes(local_store::seen_key("c"), "\x0a\x04\x08\x2a\x10");  // entry cut short
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(decode_seen_map("c").seen().empty());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "app_client_store: decode failed for key app.chat.seen.c: "
            "SeenMap.seen: length runs past the end of the record\n");
}

}  // namespace
}  // namespace tavik::chat_local
