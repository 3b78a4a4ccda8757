/*
 * Drives the reviewer sign-in against a fake page that records the scripts it is given and answers
 * them on demand. The fixture owns the cells behind the three dialog signals, and run() plays one
 * whole attempt: set the signals, start the task, answer its script if there is one, and check
 * that `busy` was cleared. The tests then look at the signals, the stored session and the ban
 * notice.
 */
#include "src/ui/login/reviewer_sign_in.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::login {
namespace {

using Json = nlohmann::json;

// Member order matters: the page is built before its installation and the cells before the task
// scope. Destruction runs the other way, so the scope goes while the cells and the page its tasks
// use still exist.
class ReviewerSignIn : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Each call makes new handles onto the same cells, so a value the task sets through one set is
  // seen through the next.
  ReviewerSignals signals() {
    return {veltra::Signal<std::optional<std::string>>(account_.ref()),
            veltra::Signal<std::optional<std::string>>(error_.ref()), veltra::Signal<bool>(busy_.ref())};
  }
  // Runs the sign-in with the page's answer (none: the script failed).
  void run(std::string pin, std::optional<Json> answer) {
    // The same starting point that submit_reviewer leaves: dialog open, no error, busy.
    signals().account.set("test1");
    signals().error.set(std::nullopt);
    signals().busy.set(true);
    // The page keeps its scripts across runs, so the old count is the index of the first script
    // this run adds. With 2 recorded before, the new one is scripts()[2].
    const auto before = page_.scripts().size();
    scope_.spawn(reviewer_pin_sign_in_task(std::move(pin), "test1", signals()));
    veltra::testing::run_until_idle();
    // A PIN refused up front adds no script, and then `answer` goes unused.
    if (page_.scripts().size() > before) {
      if (answer)
        page_.scripts()[before]->page_return(*answer);
      else
        page_.scripts()[before]->page_throw("boom");
      // The answer only makes the task ready to go on; this second pass carries it to its end.
      veltra::testing::run_until_idle();
    }
    EXPECT_FALSE(signals().busy.peek());
  }

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::detail::OwnedCell<std::optional<std::string>> account_{std::nullopt};
  veltra::detail::OwnedCell<std::optional<std::string>> error_{std::nullopt};
  veltra::detail::OwnedCell<bool> busy_{false};
  veltra::TaskScope scope_;
};

TEST_F(ReviewerSignIn, ASessionLandsAndClosesTheDialog) {
  run("123456789",
      Json{{"ok", true}, {"message", ""}, {"session", {{"access_token", "t"}, {"email", "r@x"}}}});
  ASSERT_TRUE(identity::load_account_session());
  EXPECT_FALSE(signals().account.peek());
  EXPECT_FALSE(signals().error.peek());
  EXPECT_NE(page_.scripts()[0]->source().find(R"(const pin = "123456789";)"), std::string::npos);
  EXPECT_NE(page_.scripts()[0]->source().find(R"(const account = "test1";)"), std::string::npos);
}

TEST_F(ReviewerSignIn, RefusalsStayInTheDialogOrRaiseTheBanWall) {
  // The expected sentences are built from the configured address, so they hold for whatever
  // address is set.
  const std::string support = config::app_config().support.email;
  // The padded " allowlist_unavailable " covers the trimming before the token is matched. Json(7)
  // is valid JSON that does not decode to a result, which sets it apart from the case with no
  // answer at all.
  struct Case {
    std::optional<Json> answer;
    std::optional<std::string> dialog_error;  // none: the dialog closed on a ban
  } cases[] = {
      {Json{{"ok", false}, {"message", "not_on_allowlist"}, {"error", "not_on_allowlist"}},
       "This account isn\u2019t authorised for access. Contact " + support +
           " if you think that\u2019s wrong."},
      {Json{{"ok", false}, {"message", " allowlist_unavailable "}},
       "Couldn\u2019t verify access right now. Try again in a minute \u2014 if it keeps failing, email " +
           support + "."},
      {Json{{"ok", false}, {"message", "Could not verify PIN."}}, "Could not verify PIN."},
      {std::nullopt, "Could not verify PIN."},
      {Json(7), "Could not read PIN response."},
      {Json{{"ok", false},
            {"message", "Banned for spam."},
            {"error", "account_banned"},
            {"appeal_token", "ap"}},
       std::nullopt},
  };
  // SetUp runs once for the whole test, so each case starts its own fresh account.
  for (const auto& c : cases) {
    app_client_store::testing::start_fresh_account();
    run("123456789", c.answer);
    EXPECT_FALSE(identity::load_account_session());
    if (c.dialog_error) {
      EXPECT_EQ(signals().error.peek(), c.dialog_error);
      EXPECT_EQ(signals().account.peek(), "test1");
      EXPECT_FALSE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
    } else {
      EXPECT_FALSE(signals().account.peek());
      ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
      EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->message, "Banned for spam.");
      EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->appeal_token, "ap");
    }
  }
}

TEST_F(ReviewerSignIn, APinThatIsNotNineDigitsSendsNothing) {
  // One digit short, one too many, nine characters with a letter, and empty.
  for (const char* pin : {"12345678", "1234567890", "12345678a", ""}) {
    run(pin, std::nullopt);
    EXPECT_EQ(signals().error.peek(), "Enter the 9-digit reviewer PIN.") << pin;
  }
  // All four runs share this page, so an empty list shows that none of them sent a script.
  EXPECT_TRUE(page_.scripts().empty());
}

}  // namespace
}  // namespace tavik::login
