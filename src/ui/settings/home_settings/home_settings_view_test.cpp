#include "src/ui/settings/home_settings/home_settings_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::home_settings {
namespace {

using veltra::ElementId;
using veltra::testing::TestDom;

constexpr HomeGroupRules kDefault{};
const std::string kPhrase(kScammerPhrase);

// The shell's part: it owns the screen state and passes the rules.
HomeSettingsState* shown_state = nullptr;
// The hook runs on every render and its result is copied into a static, so shown_state stays a
// valid address and the tests can look into the state between clicks.
veltra::Element Shell() {
  static HomeSettingsState state;  // the test reads what the shell keeps
  state = use_home_settings_state();
  shown_state = &state;
  return home_settings_view({state, HOME_GROUP_RULES.signal()});
}

wire::UserGroupRecord group_row(std::string id, std::string name) {
  wire::UserGroupRecord row;
  row.set_id(std::move(id));
  row.set_name(std::move(name));
  return row;
}

class HomeSettingsScreen : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    app_switches::install_user_state_push([this] { ++user_state_pushes_; });
  }
  void TearDown() override {
    // The installed callback captures this, so it is replaced by an empty one before the fixture
    // object goes away.
    app_switches::install_user_state_push({});
    StandInTest::TearDown();
  }

  static HomeSettingsState& state() { return *shown_state; }
  static nlohmann::json requests(std::string_view path) { return stand_in().requests("chat_api", path); }
  // A missing text is recorded as a failure that names it, and an empty id is returned so that the
  // test can go on.
  static ElementId by_text(const TestDom& dom, std::string_view text) {
    auto found = dom.find_by_text(text);
    EXPECT_TRUE(found) << "no element shows " << text;
    return found.value_or(ElementId{});
  }
  // The key is home-dm- plus the visible label, spaces included, as in home-dm-Friends list. The
  // pill must be on the screen.
  static ElementId pill(const TestDom& dom, std::string_view label) {
    return *dom.find_by_key("home-dm-" + std::string(label));
  }
  // Mirrors the key built by the group card: group g1 and index 0 give home-group-rule-g1-0.
  static ElementId rule_pill(const TestDom& dom, std::string_view group, int index) {
    return *dom.find_by_key("home-group-rule-" + std::string(group) + "-" + std::to_string(index));
  }
  // On and off are told apart by the background colour. The expected colour is a parameter because
  // a lit reachability pill (#3F4147) and a lit rule pill (#4E5058) differ.
  static bool shows_on(const TestDom& dom, ElementId id, std::string_view on_background) {
    return dom.style(id, "background") == std::optional<std::string>(on_background);
  }
  // The mere presence of the disabled attribute counts, whatever its value. The dialog must be
  // open, otherwise by_text reports a failure.
  static bool turn_on_enabled(const TestDom& dom) {
    return !dom.attribute(by_text(dom, "Turn on"), "disabled");
  }
  static ElementId phrase_input(const TestDom& dom) {
    return *dom.find_by_attribute("placeholder", "Type the sentence above");
  }
  // Toasts are looked for in the source of the scripts the document has received, not among its
  // visible elements.
  static bool toasted(TestDom& dom, std::string_view text) {
    for (const auto& script : dom.document().scripts())
      if (script->source().find(text) != std::string::npos) return true;
    return false;
  }

  int user_state_pushes_ = 0;
};

TEST_F(HomeSettingsScreen, LockedPillsAreAlwaysOnAndNearbyShowsItsSwitchWithoutALock) {
  TestDom dom(Shell);
  for (std::string_view label : {"Friends list", "Phone number"}) {
    EXPECT_TRUE(shows_on(dom, pill(dom, label), "#3F4147")) << label;
    EXPECT_NE(dom.html(pill(dom, label)).find("home-dm-lock"), std::string::npos) << label;
  }
  for (std::string_view label : {"Nearby", "Username", "Email"}) {
    EXPECT_TRUE(shows_on(dom, pill(dom, label), "transparent")) << label;
    EXPECT_EQ(dom.html(pill(dom, label)).find("home-dm-lock"), std::string::npos) << label;
  }
  // Set from outside the DOM, so settle is needed before the pill shows the new value.
  app::NEARBY_VISIBLE.set(true);
  dom.settle();
  EXPECT_TRUE(shows_on(dom, pill(dom, "Nearby"), "#3F4147"));
}

TEST_F(HomeSettingsScreen, FriendsPhoneAndNearbyOnlyExplainThemselves) {
  TestDom dom(Shell);
  const struct {
    std::string_view label;
    std::string_view opening;
  } cases[] = {{"Friends list", "Friends list \u2014 always on."},
               {"Phone number", "Phone number \u2014 always on, and always wins."},
               {"Nearby", "Nearby cannot be toggled on or off from here."}};
  // Each round closes the sheet with OK before the next pill is clicked, so the text found is the
  // one this pill has set.
  for (const auto& c : cases) {
    dom.click(pill(dom, c.label));
    ASSERT_TRUE(state().info_text.peek()) << c.label;
    EXPECT_TRUE(state().info_text.peek()->starts_with(c.opening)) << c.label;
    EXPECT_TRUE(dom.find_by_text(*state().info_text.peek()));
    dom.click(by_text(dom, "OK"));
    EXPECT_EQ(state().info_text.peek(), std::nullopt);
  }
  EXPECT_FALSE(app_switches::DISCOVER_USERNAME.peek());
  EXPECT_FALSE(app_switches::DISCOVER_EMAIL.peek());
  EXPECT_FALSE(app::NEARBY_VISIBLE.peek());
  EXPECT_EQ(user_state_pushes_, 0);
  // Pending background work is run first; otherwise a request still on its way would escape the
  // check that nothing was sent.
  veltra::testing::run_until_idle();
  EXPECT_TRUE(stand_in().requests("chat_api").empty());
}

TEST_F(HomeSettingsScreen, UsernameTurnsOnOnlyThroughThePhraseAndOffAtOnce) {
  TestDom dom(Shell);
  dom.click(pill(dom, "Username"));
  ASSERT_TRUE(dom.find_by_text("Turn on username findability?"));
  EXPECT_FALSE(turn_on_enabled(dom));

  // The first case differs from the phrase in case and outer white space only and passes. The
  // second lacks the word "can" and the third has an extra full stop, so both leave the button
  // disabled.
  const struct {
    std::string typed;
    bool passes;
  } phrases[] = {{"  I UNDERSTAND TURNING THIS ON MEANS SCAMMERS CAN CONTACT ME \t", true},
                 {"I understand turning this on means scammers contact me", false},
                 {kPhrase + ".", false}};
  for (const auto& p : phrases) {
    dom.input(phrase_input(dom), p.typed);
    EXPECT_EQ(turn_on_enabled(dom), p.passes) << p.typed;
  }
  // The input still holds the last case, the phrase with a full stop, so this click lands on a
  // disabled button.
  dom.click(by_text(dom, "Turn on"));
  EXPECT_FALSE(app_switches::DISCOVER_USERNAME.peek()) << "a refused phrase changes nothing";

  dom.input(phrase_input(dom), kPhrase);
  dom.click(by_text(dom, "Turn on"));
  EXPECT_TRUE(app_switches::DISCOVER_USERNAME.peek());
  EXPECT_FALSE(dom.find_by_text("Turn on username findability?"));
  ASSERT_TRUE(
      veltra::testing::run_until([] { return requests("/v1/me/allow-username-search").size() == 1; }));

  dom.click(pill(dom, "Username"));
  EXPECT_FALSE(app_switches::DISCOVER_USERNAME.peek()) << "off needs no phrase";
  EXPECT_EQ(local_store::get_bool_value("app.discover.username"), false);
  EXPECT_TRUE(state().info_text.peek()->starts_with("\u26a0 Keep this OFF to stay safe."));
  // The count is cumulative: one request for turning on, one for turning off.
  ASSERT_TRUE(
      veltra::testing::run_until([] { return requests("/v1/me/allow-username-search").size() == 2; }));
}

TEST_F(HomeSettingsScreen, CancelKeepsThePhraseUntilTheDialogOpensAgainEmpty) {
  TestDom dom(Shell);
  dom.click(pill(dom, "Username"));
  dom.input(phrase_input(dom), "I understand");
  // The title lies inside the card, which lies inside the overlay that closes on a click; the card
  // has to keep this click from reaching the overlay.
  dom.click(by_text(dom, "Turn on username findability?"));
  EXPECT_TRUE(state().username_dialog_open.peek()) << "a tap on the card stays in the card";
  dom.click(by_text(dom, "Cancel"));
  EXPECT_FALSE(dom.find_by_text("Turn on username findability?"));
  EXPECT_EQ(state().username_phrase.peek(), "I understand");

  dom.click(pill(dom, "Username"));
  // Reopening has emptied the phrase. value_or treats an input without a value property like one
  // with an empty value.
  EXPECT_EQ(dom.property(phrase_input(dom), "value").value_or(""), "");
  // The overlay outside the card closes like Cancel.
  const veltra::DomNode& card =
      *dom.node(*dom.find_by_text("Turn on username findability?")).parent()->parent();
  // From the title, one parent up is still inside the card and the second is the card itself; the
  // card's parent is the overlay.
  const ElementId overlay = card.parent()->id();
  dom.click(overlay);
  EXPECT_FALSE(state().username_dialog_open.peek());
}

TEST_F(HomeSettingsScreen, EmailOffAtOnceWithStorePushAndRequestAndOnInAnyCase) {
  // Writing the signal directly only prepares the test and pushes nothing, so the click below
  // accounts for the single push counted.
  app_switches::DISCOVER_EMAIL.set(true);
  TestDom dom(Shell);
  dom.click(pill(dom, "Email"));
  EXPECT_FALSE(app_switches::DISCOVER_EMAIL.peek());
  EXPECT_EQ(local_store::get_bool_value("app.discover.email"), false);
  EXPECT_EQ(user_state_pushes_, 1);
  EXPECT_TRUE(state().info_text.peek()->starts_with("\u26a0 Find me by email is OFF by default."));
  ASSERT_TRUE(veltra::testing::run_until([] { return requests("/v1/me/allow-email-search").size() == 1; }));
  // A false boolean is left out of the message, so turning off sends an empty body rather than a
  // byte for false.
  EXPECT_EQ(requests("/v1/me/allow-email-search")[0].at("body_base64"), "") << "false: an empty BoolValue";
  dom.click(by_text(dom, "OK"));

  dom.click(pill(dom, "Email"));
  ASSERT_TRUE(dom.find_by_text("Turn on email findability?"));
  dom.input(phrase_input(dom), "I Confirm I Allow Anyone To Find Me By Email");
  dom.click(by_text(dom, "Turn on"));
  EXPECT_TRUE(app_switches::DISCOVER_EMAIL.peek());
  EXPECT_EQ(local_store::get_bool_value("app.discover.email"), true);
  EXPECT_EQ(user_state_pushes_, 2);
  ASSERT_TRUE(veltra::testing::run_until([] { return requests("/v1/me/allow-email-search").size() == 2; }));
}

TEST_F(HomeSettingsScreen, WithoutGroupsOnlyTheHeaderAndACardPerGroupInOrder) {
  TestDom dom(Shell);
  EXPECT_TRUE(dom.find_by_text("Group messages"));
  EXPECT_EQ(dom.html().find("home-rule-"), std::string::npos);
  EXPECT_FALSE(dom.find_by_text("DM/FR"));

  // Ids and names both run backwards here (g2 before g1, Dogs before Cats), so a list sorted by
  // either would fail the order check.
  groups_api::USER_GROUPS.set({group_row("g2", "Dogs"), group_row("g1", "Cats")});
  dom.settle();
  const std::string html = dom.html();
  EXPECT_LT(html.find("Dogs"), html.find("Cats"));
  EXPECT_TRUE(dom.find_by_key("home-rule-g1"));
  EXPECT_TRUE(shows_on(dom, rule_pill(dom, "g1", 1), "#4E5058"));
  EXPECT_TRUE(shows_on(dom, rule_pill(dom, "g1", 0), "transparent")) << "no rule: DM/FR off, the rest on";
}

TEST_F(HomeSettingsScreen, AllOffConfirmsDmFrOffAtOnceDmFrOnNeedsThePhrase) {
  groups_api::USER_GROUPS.set({group_row("g1", "Cats")});
  TestDom dom(Shell);

  dom.click(rule_pill(dom, "g1", 1));
  ASSERT_TRUE(dom.find_by_text("Turn off All for this group?"));
  EXPECT_TRUE(HOME_GROUP_RULES.peek().empty()) << "nothing changes before Confirm";
  dom.click(by_text(dom, "Cancel"));
  EXPECT_EQ(state().pending_turn_off.peek(), std::nullopt);
  dom.click(rule_pill(dom, "g1", 1));
  dom.click(by_text(dom, "Confirm"));
  // Only the All flag is off in this value; the name refers to that pill, not to all five flags.
  const HomeGroupRules all_off{false, false, true, true, true};
  EXPECT_EQ(HOME_GROUP_RULES.peek().at("g1"), all_off);
  EXPECT_EQ(load_home_group_rules().at("g1"), all_off);
  EXPECT_FALSE(dom.find_by_text("Turn off All for this group?"));
  EXPECT_TRUE(shows_on(dom, rule_pill(dom, "g1", 1), "transparent"));

  dom.click(rule_pill(dom, "g1", 1));  // back on at once
  // Switching All back on asks for no confirmation and restores the same five values as the
  // default, now as a stored entry of the map.
  EXPECT_EQ(HOME_GROUP_RULES.peek().at("g1"), kDefault);

  dom.click(rule_pill(dom, "g1", 0));
  ASSERT_TRUE(dom.find_by_text("Allow this group to message you?"));
  EXPECT_FALSE(turn_on_enabled(dom));
  dom.input(phrase_input(dom), kPhrase);
  dom.click(by_text(dom, "Turn on"));
  EXPECT_TRUE(HOME_GROUP_RULES.peek().at("g1").dm_fr);
  EXPECT_EQ(state().group_dialog_target.peek(), std::nullopt);

  dom.click(rule_pill(dom, "g1", 0));  // off at once
  EXPECT_FALSE(HOME_GROUP_RULES.peek().at("g1").dm_fr);
  EXPECT_FALSE(dom.find_by_text("Allow this group to message you?"));
  EXPECT_EQ(load_home_group_rules().at("g1"), kDefault);
  // Four changes, four requests: All off, All on, DM/FR on, DM/FR off. The cancelled turn-off at
  // the start sent nothing.
  ASSERT_TRUE(veltra::testing::run_until([] { return requests("/v1/me/notification-prefs").size() == 4; }));
}

TEST_F(HomeSettingsScreen, WithThePinGateTheTurnOffWaitsForThePrompt) {
  // The gate is armed before the click, so Confirm leads to a PIN prompt instead of changing the
  // rule.
  pin_gate::OCD_GATE_SIGNALS.edit_channel.set(true);
  pin_gate::OCD_PIN_HASH.set(std::string(64, 'a'));
  groups_api::USER_GROUPS.set({group_row("g1", "Cats")});
  TestDom dom(Shell);
  dom.click(rule_pill(dom, "g1", 1));
  dom.click(by_text(dom, "Confirm"));

  const auto& prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Turn off All for this group \u2014 are you sure you want to proceed?");
  EXPECT_EQ(prompt->confirm_label, "Turn off");
  EXPECT_TRUE(HOME_GROUP_RULES.peek().empty());
  EXPECT_TRUE(dom.find_by_text("Turn off All for this group?")) << "still pending under the prompt";

  // Taking the action out of the prompt and calling it stands for a completed prompt; no PIN is
  // typed in this test. Only now does the rule change and the pending turn-off close.
  auto action = prompt->action.take();
  ASSERT_TRUE(action);
  (*action)();
  dom.settle();
  EXPECT_FALSE(HOME_GROUP_RULES.peek().at("g1").all);
  EXPECT_FALSE(dom.find_by_text("Turn off All for this group?"));
  ASSERT_TRUE(veltra::testing::run_until([] { return requests("/v1/me/notification-prefs").size() == 1; }));
}

TEST_F(HomeSettingsScreen, LawEnforcementModeRefusesRulePillsWithAToast) {
  groups_api::USER_GROUPS.set({group_row("g1", "Cats")});
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(Shell);
  // Index 0 is off and would open the phrase dialog; 1 and 4 are on and would ask to confirm a
  // turn-off. Both routes must be refused before either opens, as the last two checks show.
  for (int index : {0, 1, 4}) dom.click(rule_pill(dom, "g1", index));
  EXPECT_TRUE(toasted(dom, "\"You can't do this in law enforcement mode\""));
  EXPECT_TRUE(HOME_GROUP_RULES.peek().empty());
  EXPECT_EQ(state().pending_turn_off.peek(), std::nullopt);
  EXPECT_EQ(state().group_dialog_target.peek(), std::nullopt);
}

TEST_F(HomeSettingsScreen, ASwitchRowFlipsOnceFromItsTextOrItsSwitchAndBackCloses) {
  ui_flags::HOME_SETTINGS_OPEN.set(true);
  TestDom dom(Shell);
  dom.click(by_text(dom, "Show Outgoing tab"));
  EXPECT_TRUE(app_switches::OCD_OUTGOING_TAB.peek());
  // From the title, the first parent is the text column and the second the row. The switch is the
  // row's last child.
  const ElementId row = dom.node(by_text(dom, "Show Outgoing tab")).parent()->parent()->id();
  const ElementId toggle = veltra::testing::element_children(dom.node(row)).back()->id();
  // The click reaches the row by bubbling. If the switch flipped the value as well, two flips
  // would cancel out and the tab would still be on.
  dom.click(toggle);
  EXPECT_FALSE(app_switches::OCD_OUTGOING_TAB.peek()) << "the switch itself flips it once, not twice";

  // Self-notes are shown by default, so a single click turns them off, whereas the Outgoing tab
  // above started off.
  dom.click(by_text(dom, "Show self-notes in Home feed"));
  EXPECT_FALSE(app_switches::SHOW_SELF_NOTES.peek());
  EXPECT_EQ(local_store::get_bool_value("app.home.show_self_notes"), false);

  const veltra::DomNode& top_bar = *dom.node(by_text(dom, "Home Settings")).parent();
  const veltra::DomNode& left_cell = *veltra::testing::element_children(top_bar).front();
  // The back control has no text to search for, so it is reached by position: the first child of
  // the bar's first cell.
  dom.click(veltra::testing::element_children(left_cell).front()->id());
  EXPECT_FALSE(ui_flags::HOME_SETTINGS_OPEN.peek());
}

}  // namespace
}  // namespace tavik::home_settings
