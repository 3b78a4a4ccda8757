#include "src/ui/state/le_mode/le_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "client_store/init.h"
#include "client_store/store_map.h"
#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::le_mode {
namespace {

using local_store::kLeInspectingKey;
using local_store::kLeLoginPendingKey;
using local_store::kLeSessionActiveKey;

LeInspectionState target(std::string id, std::string username, std::string case_ref) {
  LeInspectionState t;
  t.set_target_tavikaccountid(std::move(id));
  t.set_target_username(std::move(username));
  t.set_case_ref(std::move(case_ref));
  return t;
}

std::string text_of(const std::optional<LeInspectionState>& t) {
  return t ? t->target_tavikaccountid() + "|" + t->target_username() + "|" + t->case_ref() : "<none>";
}

std::optional<bool> stored_flag(std::string_view key) {
  auto v = app_client_store::get_value<store::BoolValue>(key);
  return v ? std::optional<bool>(v->value()) : std::nullopt;
}

veltra::Task<void> no_load() { co_return; }

int& resumes() {
  static int count = 0;
  return count;
}

class LeMode : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::reset_store();
    restart_screens();
    loads_started().clear();
    resumes() = 0;
    install_le_mode_hooks({.start_inspection_load =
                               [](LeInspectionState t, std::uint64_t generation) {
                                 loads_started().push_back({text_of(t), generation});
                                 return no_load();
                               },
                           .resume_writes =
                               [] {
                                 // The mode has ended by the time the writes resume.
                                 EXPECT_FALSE(le_writes_refused());
                                 ++resumes();
                               }});
  }
  void TearDown() override {
    // The loads an inspection spawned run to their end here, not in a later test.
    veltra::testing::run_until_idle();
    install_le_mode_hooks({});
    app_client_store::testing::start_fresh_account();
  }
  // The globals start again from what the store holds.
  static void restart_screens() { veltra::reset_all_global_signals(); }
  // Target text and generation of every load the mode started.
  static std::vector<std::pair<std::string, std::uint64_t>>& loads_started() {
    static std::vector<std::pair<std::string, std::uint64_t>> loads;
    return loads;
  }
};

TEST_F(LeMode, NothingStoredMeansAnOrdinaryUser) {
  EXPECT_FALSE(is_le_mode_active());
  EXPECT_FALSE(is_le_inspecting());
  EXPECT_FALSE(current_le_inspection());
}

TEST_F(LeMode, AnUnreadableStoredTargetStartsWithNoTarget) {
  app_client_store::detail::put_bytes(kLeInspectingKey, std::string("\x0a\x05"
                                                                    "ab"));  // text cut short
  ::testing::internal::CaptureStderr();
  restart_screens();
  EXPECT_FALSE(is_le_inspecting());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("decode failed for key app.le.inspecting"),
            std::string::npos);
}

TEST_F(LeMode, EnteringAnInspectionReplacesTheTargetAndMakesEarlierLoadsStale) {
  LE_SESSION_ACTIVE.set(true);
  enter_le_inspection(target("tavikaccountid7", "seven", "case-1"));
  const std::uint64_t first_load = le_inspect_data::le_inspect_generation();
  enter_le_inspection(target("tavikaccountid8", "", "case-2"));

  EXPECT_NE(le_inspect_data::le_inspect_generation(), first_load);
  EXPECT_TRUE(is_le_inspecting());
  EXPECT_EQ(text_of(current_le_inspection()), "tavikaccountid8||case-2");
  EXPECT_EQ(text_of(app_client_store::get_value<LeInspectionState>(kLeInspectingKey)),
            "tavikaccountid8||case-2");
  // Each load carries the generation its own target started.
  const std::vector<std::pair<std::string, std::uint64_t>> loads = {
      {"tavikaccountid7|seven|case-1", first_load},
      {"tavikaccountid8||case-2", le_inspect_data::le_inspect_generation()}};
  EXPECT_EQ(loads_started(), loads);
}

wire::SavedMessage saved_note(std::string channel, std::string body) {
  wire::SavedMessage m;
  m.set_channel_id(std::move(channel));
  m.set_body(std::move(body));
  return m;
}

std::vector<std::string> saved_bodies() {
  std::vector<std::string> bodies;
  for (const auto& m : le_inspect_data::LE_INSPECT_SAVED.peek()) bodies.push_back(m.body());
  return bodies;
}

TEST_F(LeMode, ALateAnswerForTheEarlierTargetIsNotShown) {
  using le_inspect_data::LE_INSPECT_SAVED;
  using le_inspect_data::write_le_inspect;
  LE_SESSION_ACTIVE.set(true);
  enter_le_inspection(target("tavikaccountid7", "seven", "case-1"));
  const std::uint64_t first_load = le_inspect_data::le_inspect_generation();
  EXPECT_TRUE(write_le_inspect(first_load, LE_INSPECT_SAVED, {saved_note("ch-7", "seven's note")}));
  EXPECT_EQ(saved_bodies(), std::vector<std::string>{"seven's note"});

  enter_le_inspection(target("tavikaccountid8", "", "case-2"));
  EXPECT_TRUE(saved_bodies().empty());  // the first target's data is gone at once
  EXPECT_FALSE(write_le_inspect(first_load, LE_INSPECT_SAVED, {saved_note("ch-7", "late")}));
  EXPECT_TRUE(saved_bodies().empty());

  EXPECT_TRUE(write_le_inspect(le_inspect_data::le_inspect_generation(), LE_INSPECT_SAVED,
                               {saved_note("ch-8", "eight's note")}));
  EXPECT_EQ(saved_bodies(), std::vector<std::string>{"eight's note"});
  exit_le_mode();
  EXPECT_TRUE(saved_bodies().empty());
}

TEST_F(LeMode, ExitLeavesNothingOfTheModeBehind) {
  app_client_store::set_value(kLeLoginPendingKey, [] {
    store::BoolValue v;
    v.set_value(true);
    return v;
  }());
  LE_SESSION_ACTIVE.set(true);
  save_le_session_active(true);
  enter_le_inspection(target("tavikaccountid7", "seven", "case-1"));
  const std::uint64_t inspecting = le_inspect_data::le_inspect_generation();
  EXPECT_TRUE(le_writes_refused());

  exit_le_mode();
  EXPECT_EQ(resumes(), 1);
  EXPECT_FALSE(is_le_mode_active());
  EXPECT_FALSE(is_le_inspecting());
  EXPECT_EQ(app_client_store::detail::find_bytes(kLeInspectingKey), nullptr);
  EXPECT_EQ(stored_flag(kLeSessionActiveKey), false);
  EXPECT_EQ(stored_flag(kLeLoginPendingKey), false);
  EXPECT_EQ(le_inspect_data::le_inspect_generation(), inspecting + 1);

  restart_screens();
  EXPECT_FALSE(is_le_mode_active());
  EXPECT_FALSE(is_le_inspecting());
}

TEST_F(LeMode, TheModeAndTargetSurviveARestartOfTheStore) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/tavik-le-mode-test-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  setenv("TAVIK_DATA_DIR", dir.c_str(), 1);
  veltra::testing::VirtualClock clock;
  auto start_store = [] {
    app_client_store::init("app-chat-store");
    auto scope = std::make_unique<veltra::TaskScope>();
    scope->spawn(app_client_store::hydrate_store());
    scope->spawn(app_client_store::store_flush_task());
    veltra::testing::run_until_idle();
    EXPECT_TRUE(app_client_store::store_ready());
    return scope;
  };

  auto scope = start_store();
  restart_screens();
  LE_SESSION_ACTIVE.set(true);
  save_le_session_active(true);
  enter_le_inspection(target("tavikaccountid9", "", "case-9"));  // a group inspection has no user name
  clock.advance(500);

  scope.reset();
  veltra::testing::run_until_idle();
  app_client_store::testing::reset_store();
  scope = start_store();
  restart_screens();
  EXPECT_TRUE(is_le_mode_active());
  EXPECT_EQ(text_of(current_le_inspection()), "tavikaccountid9||case-9");

  scope.reset();
  veltra::testing::run_until_idle();
  app_client_store::testing::reset_store();
  unsetenv("TAVIK_DATA_DIR");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tavik::le_mode
