// The new-messages banner's count and text, and the access notice, over the
// chat view's real state and layout.

#include "src/ui/chat_view/mod/new_messages_banner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/app/device_time/device_time.h"
#include "src/ui/chat_view/chat_messages/message_order.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::ChatViewProbe;
using testing::probed_state;
using veltra::testing::TestDom;

// Serves both as the chat id and as the end of the stored mark's key; the two must match for the
// view to find its mark.
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
// 2025-12-31 21:30 UTC; the test clock stands at 2026-01-01 00:00 UTC.
constexpr std::int64_t kLastYear = 1767216600;

// The text is made from the local id, and times are in seconds. The server id is given separately,
// so that a row can have a high local id and still be old.
wire::ChatMessage msg(std::uint32_t id, std::int64_t sent_at, std::int64_t server_id, bool own = false) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent_at);
  m.set_server_message_id(server_id);
  m.set_is_outgoing(own);
  m.set_text("m" + std::to_string(id));
  return m;
}

TEST(NewMessagesText, LocalTimeByDay) {
  // GMT+2; now is 2026-06-10 20:00 local.
  app_client_store::testing::start_fresh_account();
  // The offset is in minutes and moves the day boundary as well as the clock: 1781047800 is 23:30
  // UTC on June 9, but 1:30 AM on June 10 here, the same local day as `now`, so no date is shown.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(120);
  const std::int64_t now = 1781114400;
  struct Case {
    const char* name;
    std::size_t count;
    std::int64_t sent_at;
    std::string expected;
  };
  // The year appears when the local year differs from that of `now`: 1767216600 is 21:30 UTC on
  // December 31, and two hours later it is still 2025.
  const Case cases[] = {
      {"today, the plural for one", 1, 1781096700, "1 new messages since 3:05 PM"},
      {"yesterday: month and day", 3, 1781010300, "3 new messages since Jun 9, 3:05 PM"},
      {"last year: the year too", 2, 1767216600, "2 new messages since Dec 31 2025, 11:30 PM"},
      {"yesterday in UTC, today here", 1, 1781047800, "1 new messages since 1:30 AM"},
      {"no time", 4, 0, "4 new messages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(new_messages_text(c.count, c.sent_at, now), c.expected);
  }
  // This test has no fixture, so it cleans up after itself.
  app_client_store::testing::start_fresh_account();
}

TEST(NewMessagesAfter, OwnMessagesAndTheMark) {
  const std::vector<wire::ChatMessage> list = {msg(1, 10, 100), msg(2, 20, 200), msg(3, 30, 300, true),
                                               msg(4, 40, 400)};
  EXPECT_TRUE(new_messages_after(list, std::nullopt, std::nullopt).empty()) << "no mark, none new";
  // Ids 3 and 4 lie above the mark of 2, and 3 is the user's own, which leaves 4.
  const auto fresh = new_messages_after(list, 2u, list[1]);
  ASSERT_EQ(fresh.size(), 1u) << "the own message does not count";
  EXPECT_EQ(fresh[0]->id(), 4u);
  EXPECT_TRUE(new_messages_after(list, 4u, list[3]).empty());
  // A boundary kept under another mark leaves the local-id rule alone.
  EXPECT_EQ(new_messages_after(list, 1u, list[3]).size(), 2u);
}

// Mounts the chat view through a probe that exposes its state as `probed_state`, so a test can
// change signals and read the banner back from the rendered DOM.
class Banner : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // The DOM goes first, while the state and the account it was built on still exist.
    dom_.reset();
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }
  // Call it before `mount`, so that the mark is in place when the chat opens.
  static void store_mark(const std::string& key, std::int64_t value) {
    store::I64Value v;
    v.set_value(value);
    app_client_store::set_value("app.chat.last_seen." + key, v);
  }
  // The messages come in as preloaded ones, so a test decides exactly what the list holds when the
  // chat opens. Settling lets the view finish its work before anything is read.
  void mount(std::string chat_id, std::vector<wire::ChatMessage> list, bool is_group = false) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Dee";
    p.is_group = is_group;
    p.hide_composer = true;
    p.preloaded_messages = ChatMessageList{std::move(list)};
    dom_.emplace(ChatViewProbe, std::move(p));
    dom_->settle();
  }
  const ChatViewState& s() { return *probed_state; }
  // A missing banner becomes "(none)", so one string comparison covers both its presence and its
  // wording.
  std::string banner() {
    auto id = dom_->find_by_attribute("data-app-test", "new-messages-banner");
    return id ? dom_->text(*id) : "(none)";
  }
  // Stands in for a merge: the new rows are joined to the present list and the whole is sorted, so
  // an older page lands above the marked message whatever its local ids.
  void add(std::vector<wire::ChatMessage> more) {
    ChatMessageList next = s().messages.peek();
    std::vector<wire::ChatMessage> all = next.items;
    for (auto& m : more) all.push_back(std::move(m));
    sort_messages(all);
    s().messages.set(ChatMessageList{std::move(all)});
    dom_->settle();
  }

  // Optional, so that a test can drop one view and mount another in the same run.
  std::optional<TestDom> dom_;
};

TEST_F(Banner, CountsOthersAfterTheMarkAndCloses) {
  store_mark(kDm, 2);
  mount(kDm, {msg(1, kLastYear - 60, 100), msg(2, kLastYear - 30, 200), msg(3, kLastYear, 300),
              msg(4, kLastYear + 60, 400, true), msg(5, kLastYear + 120, 500)});
  // Ids 3, 4 and 5 are above the mark and 4 is the user's own, hence 2. The time is that of
  // message 3, the first new one, and the year shows because the test clock already stands in
  // 2026.
  EXPECT_EQ(banner(), "2 new messages since Dec 31 2025, 9:30 PM");

  auto close = dom_->find_by_attribute("data-app-test", "new-messages-banner-close");
  ASSERT_TRUE(close);
  dom_->click(*close);
  dom_->settle();
  EXPECT_EQ(banner(), "(none)");
  // Message 6 would raise the count to 3 if closing did not hold for later arrivals.
  add({msg(6, kLastYear + 180, 600)});
  EXPECT_EQ(banner(), "(none)") << "dismissed, whatever the count";
}

TEST_F(Banner, OwnMessagesOnlyShowNothing) {
  // Ids 2 and 3 are above the mark, but both are the user's own, so the count is zero and no
  // banner is drawn.
  store_mark(kDm, 1);
  mount(kDm, {msg(1, kLastYear, 100), msg(2, kLastYear + 1, 200, true), msg(3, kLastYear + 2, 300, true)});
  EXPECT_EQ(banner(), "(none)");
}

TEST_F(Banner, NeverInHomeOrNotes) {
  // The direct chat is the control: with the same messages and mark it must show the banner, which
  // proves that "home" and "self" hide it for their own sake.
  for (const char* chat : {"home", "self", kDm}) {
    SCOPED_TRACE(chat);
    mount(chat, {msg(1, kLastYear, 100), msg(2, kLastYear + 1, 200)});
    // The mark is set on the live state instead of the store, so all three chats have one, however
    // each loads it.
    s().last_seen_message_id.set(1u);
    dom_->settle();
    EXPECT_EQ(banner() == "(none)", std::string(chat) != kDm);
    dom_.reset();
    probed_state.reset();
  }
}

TEST_F(Banner, AnOlderPageAddsNothingALiveMessageAddsOne) {
  store_mark(kDm, 2);
  mount(kDm, {msg(1, kLastYear - 60, 100), msg(2, kLastYear - 30, 200), msg(3, kLastYear, 300)});
  EXPECT_EQ(banner(), "1 new messages since Dec 31 2025, 9:30 PM");

  // An older history page: fresh, higher local ids, earlier in the list.
  add({msg(4, kLastYear - 600, 40), msg(5, kLastYear - 500, 50)});
  // Ids 4 and 5 are above the mark of 2, but their times put them before message 2, the boundary,
  // so the count stays at 1.
  EXPECT_EQ(banner(), "1 new messages since Dec 31 2025, 9:30 PM");

  add({msg(6, kLastYear + 60, 600)});
  // Message 6 sorts after the boundary and counts. The time still belongs to message 3, which
  // remains the first new one.
  EXPECT_EQ(banner(), "2 new messages since Dec 31 2025, 9:30 PM");
}

TEST_F(Banner, AccessNoticeBorderFollowsTheCode) {
  struct Case {
    const char* code;
    const char* border;
  };
  // Two codes other than "group_deleted" show that orange is the general case and red the
  // exception.
  for (const Case& c : {Case{"group_deleted", "#FF3B30"}, Case{"group_muted", "#FF9500"},
                        Case{"group_region_blocked", "#FF9500"}}) {
    SCOPED_TRACE(c.code);
    // Refusals are kept by chat id, so the key must be the id mounted below.
    history_sync::GROUP_ACCESS_DENIALS.set({{"chan-x", {c.code, "This group was deleted by its owner."}}});
    mount("chan-x", {}, true);
    auto notice = dom_->find_by_attribute("data-app-test", "chat-access-notice");
    ASSERT_TRUE(notice);
    // The text is the stored reason, the same for all three codes; the code affects the border.
    EXPECT_EQ(dom_->text(*notice), "This group was deleted by its owner.");
    EXPECT_NE(
        dom_->attribute(*notice, "style").value_or("").find(std::string("border: 1px solid ") + c.border),
        std::string::npos);
    dom_.reset();
    probed_state.reset();
  }
  // Clearing the refusals sets up the last check and also keeps them from reaching later tests, as
  // the map is global.
  history_sync::GROUP_ACCESS_DENIALS.set({});
  mount("chan-x", {}, true);
  EXPECT_FALSE(dom_->find_by_attribute("data-app-test", "chat-access-notice")) << "no refusal, no notice";
}

}  // namespace
}  // namespace tavik::chat_view
