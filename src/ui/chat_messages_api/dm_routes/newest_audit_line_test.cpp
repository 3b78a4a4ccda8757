#include "src/ui/chat_messages_api/dm_routes/newest_audit_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/body_markers/audit_line.h"

namespace tavik::api {
namespace {

using wire::ChatMessage;

constexpr std::string_view kLookedChat = "app-dm:tavikaccountid1-tavikaccountid7";

ChatMessage message(std::uint32_t id, std::string text) {
  ChatMessage m;
  m.set_id(id);
  m.set_server_message_id(1000 + id);
  m.set_sent_at_ts(id);
  m.set_text(std::move(text));
  return m;
}

// The answer of a look through the whole list, newest first.
std::optional<std::string> looked_through(const std::vector<ChatMessage>& messages) {
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (body_markers::is_chat_audit_line(it->text())) return it->text();
  return std::nullopt;
}

class NewestAuditLine : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { SetUp(); }
};

// One list changed step by step, as lists change (messages added, taken out,
// put in, edited at the newest end or on the kept line, the list replaced),
// asked after each step: the kept look must answer what a look through the
// whole list answers.
TEST_F(NewestAuditLine, AnswersAsALookThroughTheWholeListAfterEveryChange) {
  const std::string by_name = "[chat-audit] Ann found you by username";
  const std::string by_phone = "[chat-audit] Ann found you by Phone Number";
  std::vector<ChatMessage> list = {message(1, by_name)};
  for (std::uint32_t id = 2; id <= 50; ++id) list.push_back(message(id, "hello"));
  struct Step {
    const char* what;
    std::function<void(std::vector<ChatMessage>&)> change;
  };
  const std::vector<Step> steps = {
      {"as stored", [](auto&) {}},
      {"messages added at the newest end", [](auto& l) { l.push_back(message(51, "more")); }},
      {"an audit line added at the newest end", [&](auto& l) { l.push_back(message(52, by_phone)); }},
      {"plain messages after it", [](auto& l) { l.push_back(message(53, "after")); }},
      {"the newest audit line taken out", [](auto& l) { l.erase(l.begin() + 51); }},
      {"an older audit line put in the middle",
       [&](auto& l) { l.insert(l.begin() + 20, message(60, "[chat-audit] Bo found you by Phone")); }},
      {"the newest message edited into an audit line", [&](auto& l) { l.back().set_text(by_phone); }},
      {"the newest message edited back", [](auto& l) { l.back().set_text("after"); }},
      {"the audit line edited to plain text, the rest as it was",
       [](auto& l) { l[20].set_text("no longer a line"); }},
      {"replaced by another list of the same size with none",
       [](auto& l) {
         const std::size_t n = l.size();
         l.clear();
         for (std::uint32_t id = 1; id <= n; ++id) l.push_back(message(id, "plain"));
         l.back() = message(53, "after");
       }},
      {"an audit line put at the oldest end", [&](auto& l) { l.insert(l.begin(), message(70, by_name)); }},
      {"emptied", [](auto& l) { l.clear(); }},
      {"one audit line", [&](auto& l) { l.push_back(message(1, by_name)); }},
  };
  for (const Step& step : steps) {
    step.change(list);
    const auto expected = looked_through(list);
    const auto answer = newest_audit_line(kLookedChat, list);
    EXPECT_EQ(answer ? std::optional<std::string>(*answer) : std::nullopt, expected) << step.what;
    // Asked again with nothing changed, and for another chat with its own list.
    EXPECT_EQ(newest_audit_line(kLookedChat, list).has_value(), expected.has_value()) << step.what;
    EXPECT_FALSE(newest_audit_line("app-dm:tavikaccountid1-tavikaccountid8", {message(1, "hi")}))
        << step.what;
  }
}

TEST_F(NewestAuditLine, TheMethodIsWhatFollowsTheFirstBy) {
  EXPECT_EQ(audit_line_method("[chat-audit] Ann found you by Phone by text"), "Phone by text");
  EXPECT_EQ(audit_line_method("[chat-audit] no method"), "");
}

}  // namespace
}  // namespace tavik::api
