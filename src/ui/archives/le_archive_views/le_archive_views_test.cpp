#include "src/ui/archives/le_archive_views/le_archive_views.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/archives/archive_json.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::le_archive_views {
namespace {

using archives::ArchiveSource;
using le_inspect_data::LE_INSPECT_ARCHIVE_CONTENT;
using nlohmann::json;
using veltra::testing::TestDom;

constexpr const char* kPath = "/v1/le/inspect/archive-content";
constexpr std::int64_t kDay = 1709596800;  // 5 March 2024 00:00 UTC

// Two messages at 00:01 and 00:02 UTC. The second replies to the first, so a quote would have
// something to show if the view drew any.
archives::ArchiveChat trip(std::string title = "Trip") {
  archives::ArchiveChat chat;
  chat.id = "arc-1";
  chat.source = ArchiveSource::WhatsApp;
  chat.title = std::move(title);
  chat.current_user = "Sam";
  archives::ArchiveMessage first;
  first.id = 1;
  first.timestamp = kDay + 60;
  first.sender = "Mo";
  first.body = "meet at nine";
  archives::ArchiveMessage second = first;
  second.id = 2;
  second.timestamp = kDay + 120;
  second.sender = "Sam";
  second.body = "ok";
  second.reply_to_id = 1;
  chat.messages = {first, second};
  return chat;
}

json content(const archives::ArchiveChat& chat) {
  return json::parse(archives::archive_chat_to_json(chat).value());
}

class LeArchiveViewsTest : public api::StandInTest {
 protected:
  // The inspection is state shared by the whole process, so it is left before and after each test;
  // one test's kept "arc-1" would otherwise spare the next its request. Target 88 also has "bad",
  // an archive without any field, for the answer that arrives but cannot be read.
  void SetUp() override {
    StandInTest::SetUp();
    le_mode::exit_le_mode();
    stand_in().put_state("le/targets/tavikaccountid77", {{"archive_content", {{"arc-1", content(trip())}}}});
    stand_in().put_state("le/targets/tavikaccountid88",
                         {{"archive_content", {{"arc-1", content(trip("Other trip"))}, {"bad", "{}"}}}});
  }
  void TearDown() override {
    le_mode::exit_le_mode();
    StandInTest::TearDown();
  }
  static void inspect(const char* target) {
    le_mode::LeInspectionState state;
    state.set_target_tavikaccountid(target);
    le_mode::enter_le_inspection(state);
  }
  static LeArchiveChatViewProps chat_props(std::string id = "arc-1") {
    return {.archive_id = std::move(id), .on_back = {}, .source = ArchiveSource::WhatsApp};
  }
  static json asked() { return stand_in().requests("chat_api", kPath); }
  // Settling comes first in each round because it can run effects that spawn tasks; a count taken
  // before it could be zero too early. The last settle draws what the final task wrote. A failed
  // ASSERT leaves only this helper, not the test that called it.
  static void settle_tasks(TestDom& dom) {
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      return veltra::testing::live_task_count() == 0;
    }));
    dom.settle();
  }
  // The status line exists only while no content is drawn, so its absence stands for loaded
  // content.
  static std::string status(const TestDom& dom) {
    auto line = dom.find_by_id("le-archive-chat-status");
    return line ? dom.text(*line) : "<content>";
  }
};

TEST_F(LeArchiveViewsTest, TheListKeepsTheSourcesArchivesAndOpensOne) {
  archives::CloudArchiveMeta telegram;
  telegram.id = "tg-1";
  telegram.source = "telegram";
  telegram.display_name = "Mo on Telegram";
  telegram.message_count = 12;
  // Set directly: the list view reads this state and sends no request, so no inspection is needed.
  le_inspect_data::LE_INSPECT_ARCHIVES.set({telegram});
  std::vector<std::string> opened;
  const auto props = [&](ArchiveSource source) {
    return LeArchiveListViewProps{.on_back = {},
                                  .on_open = [&opened](std::string id) { opened.push_back(std::move(id)); },
                                  .source = source};
  };
  {
    TestDom dom(LeArchiveListView, props(ArchiveSource::WhatsApp));
    EXPECT_TRUE(dom.find_by_text("WhatsApp Archive"));
    EXPECT_EQ(dom.text(*dom.find_by_id("le-archive-list-empty")),
              "No WhatsApp archive imported by this account");
  }
  TestDom dom(LeArchiveListView, props(ArchiveSource::Telegram));
  EXPECT_FALSE(dom.find_by_id("le-archive-list-empty"));
  EXPECT_TRUE(dom.find_by_text("Mo on Telegram"));
  EXPECT_FALSE(dom.find_by_attribute("data-archive-delete", "tg-1")) << "nothing to delete";
  dom.click(*dom.find_by_attribute("data-archive-row", "tg-1"));
  EXPECT_EQ(opened, std::vector<std::string>{"tg-1"});
}

TEST_F(LeArchiveViewsTest, AnArchiveIsFetchedOnceAndShownWithoutQuotes) {
  inspect("tavikaccountid77");
  // The answer is held, so the first render is seen.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", kPath}, {"action", "delay"}, {"delay_ms", 500}, {"count", 1}});
  {
    TestDom dom(LeArchiveChatView, chat_props());
    // Must be read before the tasks settle, while the delayed answer is still out.
    EXPECT_EQ(status(dom), "Loading archive\u2026");
    settle_tasks(dom);
    EXPECT_EQ(dom.text(*dom.find_by_id("le-archive-chat-banner")),
              "Read-only archive (law enforcement inspection) \u00b7 imported from WhatsApp");
    EXPECT_TRUE(dom.find_by_text("Trip"));
    EXPECT_TRUE(dom.find_by_attribute("data-archive-message", "2")) << "the reply is shown";
    EXPECT_FALSE(dom.find_by_attribute("data-archive-quote", "1")) << "without its quote";
  }
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_EQ(asked().at(0).at("raw_path"), std::string(kPath) + "?target=tavikaccountid77&id=arc-1");
  // A second mount starts with fresh signals, so only the shared map can give it the content
  // without another request.
  TestDom dom(LeArchiveChatView, chat_props());
  settle_tasks(dom);
  EXPECT_EQ(status(dom), "<content>");
  EXPECT_EQ(asked().size(), 1u) << "kept for the inspection";
}

TEST_F(LeArchiveViewsTest, FailuresAndAMissingInspectionHaveTheirTexts) {
  {
    // Without an inspection there is no target to ask for, so the text must appear with no request
    // sent.
    TestDom dom(LeArchiveChatView, chat_props());
    settle_tasks(dom);
    EXPECT_EQ(status(dom), kNotInspectingText);
    EXPECT_TRUE(asked().empty());
  }
  inspect("tavikaccountid88");
  const struct {
    const char* id;
    json fault;
    std::string text;  // a prefix
  } cases[] = {
      {"arc-1", {{"status", 500}, {"count", 1}}, kArchiveLoadFailedText},
      {"gone", nullptr, kArchiveLoadFailedText},
      {"bad", nullptr, "Couldn't read this archive (missing field `"},
      // Every try of the request, its retries too.
      {"arc-1", {{"action", "close"}, {"count", 10}}, kArchiveLoadFailedText},
  };
  // The target does hold "arc-1", so its two failures come from the faults alone. "gone" and "bad"
  // run without a fault and fail by what is stored.
  for (const auto& c : cases) {
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault.update({{"service", "chat_api"}, {"path", kPath}});
      stand_in().add_fault(fault);
    }
    TestDom dom(LeArchiveChatView, chat_props(c.id));
    settle_tasks(dom);
    // `rfind` from position 0 can match only at the start, so this tests for a prefix; the
    // reader's message goes on with the name of the field.
    EXPECT_EQ(status(dom).rfind(c.text, 0), 0u) << c.id << ": " << status(dom);
    // A failed load must keep nothing. An entry left by the first "arc-1" case would let the last
    // one show content without a request.
    EXPECT_FALSE(LE_INSPECT_ARCHIVE_CONTENT.peek().contains(c.id));
  }
}

TEST_F(LeArchiveViewsTest, AFetchOfAnEndedOrReplacedInspectionLeavesNoTrace) {
  const json delay = {
      {"service", "chat_api"}, {"path", kPath}, {"action", "delay"}, {"delay_ms", 800}, {"count", 1}};
  inspect("tavikaccountid77");
  {
    stand_in().add_fault(delay);
    TestDom dom(LeArchiveChatView, chat_props());
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom.settle();
      return asked().size() == 1;
    }));
    le_mode::exit_le_mode();
    settle_tasks(dom);
    EXPECT_EQ(status(dom), kNotInspectingText);
    EXPECT_TRUE(LE_INSPECT_ARCHIVE_CONTENT.peek().empty());
  }
  // A new inspection while the view waits: the same id for the new target.
  inspect("tavikaccountid77");
  stand_in().add_fault(delay);
  TestDom dom(LeArchiveChatView, chat_props());
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    // The first half's request is still in the record, so this view's own is the second.
    return asked().size() == 2;
  }));
  // The delay had a count of 1 and was used by the request for target 77, so the one for 88 is not
  // held. Settling waits for both tasks, and the old answer, "Trip", must not replace "Other trip"
  // even when it comes last.
  inspect("tavikaccountid88");
  settle_tasks(dom);
  ASSERT_EQ(asked().size(), 3u);
  EXPECT_EQ(asked().at(2).at("raw_path"), std::string(kPath) + "?target=tavikaccountid88&id=arc-1");
  EXPECT_TRUE(dom.find_by_text("Other trip"));
}

}  // namespace
}  // namespace tavik::le_archive_views
