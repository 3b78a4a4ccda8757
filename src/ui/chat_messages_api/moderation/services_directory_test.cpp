#include "src/ui/chat_messages_api/moderation/services_directory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/moderation/reports.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;

using ServicesDirectory = ModerationTest;

// The smallest directory that can name a report URL: only the one field the reader looks for.
json directory_naming(const std::string& report_url) {
  return {{"moderation", {{"report_url", report_url}}}};
}

TEST_F(ServicesDirectory, TheBaseKeepsTheHostAndDropsReportsOrTheLastSegment) {
  // The accounts host is one of the configured service hosts, so URLs built on it pass the host
  // check.
  const std::string origin = "https://" + stand_in().service_hosts().accounts;
  const std::string host = stand_in().service_hosts().accounts;
  // The rows with a base lose the last segment and any query: "/v1/reports?queue=2" gives "/v1",
  // and "/reports/" gives "/reports" as only its empty last segment goes. The rows with nullopt
  // fail parse_service_url through a missing or http scheme, a host off the list, an "@" after the
  // host or a ".." in the path.
  struct Case {
    std::string report_url;
    std::optional<std::string> base;
  } cases[] = {
      {origin + "/v1/reports", origin + "/v1"},
      {origin + "/v1/report-queue", origin + "/v1"},
      {origin + "/reports/", origin + "/reports"},
      {origin + "/v1/reports?queue=2", origin + "/v1"},
      {origin, origin},
      {origin + "/", origin},
      {origin + "?queue=2", origin},
      {"no-slash-at-all", std::nullopt},
      {"https://moderation.evil.test/v1/reports", std::nullopt},
      {"http://" + host + "/v1/reports", std::nullopt},
      {origin + ".evil.test/v1/reports", std::nullopt},
      {origin + "@evil.test/v1/reports", std::nullopt},
      {origin + "/v1/../reports", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(moderation_base(c.report_url), c.base) << c.report_url;
}

// A directory that names the moderation service by its host alone.
TEST_F(ServicesDirectory, AReportUrlOfTheHostAloneKeepsTheHost) {
  const std::string origin = "https://" + stand_in().service_hosts().accounts;
  stand_in().add_fault(
      {{"path", "/v1/services"}, {"service", "accounts"}, {"body", directory_naming(origin)}});
  // The root path is added to the report URL but does not reach the base, so the derived URLs have
  // a single slash.
  EXPECT_EQ(run(fetch_services_directory()), origin + "/");
  EXPECT_EQ(run(load_services_directory()), origin + "/appeals");
  EXPECT_EQ(run(ticket_base_url()), origin + "/tickets");
}

TEST_F(ServicesDirectory, ReadsTheAccountsServiceWithoutAuthorisation) {
  EXPECT_EQ(run(fetch_services_directory()), moderation_url(kReportsPath));
  EXPECT_EQ(run(load_services_directory()), moderation_url("/v1/moderation/appeals"));
  EXPECT_EQ(run(ticket_base_url()), moderation_url("/v1/moderation/tickets"));

  const json recorded = stand_in().requests("accounts", "/v1/services");
  ASSERT_EQ(recorded.size(), 3u) << "nothing is cached between reads";
  EXPECT_EQ(recorded[0].at("method"), "GET");
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), "");
  EXPECT_EQ(StandIn::header(recorded[0], "x-app-platform"), "macOS");
}

TEST_F(ServicesDirectory, AStoredDirectoryAnswersWithoutARequest) {
  // The path does not end in "/reports", so the derived URL below loses its last segment "report"
  // and gains "/appeals".
  const std::string stored = moderation_url("/v1/elsewhere/report");
  // The spaces around the URL must be trimmed away before it is parsed.
  local_store::put_string_value(kServicesDirectoryKey, directory_naming("  " + stored + " ").dump());
  EXPECT_EQ(run(fetch_services_directory()), stored);
  EXPECT_EQ(run(load_services_directory()), moderation_url("/v1/elsewhere/appeals"));
  EXPECT_TRUE(stand_in().requests("accounts").empty());

  // A stored text that names nothing usable falls back to the service.
  for (const std::string& text : {std::string("  "), std::string("{not json"), json{{"moderation", 1}}.dump(),
                                  directory_naming("").dump()}) {
    // Blank text, broken JSON, a moderation value that is no object and an empty report_url each
    // have to lead to the request.
    local_store::put_string_value(kServicesDirectoryKey, text);
    EXPECT_EQ(run(fetch_services_directory()), moderation_url(kReportsPath)) << text;
  }
}

TEST_F(ServicesDirectory, UnusableAnswersSayWhy) {
  const ApiError malformed = ApiError::of(ApiError::Kind::MalformedResponse);
  struct Case {
    const char* what;
    json fault;
    ApiError error;
  } cases[] = {
      {"status 500", {{"status", 500}, {"body", "down"}}, ApiError::other(500)},
      {"status 404", {{"status", 404}}, ApiError::of(ApiError::Kind::NotFound)},
      {"not JSON", {{"body", "moderation=here"}}, malformed},
      {"no moderation", {{"body", json{{"chat", {{"report_url", "x"}}}}}}, malformed},
      {"report_url not text", {{"body", json{{"moderation", {{"report_url", 42}}}}}}, malformed},
      {"blank report_url", {{"body", json{{"moderation", {{"report_url", " \t"}}}}}}, malformed},
      {"connection closed", {{"action", "close"}}, ApiError::of(ApiError::Kind::Network)},
  };
  // Not const, because the path and service shared by all rows are added to each fault here.
  for (Case& c : cases) {
    c.fault["path"] = "/v1/services";
    c.fault["service"] = "accounts";
    stand_in().add_fault(c.fault);
    EXPECT_EQ(run(fetch_services_directory()).error(), c.error) << c.what;
    // The same fault answers this second call, and the error must come through ticket_base_url
    // unchanged.
    EXPECT_EQ(run(ticket_base_url()).error(), c.error) << c.what;
    // Clears the fault so that the next row meets only its own.
    stand_in().reset();
  }
}

// The directory is an answer from the network: a report URL that is not
// https on a configured host never receives the bearer or appeal token.
TEST_F(ServicesDirectory, AReportUrlOffTheServiceHostsIsNotUsed) {
  const std::string host = stand_in().service_hosts().accounts;
  // Each URL fails for one reason: a foreign host, plain http, the host placed before an "@", a
  // longer host name, ".." in the path, or no host at all.
  for (const std::string& url :
       {std::string("https://moderation.evil.test/v1/reports"), "http://" + host + kReportsPath,
        "https://" + host + "@evil.test/v1/reports", "https://" + host + ".evil.test/v1/reports",
        "https://" + host + "/v1/../v1/moderation/reports", std::string("/v1/moderation/reports")}) {
    stand_in().reset();
    stand_in().add_fault(
        {{"path", "/v1/services"}, {"service", "accounts"}, {"body", directory_naming(url)}});
    EXPECT_EQ(run(fetch_services_directory()).error(), ApiError::of(ApiError::Kind::MalformedResponse))
        << url;

    // Unreachable instead of NotSent shows that the report passed the checks for account, target
    // id and token and stopped at the directory.
    EXPECT_EQ(run(submit_report({"profile", "tavikaccountid9", {}, {}, {}, {}})).error(),
              SubmitFailure::Unreachable)
        << url;
    // After the reset, these are the requests of the two calls above, none of which may carry a
    // token.
    for (const json& request : stand_in().requests()) {
      EXPECT_EQ(StandIn::header(request, "authorization"), "") << url << " " << request.at("path");
    }
  }
}

}  // namespace
}  // namespace tavik::api
