#include "src/ui/le_search/le_search_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "config/app_config.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/le_search/le_search_look.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::le_search {
namespace {

using Json = nlohmann::json;
using veltra::testing::TestDom;

TEST(LeSearchLook, DerivesTheControlsAndNames) {
  struct Case {
    std::string_view query;
    bool searching;
    bool enabled;
  };
  for (const Case& c : {Case{"", false, false}, Case{"   \t", false, false}, Case{" ann", false, true},
                        Case{"ann", true, false}}) {
    EXPECT_EQ(search_enabled(c.query, c.searching), c.enabled) << "'" << c.query << "' " << c.searching;
  }
  EXPECT_EQ(search_button_label(true), "Searching\u2026");
  EXPECT_EQ(search_button_label(false), "Search");
  // searched, searching, accounts, groups
  EXPECT_FALSE(shows_no_matches(false, false, 0, 0)) << "before the first search";
  EXPECT_FALSE(shows_no_matches(true, true, 0, 0)) << "while one runs";
  EXPECT_TRUE(shows_no_matches(true, false, 0, 0));
  EXPECT_FALSE(shows_no_matches(true, false, 0, 1));

  le_api::LeSearchHit account;
  EXPECT_EQ(account_name(account), "(no display name)");
  account.set_display_name("Ann");
  EXPECT_EQ(account_name(account), "Ann");
  le_api::LeSearchGroupHit group;
  group.set_url_slug("crew");
  EXPECT_EQ(group_name(group), "(no group name)");
  EXPECT_EQ(group_link("chat.example", group), "chat.example/u/crew");
  EXPECT_EQ(confirm_title(LeTarget{account}), "Confirm Suspect");
  EXPECT_EQ(confirm_title(LeTarget{group}), "Confirm Group");
  EXPECT_EQ(submit_label(LeTarget{account}, false), "Submit");
  EXPECT_EQ(submit_label(LeTarget{account}, true), "Loading suspect data\u2026");
  EXPECT_EQ(submit_label(LeTarget{group}, true), "Loading group data\u2026");
  EXPECT_FALSE(shows_line(true, ""));
  EXPECT_FALSE(shows_line(false, "x"));
  EXPECT_TRUE(shows_line(true, "x"));
}

using GroupPick = std::tuple<std::string, std::string, std::string>;

class LeSearchScreenTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    stand_in().put_state("le/inspect-start", Json::object());  // forgets earlier tests' starts
    props_.on_back = [this] { ++backs_; };
    props_.on_inspect_account = [this](store::LeInspectionState target) { accounts_.push_back(target); };
    props_.on_inspect_group = [this](std::string owner, std::string group, std::string name) {
      groups_.emplace_back(owner, group, name);
    };
  }
  void TearDown() override {
    dom_.reset();
    StandInTest::TearDown();
  }

  void mount() {
    dom_ = std::make_unique<TestDom>(LeSearchScreen, props_);
    dom_->settle();
  }
  void seed(const Json& answer) { stand_in().put_state("le/search", answer); }
  std::vector<std::string> queries() const {
    return stand_in().get_state("le/search")["queries"].get<std::vector<std::string>>();
  }
  Json starts() const { return stand_in().get_state("le/inspect-start")["starts"]; }
  void hold_next(std::string_view path) {
    stand_in().add_fault({{"path", path}, {"action", "delay"}, {"delay_ms", 1500}, {"count", 1}});
  }
  void wait_for(const std::function<bool()>& done) {
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom_->settle();
      return done();
    }));
  }

  std::optional<veltra::ElementId> by_test(std::string_view name) const {
    return dom_->find_by_attribute("data-app-test", name);
  }
  veltra::ElementId at(std::string_view name) const {
    auto found = by_test(name);
    EXPECT_TRUE(found) << name;
    return found.value_or(veltra::ElementId{});
  }
  std::string text_of(std::string_view name) const { return dom_->text(at(name)); }
  void type(std::string_view name, std::string text) { dom_->input(at(name), std::move(text)); }
  void press_enter() {
    veltra::KeyboardData enter;
    enter.key = "Enter";
    dom_->fire(at("le-search-query"), "keydown", enter);
  }
  bool submit_disabled() const { return dom_->attribute(at("le-search-submit"), "disabled").has_value(); }
  std::vector<std::string> row_keys() const {
    std::vector<std::string> keys;
    for (const auto& name : {"le-group-hit-row", "le-hit-row"})
      for (auto row : dom_->find_all_by_attribute("data-app-test", name)) keys.push_back(dom_->text(row));
    return keys;
  }
  bool shown_text(std::string_view text) const { return dom_->find_by_text(text).has_value(); }
  void search(std::string query) {
    type("le-search-query", query);
    dom_->click(at("le-search-submit"));
    wait_for([&] { return text_of("le-search-submit") == "Search"; });
  }

  LeSearchScreenProps props_;
  std::unique_ptr<TestDom> dom_;
  int backs_ = 0;
  std::vector<store::LeInspectionState> accounts_;
  std::vector<GroupPick> groups_;
};

const Json kAnswer = {{"results",
                       {{{"tavikaccountid", "tavikaccountid31"},
                         {"username", "ann"},
                         {"display_name", "Ann Lee"},
                         {"email", "ann@example.test"},
                         {"phone_e164", ""}},
                        {{"tavikaccountid", "tavikaccountid32"}, {"username", "annie"}}}},
                      {"group_results",
                       {{{"group_id", "grp-1"},
                         {"name", "Ann's Crew"},
                         {"url_slug", "anncrew"},
                         {"owner_tavikaccountid", "tavikaccountid31"}},
                        {{"group_id", "grp-2"}, {"url_slug", "nameless"}}}}};

TEST_F(LeSearchScreenTest, TheSearchViewAcrossItsEdgeCases) {
  seed(kAnswer);
  mount();
  EXPECT_EQ(dom_->text(*dom_->find_by_id("screen-le-search")).find("No matches."), std::string::npos)
      << "nothing before the first search";
  EXPECT_TRUE(submit_disabled());
  type("le-search-query", "   ");
  EXPECT_TRUE(submit_disabled()) << "spaces only";
  press_enter();
  dom_->settle();
  EXPECT_TRUE(queries().empty()) << "Enter with spaces only sends nothing";

  // Sent untrimmed; "Searching…" meanwhile, and a second Enter is dropped.
  hold_next("/v1/le/search");
  type("le-search-query", " ann");
  EXPECT_FALSE(submit_disabled());
  press_enter();
  dom_->settle();
  EXPECT_EQ(text_of("le-search-submit"), "Searching\u2026");
  EXPECT_TRUE(submit_disabled());
  press_enter();
  wait_for([&] { return text_of("le-search-submit") == "Search"; });
  EXPECT_EQ(queries(), std::vector<std::string>{" ann"});

  // Groups first, each list in answer order, each row keyed by its id.
  const std::string host = config::app_config().web_front.host;
  const auto rows = row_keys();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "GROUP Ann's Crew" + host + "/u/anncrew");
  EXPECT_EQ(rows[1], "GROUP (no group name)" + host + "/u/nameless");
  EXPECT_EQ(rows[2], "Ann Leeanntavikaccountid: tavikaccountid31ann@example.test") << "no empty phone line";
  EXPECT_EQ(rows[3], "(no display name)annietavikaccountid: tavikaccountid32") << "no e-mail, no phone";
  EXPECT_TRUE(dom_->find_by_key("le-group-hit-grp-1"));
  EXPECT_TRUE(dom_->find_by_key("le-hit-tavikaccountid32"));

  // A failed search empties both lists; typing clears its text.
  stand_in().add_fault(
      {{"path", "/v1/le/search"}, {"status", 403}, {"body", {{"error", "not an inspector"}}}, {"count", 1}});
  search("ann");
  EXPECT_EQ(text_of("le-search-error"), "not an inspector");
  EXPECT_TRUE(row_keys().empty());
  EXPECT_TRUE(shown_text("No matches.")) << "both lists are empty after a search";
  type("le-search-query", "anna");
  EXPECT_FALSE(by_test("le-search-error"));

  seed(Json::object());
  search("zed");
  EXPECT_TRUE(shown_text("No matches."));
  dom_->click(*dom_->find_by_id("le-search-back"));
  EXPECT_EQ(backs_, 1);
}

TEST_F(LeSearchScreenTest, AnAccountStartsWithTheTrimmedReference) {
  seed(kAnswer);
  mount();
  search("ann");
  dom_->click(dom_->find_all_by_attribute("data-app-test", "le-hit-row").at(0));
  EXPECT_TRUE(shown_text("Confirm Suspect"));
  EXPECT_TRUE(shown_text("Warrant / case reference (optional \u2014 for audit)"));
  EXPECT_EQ(dom_->attribute(at("le-case-ref"), "placeholder"), "e.g. CASE-2026-00123");
  EXPECT_TRUE(shown_text(
      "This reference (or its absence) is recorded on the immutable inspection audit log. It is never "
      "required to proceed."));

  // Refused: the text shows, the reference stays for a retry.
  stand_in().put_state("le/inspect-start", {{"ok", false}});
  type("le-case-ref", "  CASE-1  ");
  dom_->click(at("le-inspect-submit"));
  wait_for([&] { return by_test("le-search-error").has_value(); });
  EXPECT_EQ(text_of("le-search-error"), "Couldn't start inspection. Please try again.");
  EXPECT_EQ(text_of("le-inspect-submit"), "Submit");
  EXPECT_EQ(dom_->property(at("le-case-ref"), "value"), "  CASE-1  ");
  EXPECT_TRUE(accounts_.empty());

  // Accepted: "Loading suspect data…", back ignored meanwhile, then handed over.
  stand_in().put_state("le/inspect-start", Json::object());
  hold_next("/v1/le/inspect/start");
  dom_->click(at("le-inspect-submit"));
  dom_->settle();
  EXPECT_EQ(text_of("le-inspect-submit"), "Loading suspect data\u2026");
  EXPECT_FALSE(by_test("le-search-error"));
  dom_->click(*dom_->find_by_id("le-search-back"));
  dom_->click(at("le-inspect-submit"));
  dom_->settle();
  EXPECT_TRUE(shown_text("Confirm Suspect")) << "back is ignored while starting";
  wait_for([&] { return accounts_.size() == 1; });
  EXPECT_EQ(accounts_[0].target_tavikaccountid(), "tavikaccountid31");
  EXPECT_EQ(accounts_[0].target_username(), "ann");
  EXPECT_EQ(accounts_[0].case_ref(), "CASE-1");
  EXPECT_EQ(text_of("le-inspect-submit"), "Loading suspect data\u2026") << "starting stays set";
  const Json sent = starts();
  ASSERT_EQ(sent.size(), 1u) << "the second click while starting sent nothing";
  EXPECT_EQ(sent[0]["target"], "tavikaccountid31");
  EXPECT_EQ(sent[0]["case_ref"], "CASE-1");
  EXPECT_EQ(backs_, 0);
}

TEST_F(LeSearchScreenTest, BackKeepsTheReferenceAndTheNextPickClearsIt) {
  seed(kAnswer);
  mount();
  search("ann");
  dom_->click(dom_->find_all_by_attribute("data-app-test", "le-hit-row").at(0));
  type("le-case-ref", "CASE-9");
  dom_->click(*dom_->find_by_id("le-search-back"));
  EXPECT_EQ(row_keys().size(), 4u) << "the results come back";
  EXPECT_EQ(backs_, 0);
  dom_->click(dom_->find_all_by_attribute("data-app-test", "le-group-hit-row").at(0));
  EXPECT_TRUE(shown_text("Confirm Group"));
  EXPECT_EQ(dom_->property(at("le-case-ref"), "value"), "");
  EXPECT_TRUE(shown_text("owner: tavikaccountid31"));
  EXPECT_TRUE(shown_text("group_id: grp-1"));
}

TEST_F(LeSearchScreenTest, AGroupWithoutOwnerStartsWithAnEmptyBodyAndOpensItsChannels) {
  seed(kAnswer);
  mount();
  search("ann");
  dom_->click(dom_->find_all_by_attribute("data-app-test", "le-group-hit-row").at(1));
  EXPECT_TRUE(shown_text("Confirm Group"));
  EXPECT_FALSE(dom_->text(*dom_->find_by_id("le-confirm-summary")).contains("owner:"));
  hold_next("/v1/le/inspect/start");
  type("le-case-ref", "   ");
  dom_->click(at("le-inspect-submit"));
  dom_->settle();
  EXPECT_EQ(text_of("le-inspect-submit"), "Loading group data\u2026");
  wait_for([&] { return groups_.size() == 1; });
  EXPECT_EQ(groups_[0], (GroupPick{"", "grp-2", ""}));
  const Json sent = starts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(stand_in().get_state("le/inspect-start")["bodies"], Json::array({""}))
      << "an empty target and reference are left out";
  const auto inspecting = le_mode::current_le_inspection();
  ASSERT_TRUE(inspecting);
  EXPECT_EQ(inspecting->target_tavikaccountid(), "");
  EXPECT_TRUE(accounts_.empty());
}

TEST_F(LeSearchScreenTest, AGroupIsInspectedThroughItsOwner) {
  seed(kAnswer);
  mount();
  search("ann");
  dom_->click(dom_->find_all_by_attribute("data-app-test", "le-group-hit-row").at(0));
  type("le-case-ref", " W-7 ");
  dom_->click(at("le-inspect-submit"));
  wait_for([&] { return groups_.size() == 1; });
  EXPECT_EQ(groups_[0], (GroupPick{"tavikaccountid31", "grp-1", "Ann's Crew"}));
  const auto inspecting = le_mode::current_le_inspection();
  ASSERT_TRUE(inspecting);
  EXPECT_EQ(inspecting->target_tavikaccountid(), "tavikaccountid31");
  EXPECT_EQ(inspecting->target_username(), "");
  EXPECT_EQ(inspecting->case_ref(), "W-7");
  EXPECT_EQ(starts()[0]["case_ref"], "W-7");
}

}  // namespace
}  // namespace tavik::le_search
