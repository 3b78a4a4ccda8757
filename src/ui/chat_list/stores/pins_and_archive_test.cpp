#include "src/ui/chat_list/stores/pins_and_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"

namespace tavik::chat_list {
namespace {

class PinsAndArchive : public api::StandInTest {
 protected:
  static nlohmann::json flag_posts(const std::string& chat) {
    return stand_in().requests("chat_api", "/v1/me/chat-view/" + chat);
  }
};

TEST_F(PinsAndArchive, ArchivingUnpinsEveryPinnedChatButSelfAndTellsTheServerOnce) {
  // "kept-pin" is pinned but not archived, so it must survive; "pinned" stands twice in the order
  // below, and both places must go.
  PIN_OVERRIDES.set({{"pinned", true}, {"self", true}, {"kept-pin", true}, {"unpinned", false}});
  PINNED_ORDER.set({"kept-pin", "pinned", "self", "pinned"});
  save_archived_chats({"pinned", "self", "unpinned", "plain"});

  EXPECT_EQ(reload_archived_chats(), (ArchivedChats{"pinned", "plain", "self", "unpinned"}));
  EXPECT_EQ(PIN_OVERRIDES.peek(),
            (PinOverrides{{"kept-pin", true}, {"pinned", false}, {"self", true}, {"unpinned", false}}));
  EXPECT_EQ(PINNED_ORDER.peek(), (std::vector<std::string>{"kept-pin", "self"}));
  EXPECT_EQ(load_pin_overrides(), PIN_OVERRIDES.peek());
  EXPECT_EQ(load_pinned_order(), PINNED_ORDER.peek());
  EXPECT_TRUE(is_chat_pinned("self", false));
  EXPECT_FALSE(is_chat_pinned("pinned", true));
  EXPECT_TRUE(is_chat_pinned("no-override", true));

  // The request runs in the background, so the test has to keep the loop going until it arrives.
  ASSERT_TRUE(veltra::testing::run_until([] { return flag_posts("pinned").size() == 1; }));
  EXPECT_EQ(flag_posts("pinned")[0].at("body_text"), R"({"pinned":false})");
  EXPECT_TRUE(flag_posts("self").empty());
  EXPECT_TRUE(flag_posts("unpinned").empty());
}

TEST_F(PinsAndArchive, ArchivingWhatIsNotPinnedWritesOnlyTheArchive) {
  save_archived_chats({"plain"});
  EXPECT_EQ(reload_archived_chats(), ArchivedChats{"plain"});
  // A null here means the key was never written, which tells the early return apart from saving an
  // empty map.
  EXPECT_EQ(app_client_store::detail::stored_bytes(kPinOverridesKey), nullptr);
  EXPECT_EQ(app_client_store::detail::stored_bytes(kPinnedOrderKey), nullptr);
}

}  // namespace
}  // namespace tavik::chat_list
