#pragma once
// Tests only: the stand-in fixture with the history state of a fresh
// process, on a virtual clock, and helpers to seed channels and rows.

#include <glib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_history_api/history_throttle.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/time.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

class HistoryTest : public StandInTest {
 protected:
  static constexpr std::int64_t kSnowflakeEpochMs = 1704067200000;

  // The id of a message sent `age_secs` before the (virtual) wall clock.
  std::int64_t id_aged(std::int64_t age_secs, std::int64_t sequence = 0) const {
    return ((veltra::wall_clock_unix_ms() - age_secs * 1000 - kSnowflakeEpochMs) << 22) + sequence;
  }

  static nlohmann::json row(std::int64_t id, std::string body, std::string author = "tavikaccountid9") {
    return {{"message_id", id}, {"author_id", std::move(author)}, {"body", std::move(body)}};
  }

  static void seed(const std::string& channel, nlohmann::json rows,
                   nlohmann::json extra = nlohmann::json::object()) {
    extra["rows"] = std::move(rows);
    stand_in().put_state("history/" + channel, extra);
  }

  // The recorded GETs of /v1/messages, as their query strings.
  static std::vector<std::string> history_queries() {
    std::vector<std::string> queries;
    for (const auto& request : stand_in().requests("chat_api", "/v1/messages")) {
      queries.push_back(request.at("query").get<std::string>());
    }
    return queries;
  }

  // A fault answering the next `count` history GETs with `response`.
  static void answer_history_with(const wire::ListMessagesResponse& response, int count = 1) {
    const std::string bytes = response.SerializeAsString();
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    stand_in().add_fault({{"service", "chat_api"},
                          {"method", "GET"},
                          {"path", "/v1/messages"},
                          {"status", 200},
                          {"content_type", "application/x-protobuf"},
                          {"body_base64", encoded},
                          {"count", count}});
    g_free(encoded);
  }

  static void refuse_history(int status, nlohmann::json body, int count = 1) {
    stand_in().add_fault({{"service", "chat_api"},
                          {"method", "GET"},
                          {"path", "/v1/messages"},
                          {"status", status},
                          {"content_type", "application/json"},
                          {"body", body.dump()},
                          {"count", count}});
  }

  veltra::testing::VirtualClock clock_;
};

}  // namespace tavik::api
