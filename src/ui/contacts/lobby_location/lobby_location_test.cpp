#include "src/ui/contacts/lobby_location/lobby_location.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "config/app_config.h"
#include "src/models/session_epoch.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::lobby_location {
namespace {

class LobbyLocation : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(LobbyLocation, ReadsTheStoredLocationAndNothingElse) {
  EXPECT_FALSE(load_lobby_location());
  app_client_store::detail::put_bytes(kLobbyLocationKey, "\xff\xff");
  EXPECT_FALSE(load_lobby_location()) << "undecodable";

  store::LobbyLocation stored;
  stored.set_lat(48.1);
  stored.set_lng(11.5);
  stored.set_label("48.10000, 11.50000");
  stored.set_method("ip");
  stored.set_place("Munich, Germany");
  stored.set_set_at_ms(1767225600000);
  app_client_store::set_value(kLobbyLocationKey, stored);
  auto loaded = load_lobby_location();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->SerializeAsString(), stored.SerializeAsString());
}

// The page's part: what the lookup script sent, or a script that failed.
void play(veltra::testing::FakeDocument& page, std::optional<nlohmann::json> sent,
          std::function<void()> meanwhile = {}) {
  page.on_evaluate([sent, meanwhile](veltra::testing::FakeScript& script) {
    if (meanwhile) meanwhile();
    if (sent) {
      script.page_send(*sent);
    } else {
      script.page_throw("TypeError: Load failed");
      script.page_drop();
    }
  });
}

constexpr const char* kMunich =
    R"({"lat":48.1,"lng":11.5,"label":"48.10000, 11.50000","set_at_ms":1767225600000,"method":"ip","place":"Munich"})";

TEST_F(LobbyLocation, TheLookupStoresAFoundPlaceAndRefusesTheRest) {
  struct Case {
    const char* name;
    std::optional<nlohmann::json> sent;
    const char* stored;  // label and place, or null for nothing stored
  } cases[] = {
      {"found", kMunich, "48.10000, 11.50000|Munich"},
      {"only coordinates", R"({"lat":-1.5,"lng":2})", "|"},
      {"odd members read as empty", R"({"lat":1,"lng":2,"label":5,"place":null,"set_at_ms":"9"})", "|"},
      {"nothing found", "", nullptr},
      {"no JSON", "{lat", nullptr},
      {"an array", "[48.1, 11.5]", nullptr},
      {"lat as text", R"({"lat":"48.1","lng":11.5})", nullptr},
      {"no lng", R"({"lat":48.1})", nullptr},
      {"out of range", R"({"lat":1e400,"lng":11.5})", nullptr},
      {"a member twice", R"({"lat":1,"lat":2,"lng":3})", nullptr},
      {"not a text", nlohmann::json::object({{"lat", 1}, {"lng", 2}}), nullptr},
      {"the script failed", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    veltra::testing::FakeDocument page;
    veltra::DocumentInstallation installed(page);
    play(page, c.sent);
    veltra::testing::run_task(lobby_location_task());
    auto stored = load_lobby_location();
    if (!c.stored) {
      EXPECT_FALSE(stored) << c.name;
      continue;
    }
    ASSERT_TRUE(stored) << c.name;
    EXPECT_EQ(stored->label() + "|" + stored->place(), c.stored) << c.name;
  }
  auto munich = parse_lobby_answer(kMunich);
  ASSERT_TRUE(munich);
  EXPECT_EQ(munich->lat(), 48.1);
  EXPECT_EQ(munich->lng(), 11.5);
  EXPECT_EQ(munich->set_at_ms(), 1767225600000);
  EXPECT_EQ(munich->method(), "ip");
}

TEST_F(LobbyLocation, AStoredLocationIsNeverReplacedByTheLookup) {
  store::LobbyLocation device;
  device.set_lat(1);
  device.set_lng(2);
  device.set_method("gps");
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  // Another writer (the user-state pull, the device position) stores one
  // while the services are asked.
  play(page, kMunich, [&device] { save_lobby_location(device); });
  veltra::testing::run_task(lobby_location_task());
  ASSERT_EQ(page.scripts().size(), 1u);
  auto stored = load_lobby_location();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->method(), "gps");
}

// The lookup runs detached from the start; the session that started it may
// end while the services are asked.
TEST_F(LobbyLocation, ALookupStoresOnlyIntoTheSessionThatStartedIt) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    bool stored;
  } cases[] = {
      {"the session renewed", [] { models::bump_session_epoch(); }, true},
      {"another account signed in",
       [] {
         models::count_session_end();
         models::bump_session_epoch();
         local_store::testing::sign_in_as("tavikaccountid9", "u");
       },
       false},
      {"signed out and in again as the same account",
       [] {
         models::count_session_end();
         models::bump_session_epoch();
         local_store::testing::sign_in_as("tavikaccountid7", "t2");
       },
       false},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid7", "t");
    veltra::testing::FakeDocument page;
    veltra::DocumentInstallation installed(page);
    play(page, kMunich, c.meanwhile);
    veltra::testing::run_task(lobby_location_task());
    EXPECT_EQ(load_lobby_location().has_value(), c.stored) << c.name;
  }
}

TEST_F(LobbyLocation, TheScriptAsksTheConfiguredServicesInOrder) {
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  play(page, "");
  veltra::testing::run_task(lobby_location_task());
  ASSERT_EQ(page.scripts().size(), 1u);
  const auto& urls = config::app_config().ip_geolocation.lobby_urls;
  ASSERT_EQ(urls.size(), 3u);
  EXPECT_TRUE(page.scripts()[0]->source().starts_with("const endpoints = [\"" + urls[0] + "\", \"" + urls[1] +
                                                      "\", \"" + urls[2] + "\"];\n"));
  // Whatever an endpoint holds stays one string constant.
  EXPECT_TRUE(
      lobby_location_script({"x\";alert(1);//"}).starts_with("const endpoints = [\"x\\\";alert(1);//\"];\n"));
}

}  // namespace
}  // namespace tavik::lobby_location
