/*
 * Runs one table of cases through both overloads of the display name and expects the same answer
 * from each. The cases cover a missing record, blank and padded names, and a phone start told by
 * the record or by an audit line.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"

namespace tavik::api {
namespace {

constexpr std::string_view kChat = "app-dm:tavikaccountid100-tavikaccountid20";

class DmPeerName : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// The last two cases set line and record against each other: a phone line hides the name despite a
// username record, and a username line shows it despite a phone record.
TEST_F(DmPeerName, APhoneStartOrABlankNameGivesTheFallback) {
  struct Case {
    const char* what;
    std::optional<std::pair<const char*, const char*>> genesis;  // (method, peer_display)
    std::optional<const char*> audit_line;                       // the chat's newest
    const char* shown;
  } cases[] = {
      {"no record", std::nullopt, std::nullopt, "fallback"},
      {"a blank name", std::pair{"username", " \t "}, std::nullopt, "fallback"},
      {"a padded name", std::pair{"username", "  Ann Lee  "}, std::nullopt, "Ann Lee"},
      {"begun by phone", std::pair{"phone", "Ann"}, std::nullopt, "fallback"},
      {"an audit line naming a phone", std::pair{"username", "Ann"},
       "[chat-audit] Ann found you by Phone Number", "fallback"},
      {"an audit line naming a user name over a phone record", std::pair{"phone", "Ann"},
       "[chat-audit] Ann found you by username", "Ann"},
  };
  for (const Case& c : cases) {
    // Clears the record and messages of the case before, which would otherwise decide this one.
    app_client_store::testing::start_fresh_account();
    if (c.genesis) {
      DmGenesisRecord record;
      record.set_method(c.genesis->first);
      record.set_peer_display(c.genesis->second);
      put_dm_genesis(kChat, record);
    }
    // Stays empty without an audit line, so the record's method decides.
    std::vector<wire::ChatMessage> cached;
    if (c.audit_line) {
      cached.emplace_back().set_text(*c.audit_line);
      cached.emplace_back().set_text("hello");  // newer, but no audit line
      // The first overload reads the chat cache and the second the list it is given, so both must
      // hold the same messages.
      chat_local::save_chat_messages_local(kChat, cached);
    }
    EXPECT_EQ(dm_peer_display_name(kChat, "fallback"), c.shown) << c.what;
    EXPECT_EQ(dm_peer_display_name(kChat, "fallback", cached), c.shown) << c.what << " (list given)";
  }
}

}  // namespace
}  // namespace tavik::api
