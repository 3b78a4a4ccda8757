// The new-messages banner's count and text, and the access notice, over a
// real conversation and the real posting gate, as the chat view places them.

#include "src/ui/chat_view/message_list/new_messages_banner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_list {
namespace {

using veltra::testing::TestDom;

constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
// 2025-12-31 21:30 UTC; the test clock stands at 2026-01-01 00:00 UTC.
constexpr std::int64_t kLastYear = 1767216600;

// `id` is the local id the mark is compared with; `sent_at` gives the time the banner names. The
// two are set apart so that a test can give an old message a high local id.
wire::ChatMessage message_at(std::uint32_t id, std::int64_t sent_at, std::int64_t server_id,
                             bool own = false) {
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
  // Minutes east of UTC: `now` is 18:00 UTC, hence 20:00 here. 1781047800 lies 18.5 hours before
  // it, at 1:30 AM of the same local day.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(120);
  const std::int64_t now = 1781114400;
  struct Case {
    const char* name;
    std::size_t count;
    std::int64_t sent_at;
    std::string expected;
  };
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
  // The banner tests below expect UTC times (21:30 UTC as 9:30 PM), so the offset of 120 must not
  // outlive this test.
  app_client_store::testing::start_fresh_account();
}

TEST(NewMessagesAfter, OwnMessagesAndTheMark) {
  const std::vector<wire::ChatMessage> list = {message_at(1, 10, 100), message_at(2, 20, 200),
                                               message_at(3, 30, 300, true), message_at(4, 40, 400)};
  EXPECT_TRUE(new_messages_after(list, std::nullopt, std::nullopt).empty()) << "no mark, none new";
  // The boundary `list[1]` has id 2, the mark's own id, so it applies. Ids 1 and 2 fall to the
  // mark, 3 is an own message, 4 is left.
  const auto fresh = new_messages_after(list, 2u, list[1]);
  ASSERT_EQ(fresh.size(), 1u) << "the own message does not count";
  EXPECT_EQ(fresh[0]->id(), 4u);
  // The record that holds the mark is itself not new: 4 is not above 4.
  EXPECT_TRUE(new_messages_after(list, 4u, list[3]).empty());
  // A boundary kept under another mark leaves the local-id rule alone.
  EXPECT_EQ(new_messages_after(list, 1u, list[3]).size(), 2u);
}

// The chat the probe opens: its id, its messages and the last-seen mark the
// conversation opens with.
struct BannerOpening {
  std::string chat_id;
  bool is_group = false;
  std::vector<wire::ChatMessage> list;
  std::optional<std::uint32_t> mark;
};
// BannerProbe takes no arguments, so its input comes in through this global and its conversation
// goes out through the next one.
std::optional<BannerOpening> banner_opening;
std::optional<conversation::Conversation> banner_conversation;

// The banner and the notice over the chat's conversation, the banner shut
// for the chats the posting gate calls Home or notes.
veltra::Element BannerProbe() {
  // A reference into the global, also captured by the callbacks below: the opening must keep its
  // value for as long as the probe is mounted.
  const BannerOpening& o = *banner_opening;
  const conversation::Conversation c =
      conversation::use_conversation({.chat_id = o.chat_id,
                                      .group_id = "",
                                      .is_group = o.is_group,
                                      .chat_key = [&] { return o.chat_id; },
                                      .messages =
                                          [&](const std::string&) {
                                            // Copied because the list is sorted and moved away,
                                            // while the opening must stay whole for another call.
                                            std::vector<wire::ChatMessage> list = o.list;
                                            sort_messages(list);
                                            return chat_local::SharedMessages(std::move(list));
                                          },
                                      .last_seen_mark = [&](const std::string&) { return o.mark; }});
  const veltra::Signal<bool> dismissed = veltra::use_signal(false);
  // Stored at each render, so that a test can reach the signals the mounted view works with.
  banner_conversation = c;
  const PostingGate gate = derive_posting_gate(read_posting_gate_inputs(o.chat_id, "Dee", "", o.is_group));
  using namespace veltra::html;
  return div({},
             new_messages_banner({.messages = c.messages,
                                  .mark = c.last_seen_message_id,
                                  .boundary = c.last_seen_record,
                                  .dismissed = dismissed,
                                  .home_or_self = gate.is_home_or_self}),
             access_notice(o.chat_id));
}

class Banner : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // The view goes before the account is renewed, so the probe is no longer mounted when the
    // stores change under it.
    unmount();
    app_client_store::testing::start_fresh_account();
  }
  void mount(std::string chat_id, std::vector<wire::ChatMessage> list, std::optional<std::uint32_t> mark,
             bool is_group = false) {
    // Set before the probe is mounted, which dereferences it.
    banner_opening = BannerOpening{std::move(chat_id), is_group, std::move(list), mark};
    dom_.emplace(BannerProbe);
    dom_->settle();
  }
  void unmount() {
    // The DOM goes first, since the probe's callbacks refer to `banner_opening`.
    dom_.reset();
    banner_conversation.reset();
    banner_opening.reset();
  }
  const conversation::Conversation& s() { return *banner_conversation; }
  std::string banner() {
    auto id = dom_->find_by_attribute("data-app-test", "new-messages-banner");
    // A marker text tells an absent bar from one that is there with empty text.
    return id ? dom_->text(*id) : "(none)";
  }
  void add(std::vector<wire::ChatMessage> more) {
    ChatMessageList next = s().messages.peek();
    std::vector<wire::ChatMessage> all = next.items;
    for (auto& m : more) all.push_back(std::move(m));
    // Sorted after the append, so a record takes its place by the list's order and not by its
    // arrival; an older page ends up above the rest.
    sort_messages(all);
    s().messages.set(ChatMessageList{std::move(all)});
    dom_->settle();
  }

  std::optional<TestDom> dom_;
};

TEST_F(Banner, CountsOthersAfterTheMarkAndCloses) {
  mount(
      kDm,
      {message_at(1, kLastYear - 60, 100), message_at(2, kLastYear - 30, 200), message_at(3, kLastYear, 300),
       message_at(4, kLastYear + 60, 400, true), message_at(5, kLastYear + 120, 500)},
      2u);
  // Mark 2 rules out records 1 and 2, and 4 is an own message, so 3 and 5 count. Record 3 is the
  // first, at 21:30 UTC, and the clock already stands in 2026, so the year is named.
  EXPECT_EQ(banner(), "2 new messages since Dec 31 2025, 9:30 PM");

  auto close = dom_->find_by_attribute("data-app-test", "new-messages-banner-close");
  ASSERT_TRUE(close);
  dom_->click(*close);
  dom_->settle();
  EXPECT_EQ(banner(), "(none)");
  // Record 6 would raise the count to 3 if the bar were still open.
  add({message_at(6, kLastYear + 180, 600)});
  EXPECT_EQ(banner(), "(none)") << "dismissed, whatever the count";
}

TEST_F(Banner, OwnMessagesOnlyShowNothing) {
  mount(kDm,
        {message_at(1, kLastYear, 100), message_at(2, kLastYear + 1, 200, true),
         message_at(3, kLastYear + 2, 300, true)},
        1u);
  EXPECT_EQ(banner(), "(none)");
}

TEST_F(Banner, NeverInHomeOrNotes) {
  for (const char* chat : {"home", "self", kDm}) {
    SCOPED_TRACE(chat);
    mount(chat, {message_at(1, kLastYear, 100), message_at(2, kLastYear + 1, 200)}, std::nullopt);
    // The mark arrives after the mount, so the bar also has to follow a change of the signal.
    s().last_seen_message_id.set(1u);
    dom_->settle();
    // The direct chat is the control: the same list and mark do show a bar there, so its absence
    // in the other two comes from the posting gate.
    EXPECT_EQ(banner() == "(none)", std::string(chat) != kDm);
    // The next round replaces `banner_opening`, which the mounted probe still refers to, so the
    // view has to go first.
    unmount();
  }
}

TEST_F(Banner, AnOlderPageAddsNothingALiveMessageAddsOne) {
  mount(
      kDm,
      {message_at(1, kLastYear - 60, 100), message_at(2, kLastYear - 30, 200), message_at(3, kLastYear, 300)},
      2u);
  EXPECT_EQ(banner(), "1 new messages since Dec 31 2025, 9:30 PM");

  // An older history page: fresh, higher local ids, earlier in the list.
  add({message_at(4, kLastYear - 600, 40), message_at(5, kLastYear - 500, 50)});
  EXPECT_EQ(banner(), "1 new messages since Dec 31 2025, 9:30 PM");

  // Sent after the boundary, so it counts, while "since" still names record 3, the earlier of the
  // two.
  add({message_at(6, kLastYear + 60, 600)});
  EXPECT_EQ(banner(), "2 new messages since Dec 31 2025, 9:30 PM");
}

TEST_F(Banner, AccessNoticeBorderFollowsTheCode) {
  struct Case {
    const char* code;
    const char* border;
  };
  for (const Case& c : {Case{"group_deleted", "#FF3B30"}, Case{"group_muted", "#FF9500"},
                        Case{"group_region_blocked", "#FF9500"}}) {
    SCOPED_TRACE(c.code);
    // The denial is keyed by the chat id and set before the mount, so the first render finds it.
    history_sync::GROUP_ACCESS_DENIALS.set({{"chan-x", {c.code, "This group was deleted by its owner."}}});
    mount("chan-x", {}, std::nullopt, true);
    auto notice = dom_->find_by_attribute("data-app-test", "chat-access-notice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(dom_->text(*notice), "This group was deleted by its owner.");
    // The whole declaration is searched for, so the colour must stand in the border and not
    // elsewhere in the style.
    EXPECT_NE(
        dom_->attribute(*notice, "style").value_or("").find(std::string("border: 1px solid ") + c.border),
        std::string::npos);
    unmount();
  }
  // The last round's denial is still in the shared map and would show the notice again.
  history_sync::GROUP_ACCESS_DENIALS.set({});
  mount("chan-x", {}, std::nullopt, true);
  EXPECT_FALSE(dom_->find_by_attribute("data-app-test", "chat-access-notice")) << "no refusal, no notice";
}

}  // namespace
}  // namespace tavik::chat_view::message_list
