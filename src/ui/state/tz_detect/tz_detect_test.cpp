/*
 * Feeds fixed answers to the time-zone detector through a fake page and checks the offset it
 * returns, then does the same for a script that throws.
 */
#include "src/ui/state/tz_detect/tz_detect.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::tz_detect {
namespace {

// The sign flips, so "-480" gives 480. The number 300 is refused although the text "300" is
// accepted, because the detector takes only strings.
TEST(TzDetect, ThePagesMinutesBehindUtcBecomeMinutesEast) {
  struct Case {
    nlohmann::json sent;
    std::optional<std::int32_t> offset;
  } cases[] = {
      {"-480", 480},
      {"300", -300},
      {"0", 0},
      {300, std::nullopt},
      {"3.5", std::nullopt},
      {"", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    veltra::testing::FakeDocument page;
    veltra::DocumentInstallation installed(page);
    // Capturing by reference is enough here: the script runs inside run_task, while c is still
    // alive.
    page.on_evaluate([&](veltra::testing::FakeScript& script) { script.page_send(c.sent); });
    EXPECT_EQ(veltra::testing::run_task(detect_js_timezone_offset()), c.offset) << c.sent.dump();
    EXPECT_NE(page.last()->source().find("new Date().getTimezoneOffset()"), std::string::npos);
  }

  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  // A script that threw: the page then lets its channel go.
  page.on_evaluate([](veltra::testing::FakeScript& script) {
    script.page_throw("no");
    script.page_drop();
  });
  EXPECT_EQ(veltra::testing::run_task(detect_js_timezone_offset()), std::nullopt);
}

}  // namespace
}  // namespace tavik::tz_detect
