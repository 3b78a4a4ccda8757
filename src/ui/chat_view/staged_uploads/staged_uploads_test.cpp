// Pictures staged in the page: queued once in the outbox and discarded
// with their staged bytes.
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

// Every test starts and ends on a fresh account, so that outbox entries queued by one test don't
// reach the next.
class StagedUploads : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Walks one staged picture from queue to discard and checks that an entry of another id is left
// alone.
TEST_F(StagedUploads, AStagedPictureIsQueuedOnceAndADiscardRemovesItAndItsBytes) {
  TestDom dom([] { return veltra::empty(); });
  pending_avatar_marker("up-1", "group-photo:grp-1");
  // The repeated id must change nothing: three calls leave two entries, with "up-1" still first.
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

  // The outbox entry goes during the call itself, while the bytes' deletion is a spawned task, so
  // the page has to settle before its script can be looked at.
  discard_staged_group_photo("up-1");
  dom.settle();
  ASSERT_EQ(api::load_outbox().size(), 1u);
  EXPECT_EQ(api::load_outbox()[0].nonce(), "up-2");
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("up-1"), std::string::npos) << "the staged bytes' deletion";
  // Answers the page script the deletion waits for, so that the task can finish before the next
  // step.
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

// The staged bytes the drain asks for, by nonce: a picture whose owner can
// take it is uploaded as soon as it is queued or moved to that owner.
class StagedUploadsDrain : public StagedUploads {
 protected:
  void SetUp() override {
    StagedUploads::SetUp();
    api::OutboxMediaBackend backend;
    // Records the nonce the drain asks for and then reports no bytes. An entry in `read_`
    // therefore proves that a drain ran and reached this picture, without any upload.
    backend.read_staged = [this](std::string nonce) -> veltra::Task<std::optional<api::StagedMedia>> {
      read_.push_back(nonce);
      co_return std::nullopt;
    };
    backend.upload =
        [](api::MediaUploadRequest,
           std::function<void(std::string)>) -> veltra::Task<std::expected<api::UploadedBlob, std::string>> {
      co_return std::unexpected(std::string("unused"));
    };
    // The backend's closure points at this fixture, so TearDown must take it out again before the
    // fixture goes.
    api::install_outbox_media_backend(std::move(backend));
    api::SendPathServices services;
    services.apply_photo = [](std::string, std::string) -> veltra::Task<bool> { co_return true; };
    api::install_send_path_services(std::move(services));
  }
  void TearDown() override {
    api::testing::reset_outbox_media_backend();
    api::testing::reset_send_path_services();
    StagedUploads::TearDown();
  }
  std::vector<std::string> read_;
};

// Covers each kind of owner. The bare "group-photo:" names no group, as it is no longer than the
// prefix, and must start nothing, just like the form of a group not created yet.
TEST_F(StagedUploadsDrain, APictureForAnOwnerThatTakesItIsUploadedAtOnce) {
  struct Case {
    std::string owner;
    bool uploaded_now;
  };
  const std::vector<Case> cases = {
      {"avatar-self", true},
      {"group-photo:grp-1", true},
      {"new-group-form", false},
      {"group-photo:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    TestDom dom([] { return veltra::empty(); });
    read_.clear();
    pending_avatar_marker("up-" + c.owner, c.owner);
    dom.settle();
    EXPECT_EQ(read_, c.uploaded_now ? std::vector<std::string>{"up-" + c.owner} : std::vector<std::string>{});
    // Takes the case's entry out, so that the next case's drain finds only its own picture in the
    // queue.
    api::outbox_remove_matching("up-" + c.owner);
  }
}

// The same entry is seen twice by the code: queued for the form it starts no drain, then its
// changed owner does. The nonce stays "up-1" throughout, so the drain asks for the bytes under the
// id they were staged with.
TEST_F(StagedUploadsDrain, ANewGroupsPhotoIsUploadedOnceMovedToTheGroup) {
  TestDom dom([] { return veltra::empty(); });
  pending_avatar_marker("up-1", "new-group-form");
  dom.settle();
  EXPECT_TRUE(read_.empty()) << "the form keeps its pick until the group exists";
  retarget_staged_group_photo("up-1", "group-photo:grp-9");
  dom.settle();
  EXPECT_EQ(read_, std::vector<std::string>{"up-1"});
}

}  // namespace
}  // namespace tavik::chat_view
