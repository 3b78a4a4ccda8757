#include "src/ui/chat_view/message_menu/reaction_toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid7";

// A view of `chat` showing `list`.
conversation::Conversation open_showing(const std::string& chat, std::vector<wire::ChatMessage> list) {
  // A hook, so it is called from a component that is rendering. The `messages` callback takes
  // `list` by reference and moves it out, so it has to run once, before this function returns.
  return conversation::use_conversation(
      {.chat_id = chat,
       .group_id = {},
       .is_group = false,
       .chat_key = [chat] { return chat; },
       .messages = [&](const std::string&) { return chat_local::SharedMessages(std::move(list)); },
       .last_seen_mark = [](const std::string&) { return std::optional<std::uint32_t>(); }});
}

// Filled by Holder when it renders and emptied in TearDown, so the conversation is not carried
// into the next test.
conversation::Conversation shown;

// Message 4 starts with a chip of someone else's and has no server id, so toggles on it change
// only local state.
veltra::Element Holder() {
  std::vector<wire::ChatMessage> list(1);
  list[0].set_id(4);
  auto* theirs = list[0].add_reactions();
  theirs->set_emoji("👍");
  theirs->add_tavikaccountid("tavikaccountid7");
  shown = open_showing(kChat, std::move(list));
  return veltra::empty();
}

// Each chip as "emoji:account,account".
std::vector<std::string> chips() {
  std::vector<std::string> out;
  // Looks at the first message only and needs a list that is not empty. Each account is followed
  // by a comma, the last one too, as in "👍:tavikaccountid7,".
  for (const auto& chip : shown.messages.peek().items.front().reactions()) {
    std::string line = chip.emoji() + ":";
    for (const auto& id : chip.tavikaccountid()) line += id + ",";
    out.push_back(line);
  }
  return out;
}

class ReactionToggle : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  void TearDown() override {
    shown = {};
    app_client_store::testing::start_fresh_account();
  }
};

TEST_F(ReactionToggle, TheSameEmojiAddsThenTakesBackAndASecondJoinsItsOwnChip) {
  veltra::testing::TestDom dom(Holder);
  // No chip has this emoji yet, so a new one is added at the end.
  toggle_reaction(shown, 4, "😀");
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,", "😀:tavikaccountid1,"}));
  // Joins the chip that account 7 is already in, so the number of chips stays at two.
  toggle_reaction(shown, 4, "👍");
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,tavikaccountid1,", "😀:tavikaccountid1,"}));
  // This account was the only one in the chip, so taking the reaction back removes the chip as a
  // whole.
  toggle_reaction(shown, 4, "😀");
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,tavikaccountid1,"}));
  // The conversation stores its list under its chat key, so the change can be read back from the
  // cache. The assertion guards the dereference on the next line.
  ASSERT_TRUE(chat_local::load_cached_chat_messages(kChat));
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat)->front().reactions_size(), 1) << "stored";

  toggle_reaction(shown, 99, "😀");  // no such message
  EXPECT_EQ(chips().size(), 1u);
}

TEST_F(ReactionToggle, LawEnforcementModeOnlyShowsTheRefusal) {
  veltra::testing::TestDom dom(Holder);
  // The mode is checked before anything else in the toggle, so the chip list must come out exactly
  // as Holder made it.
  le_mode::LE_SESSION_ACTIVE.set(true);
  toggle_reaction(shown, 4, "😀");
  dom.settle();
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,"}));
  // The toast arrives as a script of the document. The assertion stops the test before a missing
  // script would be dereferenced.
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
            std::string::npos);
}

// Against the stand-in, signed in as tavikaccountid7: message 1 has server id
// 900, message 2 none yet, message 3 is a Home line from another chat.
constexpr const char* kRoom = "app-dm:tavikaccountid1-tavikaccountid7";

conversation::Conversation room;

std::vector<wire::ChatMessage> room_list() {
  std::vector<wire::ChatMessage> list(3);
  list[0].set_id(1);
  list[0].set_server_message_id(900);
  list[1].set_id(2);
  list[2].set_id(3);
  list[2].set_source_chat_id("g1:general");
  list[2].set_source_message_id(77);
  return list;
}

veltra::Element RoomHolder(const std::string& chat) {
  room = open_showing(chat, room_list());
  return veltra::empty();
}

// The chips of a message as "emoji:count".
std::vector<std::string> room_chips(std::uint32_t id) {
  // An id that is not in the list gives the same empty result as a message without chips.
  std::vector<std::string> out;
  for (const auto& m : room.messages.peek().items.list()) {
    if (m.id() != id) continue;
    for (const auto& chip : m.reactions())
      out.push_back(chip.emoji() + ":" + std::to_string(chip.tavikaccountid_size()));
  }
  return out;
}

// The user's list as "chat/id/emoji".
std::vector<std::string> own_list() {
  std::vector<std::string> out;
  for (const auto& r : user_content::MY_REACTIONS.peek())
    out.push_back(r.chat_id + "/" + std::to_string(r.msg_id) + "/" + r.emoji);
  return out;
}

class ReactionToggleSends : public api::StandInTest {
 protected:
  void TearDown() override {
    api::StandInTest::TearDown();
    room = {};
  }
  // Reads of the same path are left out, so only writes are compared. A field missing from the
  // body turns into an empty string or 0, which then shows up as a mismatch in the comparison.
  static std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& r : stand_in().requests("chat_api", "/v1/me/reactions")) {
      if (r.value("method", "") == "GET") continue;
      const auto body = nlohmann::json::parse(r.value("body_text", "{}"));
      out.push_back(r.value("method", "") + " " + body.value("chat_id", "") + " " +
                    std::to_string(body.value("message_snowflake", std::uint64_t{0})) + " " +
                    body.value("emoji", ""));
    }
    return out;
  }
  // Waits for at least `n` writes, so a surplus one is left for the caller's exact comparison to
  // find. A failed assertion leaves only this helper; the calling test carries on.
  static void wait_sent(std::size_t n) {
    ASSERT_TRUE(veltra::testing::run_until([n] { return sent().size() >= n; }, std::chrono::seconds(20)));
  }
};

TEST_F(ReactionToggleSends, TheSameEmojiTwiceEndsWithNoChipAndTellsTheServiceBothTimes) {
  veltra::testing::TestDom dom(RoomHolder, std::string(kRoom));
  toggle_reaction(room, 1, "👍");
  EXPECT_EQ(room_chips(1), (std::vector<std::string>{"👍:1"}));
  EXPECT_EQ(own_list(), (std::vector<std::string>{std::string(kRoom) + "/900/👍"}));
  // The first write must have arrived before the second toggle. Writes run side by side, and the
  // comparison below expects POST before DELETE.
  wait_sent(1);
  toggle_reaction(room, 1, "👍");
  EXPECT_TRUE(room_chips(1).empty());
  EXPECT_TRUE(own_list().empty());
  wait_sent(2);
  EXPECT_EQ(sent(), (std::vector<std::string>{std::string("POST ") + kRoom + " 900 👍",
                                              std::string("DELETE ") + kRoom + " 900 👍"}));
}

TEST_F(ReactionToggleSends, ASecondEmojiKeepsTheFirstChipButTheListHoldsOnlyTheSecond) {
  veltra::testing::TestDom dom(RoomHolder, std::string(kRoom));
  toggle_reaction(room, 1, "👍");
  // Chips are kept per emoji, so the first one stays. The own list has one slot per message, so
  // the entry for 900 changes from 👍 to 🔥, and no DELETE is sent for the first.
  toggle_reaction(room, 1, "🔥");
  EXPECT_EQ(room_chips(1), (std::vector<std::string>{"👍:1", "🔥:1"}));
  EXPECT_EQ(own_list(), (std::vector<std::string>{std::string(kRoom) + "/900/🔥"}));
  wait_sent(2);
  // Both writes run at once, so they may reach the service in either order.
  EXPECT_THAT(sent(), ::testing::UnorderedElementsAre(std::string("POST ") + kRoom + " 900 👍",
                                                      std::string("POST ") + kRoom + " 900 🔥"));
}

TEST_F(ReactionToggleSends, WithoutAServerIdTheListChangesAndNothingIsSent) {
  veltra::testing::TestDom dom(RoomHolder, std::string(kRoom));
  // Message 2 has neither a server id nor a source id, so its entry is listed under local id 2.
  toggle_reaction(room, 2, "👍");
  toggle_reaction(room, 3, "🎉");  // a Home line: its source chat and id
  EXPECT_EQ(room_chips(2), (std::vector<std::string>{"👍:1"}));
  EXPECT_EQ(own_list(),
            (std::vector<std::string>{std::string(kRoom) + "/2/👍", std::string("g1:general/77/🎉")}));
  // Nothing being sent can only be judged once no task is left running; a write still under way
  // would otherwise be missed.
  ASSERT_TRUE(veltra::testing::run_until([] { return veltra::testing::live_task_count() == 0; },
                                         std::chrono::seconds(5)));
  EXPECT_TRUE(sent().empty());
}

TEST_F(ReactionToggleSends, ANoteIsNamedByTheNotesChannel) {
  veltra::testing::TestDom dom(RoomHolder, std::string("self"));
  const std::string notes = "app-dm:tavikaccountid7-tavikaccountid7";  // the signed-in account's
  // The conversation's key is "self", but the list and the request both carry the notes channel,
  // in which the account is paired with itself.
  toggle_reaction(room, 1, "👍");
  EXPECT_EQ(room_chips(1), (std::vector<std::string>{"👍:1"}));
  EXPECT_EQ(own_list(), (std::vector<std::string>{notes + "/900/👍"}));
  wait_sent(1);
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST " + notes + " 900 👍"}));
}

TEST_F(ReactionToggleSends, ARefusedWriteUndoesNothing) {
  veltra::testing::TestDom dom(RoomHolder, std::string(kRoom));
  // Answers a single POST with status 500; `count` keeps the fault from applying to a later one.
  stand_in().add_fault({{"service", "chat_api"},
                        {"method", "POST"},
                        {"path", "/v1/me/reactions"},
                        {"action", "respond"},
                        {"status", 500},
                        {"count", 1}});
  toggle_reaction(room, 1, "👍");
  // The refused request is counted as well, so this returns once the service has seen it. The chip
  // and the list entry must still be there after that.
  wait_sent(1);
  dom.settle();
  EXPECT_EQ(room_chips(1), (std::vector<std::string>{"👍:1"}));
  EXPECT_EQ(own_list().size(), 1u);
}

}  // namespace
}  // namespace tavik::chat_view
