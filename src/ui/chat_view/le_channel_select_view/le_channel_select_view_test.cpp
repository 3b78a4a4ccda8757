#include "src/ui/chat_view/le_channel_select_view/le_channel_select_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_view::le_channel_select_view {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

constexpr const char* kTarget = "tavikaccountid77";
constexpr const char* kPath = "/v1/le/inspect/account-group-channels";

json channel(std::string id, std::string name) {
  return {{"channel_uuid", std::move(id)}, {"name", std::move(name)}};
}

// What the view was asked to open, in order.
std::vector<std::pair<std::string, std::string>> g_opened;

veltra::GlobalSignal<std::string> HOST_GROUP{[] { return std::string("g-two"); }};
veltra::GlobalSignal<std::string> HOST_TITLE{[] { return std::string("Crew"); }};

veltra::Element Host() {
  return veltra::component(LeChannelSelectView, {.target = kTarget,
                                                 .group_id = HOST_GROUP.read(),
                                                 .title = HOST_TITLE.read(),
                                                 .on_back = {},
                                                 .on_open_channel = [](std::string id, std::string name) {
                                                   g_opened.emplace_back(std::move(id), std::move(name));
                                                 }});
}

class LeChannelSelectViewTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    g_opened.clear();
    HOST_GROUP.set("g-two");
    HOST_TITLE.set("Crew");
    stand_in().put_state(std::string("le/targets/") + kTarget,
                         {{"group_channels",
                           {{"g-none", json::array()},
                            {"g-one", {channel("c-1", "general")}},
                            {"g-two", {channel("c-2", "night shift"), channel("c-3", "welcome-lobby")}},
                            {"g 1&x", {channel("c-4", "a"), channel("c-5", "b")}}}}});
    le_mode::LeInspectionState state;
    state.set_target_tavikaccountid(kTarget);
    le_mode::enter_le_inspection(state);
  }
  void TearDown() override {
    le_mode::exit_le_mode();
    StandInTest::TearDown();
  }
  static std::size_t asked() { return stand_in().requests("chat_api", kPath).size(); }
  static void settle_tasks(TestDom& dom) {
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      return veltra::testing::live_task_count() == 0;
    }));
    dom.settle();
  }
  // The rows' texts, or the body's text when there are no rows.
  static std::vector<std::string> shown(const TestDom& dom) {
    std::vector<std::string> out;
    for (const char* id : {"c-1", "c-2", "c-3", "c-4", "c-5"}) {
      if (auto row = dom.find_by_attribute("data-le-channel", id)) out.push_back(dom.text(*row));
    }
    if (out.empty()) {
      for (const char* id : {"le-channel-loading", "le-channel-empty"}) {
        if (auto body = dom.find_by_id(id)) out.push_back(dom.text(*body));
      }
    }
    return out;
  }
};

TEST_F(LeChannelSelectViewTest, TheAnswerDecidesBetweenOpeningListingAndTheEmptyText) {
  const struct {
    const char* group;
    json fault;  // null: the seeded answer
    std::vector<std::string> shown;
    std::vector<std::pair<std::string, std::string>> opened;
  } cases[] = {
      {"g-one", nullptr, {"Loading\u2026"}, {{"c-1", "general"}}},
      {"g-two", nullptr, {"night-shift", "Welcome-Lobby"}, {}},
      {"g-none", nullptr, {kNoChannelsText}, {}},
      {"g-one", {{"status", 500}}, {kNoChannelsText}, {}},
      {"g-one", {{"status", 200}, {"body_base64", "AA=="}}, {kNoChannelsText}, {}},
      {"g-unknown", nullptr, {kNoChannelsText}, {}},
  };
  for (const auto& c : cases) {
    g_opened.clear();
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault.update({{"service", "chat_api"}, {"path", kPath}, {"count", 1}});
      stand_in().add_fault(fault);
    }
    HOST_GROUP.set(c.group);
    TestDom dom(Host);
    settle_tasks(dom);
    EXPECT_EQ(shown(dom), c.shown) << c.group;
    EXPECT_EQ(g_opened, c.opened) << c.group;
  }
  // A row opens its channel with its own name.
  g_opened.clear();
  HOST_GROUP.set("g-two");
  TestDom dom(Host);
  settle_tasks(dom);
  dom.click(*dom.find_by_attribute("data-le-channel", "c-2"));
  EXPECT_EQ(g_opened, (std::vector<std::pair<std::string, std::string>>{{"c-2", "night shift"}}));
}

TEST_F(LeChannelSelectViewTest, ATitleAloneDoesNotFetchAgainAnotherGroupDoes) {
  TestDom dom(Host);
  settle_tasks(dom);
  ASSERT_EQ(asked(), 1u);
  HOST_TITLE.set("Crew renamed");
  settle_tasks(dom);
  EXPECT_EQ(asked(), 1u);
  EXPECT_TRUE(dom.find_by_text("Crew renamed"));
  EXPECT_EQ(shown(dom), (std::vector<std::string>{"night-shift", "Welcome-Lobby"}));

  HOST_GROUP.set("g 1&x");
  settle_tasks(dom);
  ASSERT_EQ(asked(), 2u);
  EXPECT_EQ(stand_in().requests("chat_api", kPath).at(1).at("raw_path"),
            std::string(kPath) + "?target=" + kTarget + "&group_id=g%201%26x");
  EXPECT_EQ(shown(dom), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LeChannelSelectViewTest, AnAnswerAfterTheInspectionEndedOrTheViewWasLeftOpensNothing) {
  HOST_GROUP.set("g-one");
  for (const bool leave_view : {false, true}) {
    stand_in().add_fault(
        {{"service", "chat_api"}, {"path", kPath}, {"action", "delay"}, {"delay_ms", 800}, {"count", 1}});
    const std::size_t before = asked();
    auto dom = std::make_unique<TestDom>(Host);
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom->settle();
      return asked() == before + 1;
    }));
    if (leave_view) {
      dom.reset();
    } else {
      le_mode::exit_le_mode();
    }
    ASSERT_TRUE(veltra::testing::run_until([] { return veltra::testing::live_task_count() == 0; }));
    if (dom) settle_tasks(*dom);
    EXPECT_TRUE(g_opened.empty()) << leave_view;
    if (dom) EXPECT_EQ(shown(*dom), std::vector<std::string>{"Loading\u2026"});
  }
}

}  // namespace
}  // namespace tavik::chat_view::le_channel_select_view
