/*
 * Checks which service hosts parse_app_config accepts, which test-only settings depend on those
 * hosts being loopback addresses, and which hosts test_certificate_hosts derives from the result.
 * Apart from the first test, each one edits a JSON copy of kProductionConfigJson, dumps it to text
 * and parses that, so the parser's own text input is what gets exercised. A parse yields either a
 * configuration or an error string. The production hosts are not loopback, so a test that needs a
 * test-only setting accepted has to replace all three hosts first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "config/testing/fake_config.h"

namespace tavik::config {
namespace {

using nlohmann::json;

TEST(ServiceHosts, ProductionNamesPlaceholdersAndTrustsNoTestCa) {
  auto production = parse_app_config(kProductionConfigJson);
  // An ASSERT, not an EXPECT: the lines below read through `production`, which holds no
  // configuration after a failed parse.
  ASSERT_TRUE(production) << production.error();
  EXPECT_EQ(production->services.chat_api, "api.tavik.invalid");
  // The optional paths test false when the document does not name them, which is different from
  // naming an empty one: that is an error.
  EXPECT_FALSE(production->services.test_ca_file);
  EXPECT_FALSE(production->services.test_server_certificate_file);
  EXPECT_EQ(testing::fake_app_config().services.media, "media.tavik.test");
}

TEST(ServiceHosts, LoopbackHostsWithPortsMayNameATestCa) {
  json document = json::parse(kProductionConfigJson);
  // Assigning the whole section drops the production hosts; a single one left over would make the
  // test settings below be refused. 65535 is the highest port accepted (65536 fails in the next
  // test), and -90 is the lowest latitude.
  document["services"] = {{"chat_api_host", "127.0.0.1:40001"},
                          {"accounts_host", "localhost:40002"},
                          {"media_host", "127.0.0.1:65535"},
                          {"test_ca_file", "/tmp/ca.pem"},
                          {"test_server_certificate_file", "/tmp/server.pem"},
                          {"test_position", {{"latitude", -90}, {"longitude", 103.851959}}}};
  auto parsed = parse_app_config(document.dump());
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->services.accounts, "localhost:40002");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(parsed->services.test_position, (TestPosition{-90, 103.851959}));
  EXPECT_EQ(parsed->services.test_ca_file, "/tmp/ca.pem");
  EXPECT_EQ(parsed->services.test_server_certificate_file, "/tmp/server.pem");
  // Loopback hosts by themselves change nothing about calls: the section still equals a default
  // CallsConfig.
  EXPECT_EQ(parsed->calls, config::CallsConfig{});

  // `document` still has the loopback services from above, and they are what permits the word
  // "test" and a local ICE address here.
  document["calls"] = {{"capture", "test"}, {"ice_local_addresses", {"127.0.0.1"}}};
  parsed = parse_app_config(document.dump());
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->calls, (config::CallsConfig{config::CallCapture::Test, {"127.0.0.1"}}));
  document["calls"] = {{"ice_local_addresses", {"192.0.2.2"}}};
  EXPECT_EQ(parse_app_config(document.dump()).error(),
            "calls.ice_local_addresses: expected an array of loopback addresses");
}

// Each case makes one edit to the production document and expects the exact error text, which
// starts with the dotted path of the offending key.
TEST(ServiceHosts, RefusesBadHostsAndATestCaForRealHosts) {
  const json base = json::parse(kProductionConfigJson);
  struct Case {
    std::string what;
    std::function<void(json&)> change;
    std::string error;
  } cases[] = {
      {"missing", [](json& j) { j["services"].erase("media_host"); }, "services.media_host: missing"},
      {"scheme", [](json& j) { j["services"]["chat_api_host"] = "https://api.example"; },
       "services.chat_api_host: not a lower-case host name with an optional port"},
      {"path", [](json& j) { j["services"]["chat_api_host"] = "api.example/v1"; },
       "services.chat_api_host: not a lower-case host name with an optional port"},
      {"port zero", [](json& j) { j["services"]["media_host"] = "127.0.0.1:0"; },
       "services.media_host: not a lower-case host name with an optional port"},
      {"port too big", [](json& j) { j["services"]["media_host"] = "127.0.0.1:65536"; },
       "services.media_host: not a lower-case host name with an optional port"},
      {"empty port", [](json& j) { j["services"]["media_host"] = "127.0.0.1:"; },
       "services.media_host: not a lower-case host name with an optional port"},
      {"test CA for a real host",
       [](json& j) {
         // One real host between two loopback ones is enough for a refusal.
         j["services"] = {{"chat_api_host", "127.0.0.1:1"},
                          {"accounts_host", "accounts.example"},
                          {"media_host", "127.0.0.1:2"},
                          {"test_ca_file", "/tmp/ca.pem"}};
       },
       "services.test_ca_file: allowed only when every service host is a loopback address"},
      {"test certificate for a real host",
       [](json& j) {
         // The real host sits under another key than in the case before, so a check of one fixed
         // key could not pass both.
         j["services"] = {{"chat_api_host", "api.example"},
                          {"accounts_host", "127.0.0.1:1"},
                          {"media_host", "127.0.0.1:2"},
                          {"test_server_certificate_file", "/tmp/server.pem"}};
       },
       "services.test_server_certificate_file: allowed only when every service host is a loopback address"},
      {"test position for a real host",
       [](json& j) {
         // Only the position is added, so the production hosts stay. Latitude 1 and longitude 2
         // are in range, which leaves the hosts as the reason for the error.
         j["services"]["test_position"] = {{"latitude", 1}, {"longitude", 2}};
       },
       "services.test_position: allowed only when every service host is a loopback address"},
      {"latitude past the pole",
       [](json& j) {
         // All hosts are loopback here, so that the range check decides: 91 is one past the limit
         // of 90.
         j["services"] = {{"chat_api_host", "127.0.0.1:1"},
                          {"accounts_host", "127.0.0.1:2"},
                          {"media_host", "127.0.0.1:3"},
                          {"test_position", {{"latitude", 91}, {"longitude", 2}}}};
       },
       "services.test_position.latitude: expected a number from -90 to 90"},
      {"longitude as text",
       [](json& j) {
         // A number written as a string is not converted, and the wrong type gets the same message
         // as a range error would.
         j["services"] = {{"chat_api_host", "127.0.0.1:1"},
                          {"accounts_host", "127.0.0.1:2"},
                          {"media_host", "127.0.0.1:3"},
                          {"test_position", {{"latitude", 1}, {"longitude", "2"}}}};
       },
       "services.test_position.longitude: expected a number from -180 to 180"},
      {"empty CA path", [](json& j) { j["services"]["test_ca_file"] = ""; },
       "services.test_ca_file: expected a non-empty string"},
      {"call test sources for a real host",
       [](json& j) {
         // The word is a known one, so the error is about the production hosts.
         j["calls"] = {{"capture", "devices_or_test"}};
       },
       "calls.capture: test sources allowed only when every service host is a loopback address"},
      {"call capture word",
       [](json& j) {
         // The hosts are real here too, yet the error is about the word: an unknown word is
         // reported ahead of the host rule.
         j["calls"] = {{"capture", "camera"}};
       },
       "calls.capture: expected \"devices\", \"devices_or_test\" or \"test\""},
      {"call ICE address for a real host",
       [](json& j) {
         // The same address is accepted above with loopback hosts, so only the hosts can cause
         // this error.
         j["calls"] = {{"ice_local_addresses", {"127.0.0.1"}}};
       },
       "calls.ice_local_addresses: allowed only when every service host is a loopback address"},
      {"support e-mail", [](json& j) { j["support"]["email"] = "support"; },
       "support.email: expected an e-mail address"},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so that no edit carries over into the next one.
    json document = base;
    c.change(document);
    auto parsed = parse_app_config(document.dump());
    // Stops at the first case that parses, since there would be no error text to compare.
    ASSERT_FALSE(parsed) << c.what;
    EXPECT_EQ(parsed.error(), c.error) << c.what;
  }
}

TEST(ServiceHosts, TheTestCertificateCoversOnlyLoopbackHostsThePageFetches) {
  const json base = json::parse(kProductionConfigJson);
  struct Case {
    std::string what;
    bool certificate;
    std::string calling_code_url;
    std::string country_url;
    std::vector<std::string> hosts;
  } cases[] = {
      {"no certificate", false, "https://127.0.0.1:4000/a", "https://127.0.0.1:4000/b", {}},
      {"one host twice", true, "https://127.0.0.1:4000/a", "https://127.0.0.1:4001/b", {"127.0.0.1"}},
      {"two hosts",
       true,
       "https://localhost:4000/a",
       "https://127.0.0.2/b",
       {"localhost", "127.0.0.2", "127.0.0.1"}},
      {"a real host is left out", true, "https://geo.example/a", "https://127.0.0.1:4000/b", {"127.0.0.1"}},
      // The media service and the chat API are loopback hosts too.
      {"look-alike", true, "https://127.0.0.1.example/a", "https://localhost.example/b", {"127.0.0.1"}},
  };
  for (const Case& c : cases) {
    json document = base;
    // None of these five is loopback, so they add nothing to the expected lists.
    document["ip_geolocation"]["location_hosts"] = {"geo-1.example", "geo-2.example", "geo-3.example",
                                                    "geo-4.example", "geo-5.example"};
    document["services"] = {
        {"chat_api_host", "127.0.0.1:1"}, {"accounts_host", "127.0.0.1:2"}, {"media_host", "127.0.0.1:3"}};
    // The key is left out, not set to an empty string, when the case has no certificate.
    if (c.certificate) document["services"]["test_server_certificate_file"] = "/tmp/server.pem";
    document["ip_geolocation"]["calling_code_url"] = c.calling_code_url;
    document["ip_geolocation"]["country_url"] = c.country_url;
    auto parsed = parse_app_config(document.dump());
    ASSERT_TRUE(parsed) << c.what << ": " << parsed.error();
    EXPECT_EQ(test_certificate_hosts(*parsed), c.hosts) << c.what;
  }
}

TEST(ServiceHosts, TheLocationServicesShareTheCertificateOnlyOnLoopback) {
  json document = json::parse(kProductionConfigJson);
  document["services"] = {{"chat_api_host", "127.0.0.9:1"},
                          {"accounts_host", "127.0.0.9:2"},
                          {"media_host", "127.0.0.9:3"},
                          {"test_server_certificate_file", "/tmp/server.pem"}};
  document["ip_geolocation"]["calling_code_url"] = "https://geo.example/a";
  document["ip_geolocation"]["country_url"] = "https://geo.example/b";
  document["ip_geolocation"]["location_hosts"] = {"127.0.0.1:4001", "127.0.0.1:4002", "geo.example",
                                                  "localhost:4004", "127.0.0.3:4005"};
  document["ip_geolocation"]["lobby_urls"] = {"https://127.0.0.4:4006/lobby-1/json", "https://geo.example/2",
                                              "https://127.0.0.1:4007/lobby-3/json"};
  auto parsed = parse_app_config(document.dump());
  ASSERT_TRUE(parsed) << parsed.error();
  // geo.example gets no certificate entry but stays in the parsed configuration.
  EXPECT_EQ(parsed->ip_geolocation.location_hosts.size(), 5u);
  EXPECT_EQ(test_certificate_hosts(*parsed),
            (std::vector<std::string>{"127.0.0.4", "127.0.0.1", "localhost", "127.0.0.3", "127.0.0.9"}));

  // The first list is too short. The other two have the accepted length of five, so it is the
  // upper-case letter and the scheme that get them refused.
  for (const json& hosts : {json::array({"a.example"}), json::array({"A.example", "b", "c", "d", "e"}),
                            json::array({"https://a.example", "b", "c", "d", "e"})}) {
    // The rest of `document` parsed above, so a failure here comes from this list.
    document["ip_geolocation"]["location_hosts"] = hosts;
    EXPECT_FALSE(parse_app_config(document.dump())) << hosts.dump();
  }
}

}  // namespace
}  // namespace tavik::config
