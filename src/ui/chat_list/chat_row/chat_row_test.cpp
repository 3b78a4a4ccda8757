/*
 * Mounts several rows in a test DOM through Harness, which gives them one shared gesture state and
 * callbacks that record into a Calls object. The tests fire pointer, click and context-menu events
 * at rows found by chat id, move the test clock past the long-press wait, and compare the recorded
 * calls and the open menu. The last two tests check the markup instead: which marks a row shows
 * for given stores, and that its parts are all styled. A row list must be mounted before menu() or
 * the gesture signals are looked at, since rendering Harness is what fills them in.
 */
#include "src/ui/chat_list/chat_row/chat_row.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_row {
namespace {

using veltra::testing::TestDom;

// What the rows' callbacks reported, in call order. `gestures` is empty until Harness first
// renders, then holds handles to the live signals.
struct Calls {
  std::vector<std::string> chats;
  std::vector<std::string> groups;
  std::vector<ProfileTarget> profiles;
  std::vector<std::string> group_avatars;
  std::optional<RowGestures> gestures;
};

// The constructor lets a test write just the fields it needs, in order: {"g1", 4, true} is a group
// with 4 unread messages, unpinned and without avatar text.
struct RowSpec {
  RowSpec(std::string id, std::uint32_t unread = 0, bool is_group = false, bool pinned = false,
          std::string avatar_text = "")
      : id(std::move(id)),
        unread(unread),
        is_group(is_group),
        pinned(pinned),
        avatar_text(std::move(avatar_text)) {}
  std::string id;
  std::uint32_t unread = 0;
  bool is_group = false;
  bool pinned = false;
  std::string avatar_text;
  bool operator==(const RowSpec&) const = default;
};

// `calls` is borrowed and compared by address; it must outlive the mounted DOM.
struct HarnessProps {
  Calls* calls = nullptr;
  std::vector<RowSpec> rows;
  bool operator==(const HarnessProps&) const = default;
};

// A list of rows sharing one gesture state, as the chat list shares it.
veltra::Element Harness(const HarnessProps& p) {
  using namespace veltra::html;
  // These hooks belong to Harness rather than to a row, which is what makes a press on one row
  // visible to the others.
  RowGestures g{.pressing = veltra::use_signal(false),
                .long_press_fired = veltra::use_signal(false),
                .press_start_y = veltra::use_signal(0.0),
                .press_number = veltra::use_signal(std::uint64_t{0}),
                .menu_chat = veltra::use_signal(std::optional<std::string>{})};
  // Hands the signals to the test, which can then peek at the menu and the flags without going
  // through the markup.
  p.calls->gestures = g;
  std::vector<veltra::Element> rows;
  Calls* calls = p.calls;
  for (const RowSpec& r : p.rows) {
    ChatRowProps props;
    props.chat_id = r.id;
    props.name = "Name " + r.id;
    props.preview = "preview";
    // time_at stays 0, so this label does not change while a test advances the clock.
    props.time_label = "5 mins ago";
    props.avatar_text = r.avatar_text;
    props.on_open_chat = [calls](std::string id, std::string) { calls->chats.push_back(id); };
    props.on_open_group = [calls](std::string id, std::string) { calls->groups.push_back(id); };
    props.on_open_profile = [calls](ProfileTarget t) { calls->profiles.push_back(t); };
    // Id and text are joined with "|", so an empty avatar text still shows up: "g1|".
    props.on_group_avatar = [calls](std::string id, std::string, std::string text) {
      calls->group_avatars.push_back(id + "|" + text);
    };
    props.gestures = g;
    // The account and the online flag are the same for all rows; the profile test expects both
    // back in its ProfileTarget.
    props.peer_account = 42;
    props.unread = r.unread;
    props.online = true;
    props.pinned = r.pinned;
    props.is_group = r.is_group;
    // The chat id is the component's key, so ids within one mount need to differ.
    rows.push_back(veltra::component(ChatRow, std::move(props), r.id));
  }
  return div(std::move(rows));
}

class ChatRowTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // The default rows cover two direct chats, a group and the notes chat. The DOM keeps a pointer
  // to calls_, which the fixture owns and which outlives a DOM local to the test body.
  TestDom mount(std::vector<RowSpec> rows = {{"d1"}, {"d2"}, {"g1", 0, true}, {"self"}}) {
    return TestDom(Harness, HarnessProps{&calls_, std::move(rows)});
  }
  static veltra::ElementId row(TestDom& dom, const std::string& id) {
    // Dereferenced without a check: the id has to be among the mounted rows.
    return *dom.find_by_attribute("data-chat-id", id);
  }
  // Only y is set, because the gesture code takes no other coordinate.
  static void press(TestDom& dom, const std::string& id, double y = 100) {
    veltra::PointerData d;
    d.client_y = y;
    dom.fire(row(dom, id), "pointerdown", d);
  }
  static void move(TestDom& dom, const std::string& id, double x, double y) {
    veltra::PointerData d;
    d.client_x = x;
    d.client_y = y;
    dom.fire(row(dom, id), "pointermove", d);
  }
  static void release(TestDom& dom, const std::string& id) {
    dom.fire(row(dom, id), "pointerup", veltra::PointerData{});
  }
  // Needs a mounted Harness, as calls_.gestures is empty before that.
  std::optional<std::string> menu() const { return calls_.gestures->menu_chat.peek(); }

  Calls calls_;
};

// "self" is not a group, so it goes through on_open_chat like a direct chat.
TEST_F(ChatRowTest, ATapOpensGroupsAsGroupsAndEveryOtherRowAsAChat) {
  TestDom dom = mount();
  for (const char* id : {"d1", "g1", "self"}) dom.click(row(dom, id));
  EXPECT_EQ(calls_.chats, (std::vector<std::string>{"d1", "self"}));
  EXPECT_EQ(calls_.groups, (std::vector<std::string>{"g1"}));
}

TEST_F(ChatRowTest, HoldingFiveHundredMillisecondsOpensTheMenuAndTheEndingClickIsSwallowed) {
  TestDom dom = mount();
  press(dom, "d1");
  // 499 ms is one short of kLongPressMs; the single millisecond after it completes the wait.
  dom.advance(499);
  EXPECT_EQ(menu(), std::nullopt);
  dom.advance(1);
  EXPECT_EQ(menu(), "d1");
  release(dom, "d1");
  // This click is dropped because of long_press_fired, which it resets. The next two find the flag
  // clear and are dropped because menu_chat is set.
  dom.click(row(dom, "d1"));
  dom.click(row(dom, "d2"));  // the menu is open: no row opens
  dom.click(row(dom, "g1"));
  EXPECT_TRUE(calls_.chats.empty());
  EXPECT_TRUE(calls_.groups.empty());
}

TEST_F(ChatRowTest, AReleaseBeforeTheHoldOpensTheChat) {
  TestDom dom = mount();
  press(dom, "d1");
  dom.advance(300);
  release(dom, "d1");
  dom.click(row(dom, "d1"));
  // The clock reaches 800 ms, past the end of the wait at 500 ms, which finds `pressing` false and
  // opens nothing.
  dom.advance(500);
  EXPECT_EQ(calls_.chats, (std::vector<std::string>{"d1"}));
  EXPECT_EQ(menu(), std::nullopt);
}

TEST_F(ChatRowTest, OnlyVerticalMovesBeyondFifteenPixelsCancelTheHold) {
  // The limit itself still counts as holding: 15 px in either direction keeps the press, 16 px
  // ends it, and 300 px sideways has no effect.
  const struct {
    double dx, dy;
    bool cancels;
  } cases[] = {{0, 15, false}, {0, -15, false}, {0, 16, true}, {0, -16, true}, {300, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    // Clears what the previous case recorded, including its gesture handles; the mount below
    // supplies new ones.
    calls_ = {};
    TestDom dom = mount();
    press(dom, "d1", 200);
    dom.advance(100);
    // Offsets are added to (50, 200), and 200 is the y the press started at, so dy is exactly the
    // distance compared with the limit.
    move(dom, "d1", 50 + c.dx, 200 + c.dy);
    // 100 ms before the move and 400 ms after it make up the full 500 ms hold.
    dom.advance(400);
    EXPECT_EQ(menu().has_value(), !c.cancels);
  }
}

TEST_F(ChatRowTest, ASecondaryClickOpensTheMenuAtOnceAndSwallowsTheNextClick) {
  TestDom dom = mount();
  // `fire` is true here because the row's handler prevented the default action.
  EXPECT_TRUE(dom.fire(row(dom, "d2"), "contextmenu", veltra::MouseData{}))
      << "the page's own menu is suppressed";
  EXPECT_EQ(menu(), "d2");
  dom.click(row(dom, "d2"));
  // The swallowed click has used up the flag, so the click on "d1" below is stopped by the open
  // menu alone.
  EXPECT_FALSE(calls_.gestures->long_press_fired.peek());
  dom.click(row(dom, "d1"));
  EXPECT_TRUE(calls_.chats.empty()) << "the menu stays open";
}

TEST_F(ChatRowTest, AnOldPressNeverOpensTheMenuForALaterOne) {
  {  // press, release, press again within the wait
    // The first press waits from 0 to 500 ms, the second from 200 to 700 ms. At 500 ms `pressing`
    // is true again, so only the press number tells the first wait that it is outdated.
    TestDom dom = mount();
    press(dom, "d1");
    dom.advance(100);
    release(dom, "d1");
    dom.advance(100);
    press(dom, "d1");
    dom.advance(300);  // the first wait ends while the second press holds
    EXPECT_EQ(menu(), std::nullopt);
    dom.advance(200);
    EXPECT_EQ(menu(), "d1");
  }
  calls_ = {};
  {  // a press on one row, then on another
    // The same timing without a release in between: "d1" would be due at 500 ms, "d2" is due at
    // 700 ms.
    TestDom dom = mount();
    press(dom, "d1");
    dom.advance(200);
    press(dom, "d2");
    dom.advance(300);
    EXPECT_EQ(menu(), std::nullopt) << "d1's wait ended during d2's press";
    dom.advance(200);
    EXPECT_EQ(menu(), "d2");
  }
}

TEST_F(ChatRowTest, DuringAnInspectionPressesOnlyRefuseAndTapsStillOpen) {
  TestDom dom = mount();
  store::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid9");
  le_mode::LE_INSPECTING.set(target);
  dom.settle();
  // The baseline for counting toasts, which reach the test DOM as scripts.
  const std::size_t scripts = dom.document().scripts().size();
  press(dom, "d1");
  // 600 ms is longer than a long press needs, so a wait wrongly started by the refused press would
  // have opened the menu by now.
  dom.advance(600);
  dom.fire(row(dom, "d1"), "contextmenu", veltra::MouseData{});
  EXPECT_EQ(menu(), std::nullopt);
  // At least one script for each refusal, the press and the context menu.
  ASSERT_GE(dom.document().scripts().size(), scripts + 2);
  EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
            std::string::npos);
  // row_tap does not look at the inspection, so reading chats stays possible during one.
  dom.click(row(dom, "d1"));
  EXPECT_EQ(calls_.chats, (std::vector<std::string>{"d1"}));
  // The inspection is global state, not part of the mounted rows, so it is ended by hand.
  le_mode::LE_INSPECTING.set(std::nullopt);
}

TEST_F(ChatRowTest, AvatarTapsGoToTheGroupCardOrTheProfileNotTheChat) {
  // "g1" has no avatar text and takes the general avatar path, "g2" takes the group one; both must
  // end in on_group_avatar.
  TestDom dom = mount({{"d1"}, {"g1", 0, true}, {"g2", 0, true, false, "GG"}});
  auto avatar_of = [&](const std::string& id) {
    for (veltra::ElementId a : dom.find_all_by_attribute("class", "chat-row-avatar")) {
      // The avatar is matched by its markup occurring inside the row's. Two rows whose avatars
      // draw identically could not be told apart this way.
      if (dom.html(row(dom, id)).find(dom.html(a)) != std::string::npos) return a;
    }
    // This records a failure without ending the lambda, so a value still has to be returned.
    ADD_FAILURE() << "no avatar in " << id;
    return veltra::ElementId{};
  };
  dom.click(avatar_of("d1"));
  dom.click(avatar_of("g1"));
  dom.click(avatar_of("g2"));
  ASSERT_EQ(calls_.profiles.size(), 1u);
  EXPECT_EQ(calls_.profiles[0], (ProfileTarget{"Name d1", "", true, 42}));
  EXPECT_EQ(calls_.group_avatars, (std::vector<std::string>{"g1|", "g2|GG"}));
  EXPECT_TRUE(calls_.chats.empty());
  EXPECT_TRUE(calls_.groups.empty());
}

TEST_F(ChatRowTest, MarksFollowTheRowAndItsStores) {
  // Each override contradicts the row's default: "self" and "d2" are told to unpin, "d1" to pin.
  // "self" has to ignore its override.
  chat_list::PIN_OVERRIDES.set({{"self", false}, {"d2", false}, {"d1", true}});
  dm_genesis::set_channel_lock("d2", {});
  TestDom dom = mount({{"d1", 3}, {"d2", 0, false, true}, {"g1", 4, true}, {"self", 5}});
  // A plain substring search in the row's own markup. Harness does not mount the style sheet, so
  // its rules cannot cause a match.
  auto has = [&](const std::string& id, std::string_view part) {
    return dom.html(row(dom, id)).find(part) != std::string::npos;
  };
  EXPECT_TRUE(has("self", "M19 21l-7-5-7 5V5")) << "the bookmark tile";
  EXPECT_TRUE(has("self", "chat-row-pin")) << "\"self\" is always pinned";
  EXPECT_FALSE(has("self", "99+") || has("self", ">5<")) << "no badge on the notes row";
  EXPECT_TRUE(has("d1", "chat-row-pin")) << "an override pins";
  EXPECT_FALSE(has("d2", "chat-row-pin")) << "an override unpins over the default";
  EXPECT_TRUE(has("d2", "chat-row-locked"));
  EXPECT_TRUE(has("d1", ">3<")) << "a direct row's badge";
  EXPECT_FALSE(has("g1", ">4<")) << "group rows carry no badge";
  EXPECT_TRUE(has("g1", "var(--tc-accent)")) << "but their time takes the accent";
  EXPECT_FALSE(has("d2", "var(--tc-accent)"));
  EXPECT_FALSE(has("d1", "chat-row-secondary")) << "an empty secondary label leaves nothing";
}

// Guards against adding a part with a class but no rule for it. The rows are chosen to draw the
// optional parts too: badge, pin, "Locked" tag, group badge and notes tile.
TEST_F(ChatRowTest, EveryPartIsStyledInlineOrByARuleOfTheRowStyleSheet) {
  chat_list::PIN_OVERRIDES.set({{"d1", true}});
  dm_genesis::set_channel_lock("d2", {});
  TestDom dom = mount({{"d1", 3}, {"d2"}, {"g1", 4, true}, {"self"}});
  const std::regex tag(R"re(<(div|span)( [^>]*)?>)re");
  const std::regex class_list(R"re(class="([^"]*)")re");
  for (const char* id : {"d1", "d2", "g1", "self"}) {
    const std::string html = dom.html(row(dom, id));
    // The iterator points into `html`, which therefore has to be a named string that lives through
    // the loop.
    for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
      const std::string attrs = (*it)[2].str();
      if (attrs.find("style=\"") != std::string::npos) continue;
      bool ruled = false;
      std::smatch classes;
      // A tag with neither style nor class leaves `ruled` false and fails.
      if (std::regex_search(attrs, classes, class_list)) {
        std::istringstream names(classes[1].str());
        for (std::string name; names >> name;) {
          // One class with a rule is enough. The trailing " {" demands the whole name, so
          // "chat-row-title" is not satisfied by the rule for "chat-row-title-line".
          ruled = ruled || kChatRowStyleSheet.find("." + name + " {") != std::string_view::npos;
        }
      }
      EXPECT_TRUE(ruled) << id << ": " << it->str();
    }
  }
}

}  // namespace
}  // namespace tavik::chat_row
