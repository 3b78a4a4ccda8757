#include <gtest/gtest.h>

#include <string>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/history_sync/dm_channel_tasks.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::history_sync {
namespace {

class DmChannels : public api::StandInTest {
 protected:
  void SetUp() override { StandInTest::SetUp(); }
};

TEST_F(DmChannels, DmHistoryBootstrapMergesTheFirstPage) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  stand_in().put_state("history/" + dm,
                       {{"rows",
                         {{{"message_id", 5}, {"author_id", "tavikaccountid9"}, {"body", "hi"}},
                          {{"message_id", 6}, {"author_id", "tavikaccountid7"}, {"body", "yo"}}}}});
  // No own account is passed, so the signed-in one decides which rows are outgoing: of ids 5 and
  // 6, only 6 was written by tavikaccountid7.
  EXPECT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 2u);
  EXPECT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 0u) << "nothing new the second time";
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").at(0).at("query"),
            "channel_id=" + dm + "&limit=100");
  const auto messages = chat_local::load_cached_chat_messages(dm).value();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_FALSE(messages[0].is_outgoing());
  EXPECT_TRUE(messages[1].is_outgoing()) << "the signed-in account's row";

  EXPECT_EQ(run(bootstrap_dm_history("app-dm:none", std::nullopt)), 0u) << "a refusal is an answer";
  // A 503 has to come back as none, where the refusal above gave 0: a caller that got 0 would take
  // the page as done.
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"service", "chat_api"},
                        {"action", "respond"},
                        {"status", 503},
                        {"count", 1}});
  EXPECT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), std::nullopt) << "a failed server: still owed";
}

// Stands for the open chat view: renders whenever its message list is written.
int open_chat_renders = 0;
veltra::Element OpenChatMessages() {
  ++open_chat_renders;
  // read() ties this component to the list, so a set() renders it again even when the items stay
  // the same.
  return veltra::html::div({}, std::to_string(chat_view::CHAT_MESSAGES.read().items.size()));
}

TEST_F(DmChannels, NewHistoryRowsRerenderTheOpenChat) {
  signal_queue::testing::reset_refresh_tick_throttle();
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  stand_in().put_state("history/" + dm, {{"rows", {{{"message_id", 5}, {"body", "hi"}}}}});
  wire::ChatMessage shown;
  shown.set_text("shown");
  chat_view::CHAT_MESSAGES.set({{shown}});
  veltra::testing::TestDom dom(OpenChatMessages);
  // The counter is global and the mount has already raised it, so the checks below compare against
  // this value.
  const int first = open_chat_renders;

  ASSERT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 1u);
  dom.settle();
  EXPECT_EQ(signal_queue::REFRESH_TICK.peek(), 1u);
  EXPECT_EQ(open_chat_renders, first + 1);
  ASSERT_EQ(chat_view::CHAT_MESSAGES.peek().items.size(), 1u);
  EXPECT_EQ(chat_view::CHAT_MESSAGES.peek().items[0].text(), "shown") << "written back as it was";

  // With the throttle clear a bump would get through, so a tick still at 1 shows that none was
  // queued.
  signal_queue::testing::reset_refresh_tick_throttle();
  ASSERT_EQ(run(bootstrap_dm_history(dm, std::nullopt)), 0u);
  dom.settle();
  EXPECT_EQ(signal_queue::REFRESH_TICK.peek(), 1u) << "nothing new: no bump";
  EXPECT_EQ(open_chat_renders, first + 1);
}

}  // namespace
}  // namespace tavik::history_sync
