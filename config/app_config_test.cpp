/*
 * Checks parse_app_config by its results and exact error texts, and app_config by one load through
 * TAVIK_CONFIG. Three of the four tests take the production document, change it in memory and
 * parse it again, so an edit to that document's members can break them even when the parser stays
 * the same. The override test sets a process-wide variable and needs the first call of app_config
 * for itself.
 */
#include "config/app_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "config/testing/fake_config.h"

namespace tavik::config {
namespace {

using nlohmann::json;

TEST(AppConfig, ProductionAndFakeDocumentsLoad) {
  auto production = parse_app_config(kProductionConfigJson);
  // ASSERT rather than EXPECT, because the lines below dereference production, which is undefined
  // when it holds an error.
  ASSERT_TRUE(production) << production.error();
  EXPECT_EQ(production->maps.api_key.size(), 39u);
  EXPECT_EQ(production->embeds.adult_video_sites.size(), 6u);

  const AppConfig& fake = testing::fake_app_config();
  EXPECT_EQ(fake.web_front.host, "chat.tavik.test");
  EXPECT_EQ(fake.embeds.video_service.short_link_hosts, HostList{"video-short.test"});
  EXPECT_EQ(fake.embeds.live_streaming.clip_embed_host, "clips.live.test");
  EXPECT_EQ(fake.ip_geolocation.calling_code_url, "https://ip-calling-code.test/json/");
  EXPECT_EQ(fake.ip_geolocation.country_url, "https://ip-country.test/json");
}

// Each case in the table breaks a valid document in one place and gives the whole expected
// message, which pins both the member path and the reason. The "unknown" case adds "talk" but
// leaves "talks" in place, so it is finish() that refuses it and not the check for missing
// members.
TEST(AppConfig, RefusesMalformedDocumentsNamingTheMember) {
  const json base = json::parse(kProductionConfigJson);
  struct Case {
    std::string what;
    // Edits the document in place; what merely labels a failing case.
    std::function<void(json&)> change;
    std::string error;
  } cases[] = {
      {"missing", [](json& j) { j["embeds"].erase("talks"); }, "embeds.talks: missing"},
      {"unknown", [](json& j) { j["embeds"]["talk"] = j["embeds"]["talks"]; }, "embeds.talk: unknown member"},
      {"upper case", [](json& j) { j["web_front"]["host"] = "Chat.example"; },
       "web_front.host: not a lower-case host name"},
      {"port", [](json& j) { j["embeds"]["talks"]["hosts"][1] = "talks.example:443"; },
       "embeds.talks.hosts[1]: not a lower-case host name"},
      {"userinfo", [](json& j) { j["maps"]["embed_host"] = "a@maps.example"; },
       "maps.embed_host: not a lower-case host name"},
      {"embed port on a name", [](json& j) { j["maps"]["embed_host"] = "maps.example:8443"; },
       "maps.embed_host: not a lower-case host name"},
      {"player port on a name",
       [](json& j) { j["embeds"]["video_service"]["embed_host"] = "www.video.example:443"; },
       "embeds.video_service.embed_host: not a lower-case host name"},
      {"empty list", [](json& j) { j["maps"]["search_hosts"] = json::array(); },
       "maps.search_hosts: expected a non-empty array of host names"},
      {"key", [](json& j) { j["maps"]["api_key"] = "key&q=x"; },
       "maps.api_key: expected letters, digits, \"-\" and \"_\""},
      {"type", [](json& j) { j["embeds"]["gif_service"] = "gifs.example"; },
       "embeds.gif_service: expected an object"},
      {"sites", [](json& j) { j["embeds"]["adult_video_sites"].erase(0); },
       "embeds.adult_video_sites: expected an array of 6 services"},
      {"site", [](json& j) { j["embeds"]["adult_video_sites"][2]["hosts"][0] = 7; },
       "embeds.adult_video_sites[2].hosts[0]: expected a string"},
      {"geolocation", [](json& j) { j["ip_geolocation"].erase("country_url"); },
       "ip_geolocation.country_url: missing"},
      {"plain http", [](json& j) { j["ip_geolocation"]["country_url"] = "http://geo.example/json"; },
       "ip_geolocation.country_url: expected an https URL with a lower-case host name"},
      {"script scheme", [](json& j) { j["ip_geolocation"]["calling_code_url"] = "javascript:alert(1)"; },
       "ip_geolocation.calling_code_url: expected an https URL with a lower-case host name"},
      {"quote in path", [](json& j) { j["ip_geolocation"]["calling_code_url"] = "https://geo.example/a\"b"; },
       "ip_geolocation.calling_code_url: expected an https URL with a lower-case host name"},
      {"no host", [](json& j) { j["ip_geolocation"]["calling_code_url"] = "https:///json"; },
       "ip_geolocation.calling_code_url: expected an https URL with a lower-case host name"},
      {"two lobby services", [](json& j) { j["ip_geolocation"]["lobby_urls"].erase(2); },
       "ip_geolocation.lobby_urls: expected an array of 3 URLs"},
      {"lobby service", [](json& j) { j["ip_geolocation"]["lobby_urls"][1] = "http://geo.example/json"; },
       "ip_geolocation.lobby_urls[1]: expected an https URL with a lower-case host name"},
      {"reverse geocoder", [](json& j) { j["location"]["reverse_geocode_url"] = "http://geo.example/data"; },
       "location.reverse_geocode_url: expected an https URL with a lower-case host name"},
  };
  for (const Case& c : cases) {
    // A fresh copy keeps the damage of one case out of the next. With two faults in a document,
    // the parser would report just the first one it reaches.
    json document = base;
    c.change(document);
    // Dumping to text sends the case through the same entry point as a configuration file, JSON
    // parsing included.
    auto parsed = parse_app_config(document.dump());
    // error() may be read only when parsing failed, so the test stops here otherwise.
    ASSERT_FALSE(parsed) << c.what;
    EXPECT_EQ(parsed.error(), c.error) << c.what;
  }
  // Unfinished JSON is refused before any member is looked at.
  EXPECT_EQ(parse_app_config("{").error(), "not a JSON document");
  // An array is valid JSON, so this one gets as far as Members. The root's path is empty, which is
  // why nothing stands before the colon.
  EXPECT_EQ(parse_app_config("[]").error(), ": expected an object");
}

// Covers frame_host in three sections, with both spellings of loopback: a dotted 127 address and
// "localhost". The refusal of a port on an ordinary name is covered by the table above.
TEST(AppConfig, EmbedHostsMayBeALoopbackAddressWithAPort) {
  json document = json::parse(kProductionConfigJson);
  document["login"]["legal_host"] = "127.0.0.1:8556";  // the product site a stand-in serves
  document["maps"]["embed_host"] = "127.0.0.1:8555";
  document["embeds"]["video_service"]["thumbnail_host"] = "127.0.0.1:8555";
  document["embeds"]["video_service"]["embed_host"] = "127.0.0.1:8555";
  document["embeds"]["short_video"]["embed_host"] = "localhost:8555";
  auto parsed = parse_app_config(document.dump());
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->maps.embed_host, "127.0.0.1:8555");
  EXPECT_EQ(parsed->login.legal_host, "127.0.0.1:8556");
  EXPECT_EQ(parsed->embeds.video_service.thumbnail_host, "127.0.0.1:8555");
  EXPECT_EQ(parsed->embeds.short_video.embed_host, "localhost:8555");
  // Link hosts never carry a port, loopback or not.
  document["embeds"]["short_video"]["hosts"][0] = "127.0.0.1:8555";
  // The embed hosts changed above are still in the document and still valid, so the error comes
  // from the new entry alone, which hosts() refuses for its colon.
  EXPECT_EQ(parse_app_config(document.dump()).error(),
            "embeds.short_video.hosts[0]: not a lower-case host name");
}

TEST(AppConfig, OverrideFileReplacesTheCompiledInDocument) {
  // The only test that reads app_config(), which loads once per process.
  const std::string path = ::testing::TempDir() + "tavik_config_override.json";
  json document = json::parse(kProductionConfigJson);
  document["web_front"]["host"] = "chat.override.test";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // app_config reads it.
  std::ofstream(path) << document.dump();
  // Has to come before the first call of app_config. The last argument makes setenv replace a
  // value that is already set.
  ASSERT_EQ(setenv("TAVIK_CONFIG", path.c_str(), 1), 0);
  EXPECT_EQ(app_config().web_front.host, "chat.override.test");
  // The configuration is held in memory by now, so dropping the variable and the file doesn't
  // change it.
  unsetenv("TAVIK_CONFIG");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tavik::config
