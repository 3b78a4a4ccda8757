#include "src/ui/contact_sync/contacts_poll.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::contact_sync {
namespace {

TEST(ContactsPoll, ReadsTheAddressBookOnceAndPassesOverTheInboxEveryMinute) {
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
    ASSERT_EQ(page.scripts().size(), 1u);
    EXPECT_EQ(page.last()->source(), std::string(kReadContactsScript));
    clock.advance(59'999);
    EXPECT_EQ(passes(), 1u);
    clock.advance(1);
    EXPECT_EQ(passes(), 2u);
    clock.advance(120'000);
    EXPECT_EQ(passes(), 4u);
    EXPECT_EQ(page.scripts().size(), 1u) << "the address book is asked for once";
  }
  clock.advance(300'000);
  EXPECT_EQ(passes(), 4u) << "the loop ends with its scope";
  logger->set_level(level);
}

}  // namespace
}  // namespace tavik::contact_sync
