#include "src/ui/app_background/host/app_background_tasks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/models/session_epoch.h"
#include "src/oauth_deeplink/opened_urls.h"
#include "src/ui/app_background/page_guards/page_guards.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_sync/contacts_poll.h"
#include "src/ui/state/group_link_open/pending_group_link_slug.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "wire/outbound_frames.h"

namespace tavik::app_background {
namespace {

using app::AppScreen;
namespace screens = app::screens;

constexpr const char* kCode = "abcdefghjk";

// The mounted host's screen signal, kept here because a component cannot hand it back to the test;
// set by each render of Host and emptied at unmount.
std::optional<veltra::Signal<AppScreen>> g_screen;

// The host as the shell mounts it, over signals of its own.
veltra::Element Host() {
  auto screen = veltra::use_signal([] { return AppScreen{screens::Home{app::HomeTab::Chats}}; });
  auto lootbox_count = veltra::use_signal(std::uint32_t{0});
  auto utc_day = veltra::use_signal(std::int64_t{0});
  g_screen = screen;
  return veltra::component(AppBackgroundTasks,
                           {.screen = screen, .lootbox_count = lootbox_count, .utc_day_start = utc_day});
}

class AppBackgroundTasksTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    dom_.emplace(Host);
  }
  void TearDown() override {
    unmount();
    StandInTest::TearDown();
  }
  // Does nothing when already unmounted, so a test may call it itself before TearDown does.
  void unmount() {
    if (!dom_) return;
    // A push the start-up credit asked for waits on this test's clock.
    dom_->advance(1'000);
    dom_.reset();
    g_screen.reset();
  }
  // Looks into the mounted document, so it must not be called after unmount().
  std::size_t scripts_with(std::string_view text) {
    std::size_t n = 0;
    for (const auto& script : dom_->document().scripts())
      if (script->source().find(text) != std::string::npos) ++n;
    return n;
  }
  // Also works with nothing mounted: the URLs are still delivered, and only the settling is
  // skipped.
  void open_urls(const std::vector<std::string>& urls) {
    oauth_deeplink::deliver_opened_urls(urls);
    if (dom_) dom_->settle();
  }
  // Asks the service rather than the document, so it can still be read after unmount.
  static std::size_t joins() {
    return stand_in().requests("chat_api", std::string("/v1/group-links/") + kCode + "/join").size();
  }

  std::optional<veltra::testing::TestDom> dom_;
};

// The scripts run in effects that read no signal, so a screen change must not evaluate them again.
TEST_F(AppBackgroundTasksTest, ThePageGuardsAreInstalledOnceWhateverTheScreenDoes) {
  g_screen->set(AppScreen{screens::Account{}});
  dom_->settle();
  g_screen->set(AppScreen{screens::Home{app::HomeTab::Home}});
  dom_->settle();
  EXPECT_EQ(scripts_with("__appImgGuardInit"), 1u);
  EXPECT_EQ(scripts_with("__appDragScrollInit"), 1u);
}

// The pending signal holds one URL. Each delivery settles, so the first is taken and the signal
// emptied before the second arrives; the emptying runs the effect once more, and it returns at the
// empty value.
TEST_F(AppBackgroundTasksTest, EachCallbackUrlStartsItsOwnFinishAndTheValueIsEmptied) {
  // A signed-in window takes no callback; this one is signed out.
  app_client_store::remove_value("tavikaccountid_session");
  open_urls({"chat.tavik.desktop://auth/callback?code=one"});
  open_urls({"chat.tavik.desktop://auth/callback?code=two"});
  EXPECT_EQ(scripts_with("code=one"), 1u);
  EXPECT_EQ(scripts_with("code=two"), 1u);
  // Nothing in this test answers the reader scripts, so they are dropped here rather than left
  // with a finish task waiting on each.
  for (const auto& script : dom_->document().scripts())
    if (script->source().find("auth/callback") != std::string::npos) script->page_drop();
  dom_->settle();
}

TEST_F(AppBackgroundTasksTest, AGroupLinkIsStoredThenJoinedAndNothingIsHeardAfterUnmount) {
  open_urls({std::string("https://chat.tavik.invalid/g/") + kCode});
  ASSERT_TRUE(veltra::testing::run_until([] { return joins() == 1; }));
  EXPECT_EQ(group_link_open::PENDING_GROUP_LINK_SLUG.peek(), "");

  unmount();
  // Taken after the unmount has cancelled the host's tasks, so an equal count later means the
  // delivered link started none.
  const std::size_t live = veltra::testing::live_task_count();
  oauth_deeplink::deliver_opened_urls({std::string("/g/") + kCode});
  veltra::testing::run_until_idle();
  EXPECT_EQ(veltra::testing::live_task_count(), live);
  EXPECT_EQ(joins(), 1u);
  // With no handler left, the event waits for the next one to register.
  std::vector<std::string> held;
  // Declared after held, so it is destroyed first and the handler's reference to held stays good.
  auto next =
      oauth_deeplink::add_opened_urls_handler([&](const std::vector<std::string>& urls) { held = urls; });
  veltra::testing::run_until_idle();
  EXPECT_EQ(held, std::vector<std::string>{std::string("/g/") + kCode}) << "the host's handler went with it";
}

TEST_F(AppBackgroundTasksTest, AnUnhydratedStateIsPulledAgainAtTheNextSessionChange) {
  // The start-up pull fails; the next sign-in in this window pulls again.
  unmount();
  // The first mount's pull may outlast the unmount; waiting for its end keeps it out of the
  // requests counted below.
  veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  app_client_store::testing::start_fresh_account();
  sign_in(kToken);
  stand_in().reset();
  // Only the first pull fails; the second gets a normal answer.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/me/state"}, {"status", 503}, {"count", 1}});
  dom_.emplace(Host);
  auto pulls = [] { return stand_in().requests("chat_api", "/v1/me/state").size(); };
  // Waits for the pull to end, not just for its request to arrive, so the flag read next is that
  // pull's outcome.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return pulls() == 1 && !user_state_sync::testing::user_state_pull_running(); }));
  EXPECT_FALSE(user_state_sync::USER_STATE_HYDRATED.peek());

  models::bump_session_epoch();
  dom_->settle();
  ASSERT_TRUE(veltra::testing::run_until([] { return user_state_sync::USER_STATE_HYDRATED.peek(); }));
  EXPECT_EQ(pulls(), 2u);

  // The effect has re-run on the flag's change and found it true, so it no longer reads the
  // session epoch and this bump does not reach it.
  models::bump_session_epoch();
  dom_->settle();
  veltra::testing::run_until_idle();
  EXPECT_EQ(pulls(), 2u) << "a hydrated state is not pulled for a session change";
}

TEST_F(AppBackgroundTasksTest, AnOwedLoginPinHoldsEverySessionUseAndThePinStartsThem) {
  unmount();
  veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  app_client_store::testing::start_fresh_account();
  sign_in(kToken);
  auto session = app_client_store::get_value<models::AccountSession>();
  // With this flag stored, the host returns before it mounts SessionWork, while the URL handler
  // and the page guards still run.
  session->set_pin_required(true);
  app_client_store::set_value(*session);
  stand_in().reset();
  int opens = 0;
  wire::RealtimeChannelHooks hooks;
  hooks.open = [&opens] { ++opens; };
  // Installed before the mount, because the channel is opened by an effect of the first render.
  wire::install_realtime_channel_hooks(std::move(hooks));
  dom_.emplace(Host);
  // Gives any loop or delayed task that did start the time to show itself as a request.
  dom_->advance(10'000);
  EXPECT_EQ(stand_in().requests().size(), 0u) << stand_in().requests().dump();
  EXPECT_EQ(opens, 0) << "no realtime channel either";
  open_urls({"chat.tavik.desktop://auth/callback?code=one"});
  EXPECT_EQ(scripts_with("code=one"), 0u) << "a callback never replaces the session";

  // The host reads the PIN state in its render, so this mounts SessionWork without a new mount of
  // the host.
  session::mark_login_pin_passed();
  dom_->settle();
  // The user-state pull, for one.
  ASSERT_TRUE(
      veltra::testing::run_until([] { return !stand_in().requests("chat_api", "/v1/me/state").empty(); }));
  // At least one, not exactly one: the effect asks for the channel again at each session change.
  EXPECT_GE(opens, 1) << "live from the first second";
  unmount();
  // The hook refers to the local counter, so it is taken out before the counter goes.
  wire::install_realtime_channel_hooks({});
}

// The host stays mounted across accounts, so the page's resume listeners,
// installed once, keep sending into a live channel.
TEST_F(AppBackgroundTasksTest, TheNetworkComingBackSendsTheOutboxAfterASignOutAndASignIn) {
  const auto resume_script = [this] {
    std::shared_ptr<veltra::testing::FakeScript> found;
    // Keeps the last match, so a second evaluation would give another script than the one held
    // from before the sign-out.
    for (const auto& script : dom_->document().scripts())
      if (script->source().find("__outboxResumeWired") != std::string::npos) found = script;
    return found;
  };
  const auto script = resume_script();
  ASSERT_TRUE(script);
  session::sign_out();
  dom_->settle();
  models::AccountSession again;
  again.set_tavikaccountid("tavikaccountid7");
  again.set_access_token(kToken);
  session::store_session(again, "Signed in.");
  dom_->settle();
  EXPECT_EQ(resume_script(), script) << "evaluated once";

  store::OutboxEntry entry;
  entry.set_nonce(std::string(32, 'a'));
  entry.set_channel_id("8f14e45f-ceea-467f-a0e6-3a5c1b2d9e01");
  entry.set_body("sent when the network is back");
  api::outbox_add(std::move(entry));
  auto posts = [] { return stand_in().requests("chat_api", "/v1/messages").size(); };
  // Adding an entry sends nothing by itself, so the one post counted at the end follows the page's
  // message.
  EXPECT_EQ(posts(), 0u);
  script->page_send("resume");  // what the page's "online" listener sends
  ASSERT_TRUE(veltra::testing::run_until([&] { return api::outbox_len() == 0; }));
  EXPECT_EQ(posts(), 1u);
}

// The host stays mounted across accounts: the next account signed in gets
// its own lobby location lookup and address-book read; a renewal of the
// same session gets neither again.
TEST_F(AppBackgroundTasksTest, EachAccountSignedInGetsTheLobbyLookupAndTheAddressBookRead) {
  // Evaluated scripts stay in the document, so both counts run on across accounts: 1 for the
  // first, 2 after the second.
  const auto lookups = [this] { return scripts_with("Sends the network's approximate position"); };
  const auto book_reads = [this] { return scripts_with(std::string(contact_sync::kReadContactsScript)); };
  const auto sign_in_as = [](const char* account) {
    models::AccountSession session;
    session.set_tavikaccountid(account);
    session.set_access_token(kToken);
    session::store_session(session, "Signed in.");
  };
  // Runs everything to idle, so a lookup or read that should not happen would have happened before
  // the counts are checked.
  const auto settle = [this] {
    dom_->settle();
    veltra::testing::run_until_idle();
  };
  dom_->settle();
  ASSERT_TRUE(veltra::testing::run_until([&] { return lookups() == 1 && book_reads() == 1; }));
  // The same account as the fixture's: the effect runs again, finds that the scope it stored still
  // holds and returns.
  sign_in_as("tavikaccountid7");  // the session renewed
  settle();
  EXPECT_EQ(lookups(), 1u) << "the same session";
  EXPECT_EQ(book_reads(), 1u) << "the same session";
  session::sign_out();
  settle();
  EXPECT_EQ(lookups(), 1u) << "nobody signed in";
  EXPECT_EQ(book_reads(), 1u) << "nobody signed in";

  // After the sign-out the effect returned without storing a scope, so the one it still holds is
  // the first account's, which does not match this one.
  sign_in_as("tavikaccountid8");
  dom_->settle();
  ASSERT_TRUE(veltra::testing::run_until([&] { return lookups() == 2 && book_reads() == 2; }))
      << lookups() << " " << book_reads();
  // Reaching 2 is not enough; settling once more shows that no third lookup or read follows.
  settle();
  EXPECT_EQ(lookups(), 2u);
  EXPECT_EQ(book_reads(), 2u);
}

}  // namespace
}  // namespace tavik::app_background
