#include "src/ui/contact_sync/contacts_poll.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_sync/contact_uploads.h"
#include "src/ui/contact_sync/contacts_changed_hook.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::contact_sync {
namespace {

TEST(ContactsPoll, ReadsTheAddressBookOnceAndPassesOverTheInboxEveryMinuteOrWhenWoken) {
  app_client_store::testing::start_fresh_account();
  contacts_poll_wake().forget_kept();
  veltra::testing::VirtualClock clock;
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  auto logger = veltra::log::logger("contacts");
  const auto level = logger->level();
  logger->set_level(spdlog::level::debug);
  veltra::testing::LogCapture log(logger);
  const auto passes = [&] { return log.count_containing("inbox pass"); };
  {
    veltra::TaskScope scope;
    scope.spawn(contacts_poll_task());
    veltra::testing::run_until_idle();
    EXPECT_EQ(passes(), 1u) << "a pass at start";
    ASSERT_EQ(page.scripts().size(), 2u);
    EXPECT_EQ(page.scripts()[0]->source(), std::string(kContactsChangedHookScript));
    EXPECT_EQ(page.last()->source(), std::string(kReadContactsScript));
    clock.advance(59'999);
    EXPECT_EQ(passes(), 1u);
    clock.advance(1);
    EXPECT_EQ(passes(), 2u);
    clock.advance(120'000);
    EXPECT_EQ(passes(), 4u);
    EXPECT_EQ(page.scripts().size(), 2u) << "the address book is asked for once";
    // A text from the page is filed and wakes the poll at once.
    page.scripts()[0]->page_send("[]");
    page.scripts()[0]->page_send("");
    veltra::testing::run_until_idle();
    EXPECT_EQ(passes(), 5u);
  }
  clock.advance(300'000);
  EXPECT_EQ(passes(), 5u) << "the loop ends with its scope";
  logger->set_level(level);
  app_client_store::testing::start_fresh_account();
}

class ContactsPollDrain : public api::StandInTest {
 protected:
  static std::size_t uploads() { return stand_in().requests("chat_api", "/v1/contacts").size(); }
};

// Every round with a queue sends it once; the refused drain leaves the queue
// for the next round, and an empty queue sends nothing.
TEST_F(ContactsPollDrain, EachRoundWithAQueueStartsOneDrainAndAnEmptyQueueNone) {
  veltra::testing::VirtualClock clock;
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  stand_in().add_fault({{"path", "/v1/contacts"}, {"method", "POST"}, {"status", 500}});
  save_contact_pending_uploads({{"6591234567", "Ann"}});
  const std::size_t tasks = veltra::testing::live_task_count();
  {
    veltra::TaskScope scope;
    scope.spawn(contacts_poll_task());
    const auto drained = [&](std::size_t sent) {
      return veltra::testing::run_until(
          [&] { return uploads() == sent && veltra::testing::live_task_count() == tasks + 2; },
          std::chrono::seconds(30));
    };
    ASSERT_TRUE(drained(1)) << "a drain at start";
    clock.advance(kContactsPollPeriod.count() - 1);
    EXPECT_EQ(veltra::testing::live_task_count(), tasks + 2);
    clock.advance(1);
    ASSERT_TRUE(drained(2));
    clock.advance(kContactsPollPeriod.count());
    ASSERT_TRUE(drained(3)) << "the refused queue is sent again";
    save_contact_pending_uploads({});
    clock.advance(kContactsPollPeriod.count());
    EXPECT_EQ(veltra::testing::live_task_count(), tasks + 2) << "no drain for an empty queue";
    EXPECT_EQ(uploads(), 3u);
  }
}

}  // namespace
}  // namespace tavik::contact_sync
