// The chat view's history effects against the stand-in: the newest page on
// open and after refreshes, the page at a target message, and a chat key
// that changes while the view is open.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_effects.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_record_refresh.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "wire/channel_subscriptions.h"

namespace tavik::chat_view {
namespace {

using testing::ChatViewEffectsProbe;
using testing::probed_state;
using veltra::testing::TestDom;

// The fixture signs in as tavikaccountid7.
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
// The same two accounts as kDm, in the form used before the chat's room is known.
constexpr const char* kPeerChat = "app-id-dm:tavikaccountid1-tavikaccountid7";

// The signed-in account as a group member. A group's record is refreshed for members, so tests put
// this entry in GROUP_MEMBERS first.
group_members::GroupMember own_member() {
  group_members::GroupMember m;
  m.tavikaccountid = "tavikaccountid7";
  return m;
}

// Every test starts with no history request noted and an empty stored history for kDm. Tests that
// need rows put their own state over it before they open a view.
class HistoryEffects : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // This global names the chat whose newest page is in flight. A value left by an earlier test
    // could make a view hold back its first request.
    conversation::LAST_HISTORY_REQUEST.get().reset();
    stand_in().put_state(std::string("history/") + kDm, {{"rows", nlohmann::json::array()}});
  }
  void TearDown() override {
    probed_state.reset();
    api::StandInTest::TearDown();
  }
  static ChatViewProps props(std::string chat_id) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Dee";
    return p;
  }
  // The history requests of one channel, with their queries.
  static std::vector<std::string> history_queries(std::string_view channel) {
    // All chats ask the same path, so the requests are sorted out by channel id. The order is
    // kept, so [0] is the first page asked and [1] the second.
    std::vector<std::string> out;
    for (const auto& r : stand_in().requests("chat_api", "/v1/messages")) {
      const std::string query = r.value("query", "");
      const bool of_channel = query.find(api_channel(channel, true)) != std::string::npos ||
                              query.find(api_channel(channel, false)) != std::string::npos;
      if (of_channel) out.push_back(query);
    }
    return out;
  }
  // The channel id as the query carries it, ":" sent bare or encoded.
  static std::string api_channel(std::string_view channel, bool encoded) {
    // The closing "&" makes the whole id match: a channel ending in 7 does not match one ending in
    // 70. Encoded, "app-dm:x" becomes "channel_id=app-dm%3Ax&".
    std::string text;
    for (char c : channel) text += c == ':' && encoded ? std::string("%3A") : std::string(1, c);
    return "channel_id=" + text + "&";
  }
  static void wait_for(const std::function<bool()>& done) {
    // On a timeout the ASSERT marks the test as failed but returns from this helper alone, so the
    // test's next lines still run.
    ASSERT_TRUE(veltra::testing::run_until(done, std::chrono::seconds(20)));
  }
  static void quiet(std::chrono::milliseconds wait = std::chrono::milliseconds(300)) {
    // The condition is never met, so the loop runs for the full time. This gives an unwanted
    // request the chance to show up before a test says there was none.
    veltra::testing::run_until([] { return false; }, wait);
  }
};

TEST_F(HistoryEffects, ARefreshWhileThePageIsInFlightAsksNothingAndOneAfterTheAnswerDoes) {
  // The first answer is held back for 1500 ms, well beyond the 300 ms of quiet(), so the refresh
  // below arrives while the page is still on its way. With a count of 1 the later page is not
  // delayed.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/messages"},
                        {"action", "delay"},
                        {"delay_ms", 1500},
                        {"count", 1}});
  TestDom dom(ChatView, props(kDm));
  wait_for([] { return history_queries(kDm).size() == 1; });
  EXPECT_EQ(conversation::LAST_HISTORY_REQUEST.get(), kDm);
  // The tick's value carries no meaning here; that it changes is what wakes the effect.
  signal_queue::REFRESH_TICK.set(signal_queue::REFRESH_TICK.peek() + 1);
  dom.settle();
  quiet();
  EXPECT_EQ(history_queries(kDm).size(), 1u) << "in flight";
  // The note is cleared once the answer is in. A refresh sent before that would be dropped like
  // the first.
  wait_for([] { return !conversation::LAST_HISTORY_REQUEST.get().has_value(); });
  signal_queue::REFRESH_TICK.set(signal_queue::REFRESH_TICK.peek() + 1);
  dom.settle();
  wait_for([] { return history_queries(kDm).size() == 2; });
  // The newest page asks for 100 rows; pages further back ask for 50.
  EXPECT_NE(history_queries(kDm)[0].find("limit=100"), std::string::npos);
}

// A view opened while another view's page of the same chat is on its way
// (the chat shown twice, or the earlier view about to close) still gets a
// page of its own: without it the view never learns where older pages
// start.
TEST_F(HistoryEffects, AViewOpenedWhileAnotherViewsPageIsInFlightGetsItsOwn) {
  // The delay covers one request, the first view's. The second view's own page comes back at once,
  // while the first is still in flight.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/messages"},
                        {"action", "delay"},
                        {"delay_ms", 800},
                        {"count", 1}});
  TestDom first(ChatView, props(kDm));
  wait_for([] { return history_queries(kDm).size() == 1; });
  TestDom second(ChatViewEffectsProbe, props(kDm));
  // The probe publishes the state of the view it renders, so this is the second view's state.
  ChatViewState s = *probed_state;
  // The flag belongs to the second view and rises when that view has a page, whichever view asked
  // first.
  wait_for([&] { return s.conversation.first_page_loaded.peek(); });
  EXPECT_EQ(history_queries(kDm).size(), 2u);
  // The first view's delayed answer is waited for, so that it does not arrive after the views are
  // gone.
  wait_for([] { return !conversation::LAST_HISTORY_REQUEST.get().has_value(); });
  quiet();
}

TEST_F(HistoryEffects, HomeAndAnUnresolvedDmAskForNoPage) {
  {
    TestDom home(ChatView, props("home"));
    quiet();
    // Checked before the DM view below is opened, so that nothing but Home could have subscribed.
    EXPECT_TRUE(wire::subscribed_channel_ids().empty()) << "home subscribes to nothing";
    TestDom peer(ChatView, props(kPeerChat));
    // Once the view's own loads are in, no page asked means something; and
    // none of them reaches the next test's stand-in after the view is gone.
    wait_for([] { return !stand_in().requests("chat_api", "/v1/dm/resolve").empty(); });
    wait_for([] { return !stand_in().requests("chat_api", "/v1/me/reactions").empty(); });
    quiet();
  }
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/messages").empty());
  EXPECT_FALSE(conversation::LAST_HISTORY_REQUEST.get().has_value());
}

// The test plays the part of the resolver: it changes the chat key by hand and looks at what the
// effects do with the new key.
TEST_F(HistoryEffects, AChatResolvedWhileOpenLoadsAndSubscribesUnderItsRoom) {
  TestDom dom(ChatViewEffectsProbe, props(kPeerChat));
  quiet();
  // Before the change nothing may be asked under the room's id.
  EXPECT_TRUE(history_queries(kDm).empty());
  probed_state->conversation.chat_key.set(kDm);
  dom.settle();
  wait_for([] { return history_queries(kDm).size() == 1; });
  // The subscription has to follow the key too; without it the open chat would load its page but
  // not be subscribed to its room.
  EXPECT_TRUE(wire::is_channel_subscribed(kDm));
}

TEST_F(HistoryEffects, OwnReactionsAreLoadedForEachRealChatKeyOnly) {
  constexpr const char* kOther = "app-dm:tavikaccountid2-tavikaccountid7";
  // The stored history gets one own reaction, on message 5, so the load can be seen in
  // MY_REACTIONS and not just as a request.
  stand_in().put_state(
      std::string("history/") + kDm,
      {{"rows", nlohmann::json::array()}, {"my_reactions", {{{"message_snowflake", 5}, {"emoji", "👍"}}}}});
  // Counts the requests for own reactions over all chats, so an unwanted one under any key shows.
  const auto asked = [] { return stand_in().requests("chat_api", "/v1/me/reactions").size(); };
  {
    TestDom home(ChatView, props("home"));
    TestDom empty(ChatView, props(""));
    quiet();
  }
  EXPECT_EQ(asked(), 0u) << "home and the empty key ask nothing";
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  // The first ask is known to be answered once the reaction is in the store, keyed by chat,
  // message and emoji.
  wait_for([] {
    return user_content::MY_REACTIONS.peek().contains(user_content::MyReactionKey{kDm, 5, "👍"});
  });
  probed_state->conversation.chat_key.set(kOther);
  dom.settle();
  wait_for([&] { return asked() == 2; });
  // "self" is a chat key with no room behind it, so the count has to stay at 2.
  probed_state->conversation.chat_key.set("self");
  dom.settle();
  quiet();
  EXPECT_EQ(asked(), 2u) << "the own notes ask nothing";
  const auto requests = stand_in().requests("chat_api", "/v1/me/reactions");
  // The account tavikaccountid2 occurs in kOther and not in kDm, so finding it shows that the
  // second request was made for the new key.
  EXPECT_NE(requests[1].value("query", "").find("tavikaccountid2"), std::string::npos);
}

TEST_F(HistoryEffects, TheTargetPageIsAskedOnlyForAServerIdNotListed) {
  // 5 shifted by 40 bits, plus 1, is 5497558138881, far above 2^32 and so in the range of server
  // ids.
  const std::int64_t listed = (std::int64_t{5} << 40) + 1;
  // The message is saved locally before the view opens, so the list holds this server id without
  // any page from the service.
  chat_local::save_chat_messages_local(kDm, {[&] {
                                         wire::ChatMessage m;
                                         m.set_id(1);
                                         m.set_sent_at_ts(10);
                                         m.set_server_message_id(listed);
                                         return m;
                                       }()});
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/messages"}, {"action", "hang"}});
  struct Case {
    std::uint64_t focus;
    bool asked;
  };
  // 2^32 - 1 is too small to be a server id, so no page is asked for it. The second target is
  // already in the list. The third, 5497558138888, is large enough and not listed, so its page is
  // asked.
  const std::vector<Case> cases = {{(1ULL << 32) - 1, false},
                                   {static_cast<std::uint64_t>(listed), false},
                                   {static_cast<std::uint64_t>(listed) + 7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    stand_in().reset();
    // The hang is set up again after the reset. With no page ever answered, the list stays as the
    // local cache filled it and the three cases cannot change one another.
    stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/messages"}, {"action", "hang"}});
    ChatViewProps p = props(kDm);
    p.focus_message_id = c.focus;
    TestDom dom(ChatViewEffectsProbe, p);
    wait_for([] { return !history_queries(kDm).empty(); });  // the newest page
    quiet();
    // "before" leaves out the id it names, so the target plus 1 gives a page whose newest row can
    // be the target itself. For the third case that is before=5497558138889.
    const std::string before = "before=" + std::to_string(c.focus + 1);
    std::size_t around = 0;
    for (const auto& q : history_queries(kDm)) around += q.find(before) != std::string::npos;
    EXPECT_EQ(around, c.asked ? 1u : 0u);
    probed_state.reset();
  }
}

TEST_F(HistoryEffects, AFailedTargetPageIsAskedAgainOnlyWhenTheListChanges) {
  const std::uint64_t target = (std::uint64_t{9} << 40) + 1;
  const std::string around = "before=" + std::to_string(target + 1);
  // Counts just the requests for the target's page; the newest page goes to the same path and
  // fails as well.
  const auto around_asks = [&] {
    std::size_t n = 0;
    for (const auto& q : history_queries(kDm)) n += q.find(around) != std::string::npos;
    return n;
  };
  // There is no count on this fault, so every page request fails for the whole test.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/messages"}, {"status", 500}});
  ChatViewProps p = props(kDm);
  p.focus_message_id = target;
  TestDom dom(ChatViewEffectsProbe, p);
  // After the failure last_target_request is empty again, so that note would no longer hold back a
  // second ask. What keeps the effect still is that none of its inputs changed.
  wait_for([&] { return around_asks() == 1 && !probed_state->last_target_request.peek(); });
  quiet(std::chrono::milliseconds(500));
  EXPECT_EQ(around_asks(), 1u) << "a failure alone asks nothing more";
  wire::ChatMessage m;
  m.set_id(1);
  m.set_sent_at_ts(10);
  // Any change of the list wakes the effect. The target is still not in it, so the page is asked
  // once more.
  probed_state->conversation.messages.set(ChatMessageList{{m}});
  dom.settle();
  wait_for([&] { return around_asks() == 2; });
}

TEST_F(HistoryEffects, AnOlderPageIsAskedOnceARequestMeetsACursor) {
  TestDom dom(ChatViewEffectsProbe, props(kDm));
  wait_for([] { return history_queries(kDm).size() == 1; });
  ChatViewState s = *probed_state;
  // The newest page has to be finished first, or its answer could still set the cursor after the
  // test does.
  wait_for([&] {
    return !s.conversation.loading_older.peek() && !conversation::LAST_HISTORY_REQUEST.get().has_value();
  });
  // A cursor of 0 means there is nothing known to page back from. The request made next stays
  // pending instead of being dropped.
  s.conversation.history_cursor.set(0);
  conversation::ask_older_page(s.conversation);
  dom.settle();
  quiet();
  EXPECT_EQ(history_queries(kDm).size(), 1u) << "no cursor: nothing older";
  const std::uint64_t cursor = (std::uint64_t{7} << 40) + 3;
  // Setting the cursor is enough to send the page; the request is not made again.
  s.conversation.history_cursor.set(cursor);
  dom.settle();
  wait_for([] { return history_queries(kDm).size() == 2; });
  EXPECT_NE(history_queries(kDm)[1].find("limit=50&before=" + std::to_string(cursor)), std::string::npos)
      << history_queries(kDm)[1];
  // The request is cleared when it is acted on. If it stayed, the next new cursor would ask for
  // another page by itself.
  EXPECT_FALSE(s.conversation.older_page_request.peek()) << "the request is taken";
  wait_for([&] { return !s.conversation.loading_older.peek(); });
  quiet();
  // Checked after loading has ended, the moment at which a request not taken would be sent again.
  EXPECT_EQ(history_queries(kDm).size(), 2u);
}

// The rows of the open chat's list in the page.
std::size_t rendered_rows(const TestDom& dom) {
  // No list on the page counts as no rows, so this can be polled while the view is still loading.
  const auto list = dom.find_by_id("chat-messages-scroll");
  if (!list) return 0;
  const std::string html = dom.html(*list);
  std::size_t n = 0;
  // Each shown message has one data-msg-id attribute, so the number of matches is the number of
  // rows.
  for (auto at = html.find("data-msg-id="); at != std::string::npos; at = html.find("data-msg-id=", at + 1))
    ++n;
  return n;
}

// The server id of the peer's message `i`: a second apart, long ago.
std::int64_t old_row_id(int i) { return (std::int64_t{86'400'000} * 400 + i * 1000) << 22; }

// `count` messages by the peer, "Message 1" the oldest, as the service keeps them.
nlohmann::json peer_rows(int count) {
  // The rows go in oldest first, and the ids rise with the number, so "Message 300" is the newest
  // of 300.
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 1; i <= count; ++i)
    rows.push_back({{"message_id", old_row_id(i)},
                    {"author_id", "tavikaccountid1"},
                    {"body", "Message " + std::to_string(i)}});
  return rows;
}

// Waits for the open chat's newest 50 rows under the top line; answers the
// page's watch of the list's ends.
std::shared_ptr<veltra::testing::FakeScript> list_watch_of(TestDom& dom) {
  EXPECT_TRUE(veltra::testing::run_until(
      [&] {
        dom.settle();
        // The view holds 100 messages after the first page but shows 50. The line at the top must
        // be there too, since it is what the page watches.
        return rendered_rows(dom) == 50 && dom.find_by_id("chat-scroll-top-sentinel");
      },
      std::chrono::seconds(20)));
  std::shared_ptr<veltra::testing::FakeScript> watch;
  for (const auto& script : dom.document().scripts()) {
    // There is no early exit, so the last matching script wins. The result is null when none
    // matches, which is why the callers assert it.
    if (script->source().find("__chatListTopWatch") != std::string::npos) watch = script;
  }
  return watch;
}

// The page's watch says `which` ("older", "newer"); answers the reply.
nlohmann::json ask_page(TestDom& dom, veltra::testing::FakeScript& watch, const char* which) {
  // The replies so far are counted before the message is sent. Waiting for one more then returns
  // the answer to this question and not an older one.
  const std::size_t answered = watch.received().size();
  watch.page_send(which);
  EXPECT_TRUE(veltra::testing::run_until(
      [&] {
        dom.settle();
        return watch.received().size() == answered + 1;
      },
      std::chrono::seconds(20)));
  // After a timeout with no reply at all this gives a null JSON value, and the caller's comparison
  // fails instead of reading an empty list.
  return watch.received().empty() ? nlohmann::json() : watch.received().back();
}

TEST_F(HistoryEffects, TheListTopShowsHeldMessagesThenOlderPagesAndAnswersThePage) {
  // Of 300 messages the first page brings 201 to 300, and 251 to 300 are shown.
  stand_in().put_state(std::string("history/") + kDm, {{"rows", peer_rows(300)}});
  TestDom dom(ChatView, props(kDm));
  const auto watch = list_watch_of(dom);
  ASSERT_TRUE(watch) << "the page watches the list's top";
  const nlohmann::json grown{{"done", true}, {"grown", true}, {"more", false}};

  // The first page holds 100: the next 50 are shown without asking.
  EXPECT_EQ(ask_page(dom, *watch, "older"), grown);
  EXPECT_EQ(rendered_rows(dom), 100u);
  // Still one request: the step from 50 to 100 rows was served from messages the view already
  // held.
  EXPECT_EQ(history_queries(kDm).size(), 1u);

  // Then the older page before the oldest held one.
  EXPECT_EQ(ask_page(dom, *watch, "older"), grown);
  // The ASSERT makes sure there is a second request before the next line reads it.
  ASSERT_EQ(history_queries(kDm).size(), 2u);
  // The oldest message held is 201, so its id is the cursor, and the 50 rows before it are 151 to
  // 200.
  EXPECT_NE(history_queries(kDm)[1].find("limit=50&before=" + std::to_string(old_row_id(201))),
            std::string::npos)
      << history_queries(kDm)[1];
  EXPECT_EQ(rendered_rows(dom), 150u);
  EXPECT_TRUE(dom.find_by_text("Message 151"));
}

// Reading up a long chat: the page never holds more than the window's cap;
// past it the newest rows leave and a bottom line stands in for them, which
// brings them back when the reader reaches it.
TEST_F(HistoryEffects, TheWindowDropsTheFarRowsAndTheBottomLineBringsThemBack) {
  // The view opens on 351 to 400. Five steps up reach 101 to 400, which is 300 rows. The sixth
  // shows 51 to 350, still 300 rows, with the newest out of sight. One step down returns to 101 to
  // 400.
  stand_in().put_state(std::string("history/") + kDm, {{"rows", peer_rows(400)}});
  TestDom dom(ChatView, props(kDm));
  const auto watch = list_watch_of(dom);
  ASSERT_TRUE(watch);
  const nlohmann::json grown{{"done", true}, {"grown", true}, {"more", false}};
  // One question to the page's watch and what must be on the page after it. The steps build on one
  // another, so their order matters.
  struct Step {
    const char* ask;
    std::size_t rows;
    bool newest_shown;
    bool bottom_line;
  };
  const Step steps[] = {
      {"older", 100, true, false},  // held rows
      {"older", 150, true, false},  // the server's pages
      {"older", 200, true, false}, {"older", 250, true, false},
      {"older", 300, true, false}, {"older", 300, false, true},  // past the cap: the newest fifty leave
      {"newer", 300, true, false},                               // back down: the oldest fifty leave
  };
  for (const Step& step : steps) {
    EXPECT_EQ(ask_page(dom, *watch, step.ask), grown) << step.ask << " " << step.rows;
    EXPECT_EQ(rendered_rows(dom), step.rows);
    EXPECT_EQ(dom.find_by_text("Message 400").has_value(), step.newest_shown) << step.rows;
    // The bottom line is there exactly while newer rows are left out; at the newest row there is
    // nothing for it to bring back.
    EXPECT_EQ(dom.find_by_id("chat-scroll-bottom-sentinel").has_value(), step.bottom_line) << step.rows;
  }
  EXPECT_TRUE(dom.find_by_text("Message 101")) << "the oldest fifty left the page";
  EXPECT_FALSE(dom.find_by_text("Message 100"));
  // The reply is still "done", but nothing has grown, so the page can tell the end of the list
  // from a step that worked.
  EXPECT_EQ(ask_page(dom, *watch, "newer"),
            (nlohmann::json{{"done", true}, {"grown", false}, {"more", false}}))
      << "at the newest row nothing moves";
}

TEST_F(HistoryEffects, TheGroupRecordIsAppliedOrItsEpochRaised) {
  // A full group record with epoch 5. The group id is a parameter so that one group can be
  // answered with another group's record.
  const auto record = [](std::string id) {
    return nlohmann::json{{"group_id", id},
                          {"name", "Gamma"},
                          {"searchable", false},
                          {"group_link_enabled", false},
                          {"epoch", 5}};
  };
  // Without an own entry among the members the refresh asks nothing, so each case adds one first.
  const auto member_of = [](const std::string& group) {
    group_members::GROUP_MEMBERS.with_mut([&](auto& members) { members[group] = {own_member()}; });
  };
  stand_in().put_state("groups/grp-ok", record("grp-ok"));
  // Asked for grp-moved, the service answers with the record of grp-elsewhere. Such an answer must
  // not be applied to either.
  stand_in().put_state("groups/grp-moved", record("grp-elsewhere"));
  stand_in().put_state("groups/grp-403", record("grp-403"));
  stand_in().put_state("groups/grp-500", record("grp-500"));
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/groups/grp-403"}, {"status", 403}});
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/groups/grp-500"}, {"status", 500}});
  struct Case {
    std::string group;
    std::optional<std::int64_t> epoch;
    bool listed;
  };
  // A good record is applied with its epoch, 5. An answer for another group, a 403 and a group
  // with no stored record all raise the epoch from nothing to 1 and list no group. A 500 says
  // nothing about the group, so its epoch stays unset.
  const std::vector<Case> cases = {{"grp-ok", 5, true},
                                   {"grp-moved", 1, false},
                                   {"grp-403", 1, false},
                                   {"grp-404", 1, false},
                                   {"grp-500", {}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    member_of(c.group);
    // The id is passed with a space on either side, so the result also shows that it is trimmed
    // before it is used.
    run(refresh_group_record(" " + c.group + " "));
    EXPECT_EQ(groups_api::known_group_epoch(c.group), c.epoch);
    bool listed = false;
    for (const auto& row : groups_api::USER_GROUPS.peek()) listed = listed || row.id() == c.group;
    EXPECT_EQ(listed, c.listed);
  }
  // Again for the moved group: one more.
  run(refresh_group_record("grp-moved"));
  // The epoch goes up by one on every such answer: 1 in the table above, 2 now.
  EXPECT_EQ(groups_api::known_group_epoch("grp-moved"), 2);

  // Not a member here, or a group the server listed as the user's: nothing
  // is asked.
  const std::size_t asked = stand_in().requests("chat_api").size();
  // The own account was never added to the members of grp-stranger.
  run(refresh_group_record("grp-stranger"));
  std::vector<groups_api::GroupRecord> listed(1);
  listed[0].group_id = "grp-ok";
  // grp-ok is a group the account belongs to and was asked for above. Being in the server's list
  // is now what stops the request.
  groups_api::note_server_group_ids(listed);
  run(refresh_group_record("grp-ok"));
  EXPECT_EQ(stand_in().requests("chat_api").size(), asked);
  // A later list without it: asked again.
  groups_api::note_server_group_ids({});
  run(refresh_group_record("grp-ok"));
  EXPECT_EQ(stand_in().requests("chat_api").size(), asked + 1);
}

TEST_F(HistoryEffects, AGroupChatRefreshesItsRecordWhenOpened) {
  stand_in().put_state(
      "groups/grp-open",
      {{"group_id", "grp-open"}, {"name", "Open"}, {"searchable", true}, {"group_link_enabled", false}});
  // The membership has to be there before the view opens, because the refresh skips groups without
  // an own member entry.
  group_members::GROUP_MEMBERS.with_mut([&](auto& members) { members["grp-open"] = {own_member()}; });
  // The chat is a channel with an id of its own; the record is asked under the group id from the
  // props.
  ChatViewProps p = props("chan-open");
  p.group_id = "grp-open";
  p.is_group = true;
  TestDom dom(ChatView, p);
  wait_for([] { return !stand_in().requests("chat_api", "/v1/groups/grp-open").empty(); });
}

}  // namespace
}  // namespace tavik::chat_view
