// Pictures staged in the page: queued once in the outbox and discarded
// with their staged bytes.
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

class StagedUploads : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(StagedUploads, AStagedPictureIsQueuedOnceAndADiscardRemovesItAndItsBytes) {
  TestDom dom([] { return veltra::empty(); });
  pending_avatar_marker("up-1", "group-photo:grp-1");
  pending_avatar_marker("up-1", "group-photo:grp-1");
  pending_avatar_marker("up-2", "new-group-form");
  const auto stored = api::load_outbox();
  ASSERT_EQ(stored.size(), 2u) << "the same id queued once";
  EXPECT_EQ(stored[0].nonce(), "up-1");
  EXPECT_EQ(stored[0].channel_id(), "group-photo:grp-1");
  EXPECT_EQ(stored[0].body(), "[pending-avatar:up-1]");
  EXPECT_TRUE(stored[0].attach_compress());
  EXPECT_FALSE(stored[0].has_kind()) << "no origin";
  EXPECT_GT(stored[0].queued_at_ms(), 0);

  discard_staged_group_photo("up-1");
  dom.settle();
  ASSERT_EQ(api::load_outbox().size(), 1u);
  EXPECT_EQ(api::load_outbox()[0].nonce(), "up-2");
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("up-1"), std::string::npos) << "the staged bytes' deletion";
  dom.document().last()->page_return("ok");
  dom.settle();

  // An id that matches no entry still has its staged bytes deleted.
  discard_staged_group_photo("up-9");
  dom.settle();
  EXPECT_EQ(api::load_outbox().size(), 1u);
  EXPECT_NE(dom.document().last()->source().find("up-9"), std::string::npos);
  dom.document().last()->page_return("ok");
  dom.settle();
}

}  // namespace
}  // namespace tavik::chat_view
