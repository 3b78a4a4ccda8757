/*
 * Runs both fetches through the HistoryTest fixture and checks what they report and what they
 * leave alone. A page's read mark and a refusal's reason come back to the caller, while the read
 * high-waters and the lobby flag stay untouched. A refused channel must then answer as paused
 * without a second request.
 */
#include "src/ui/chat_history_api/chat_history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_history_api/testing/history_fixture.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::api {
namespace {

using nlohmann::json;

using HistoryRequest = HistoryTest;

// The request reports what the server said; the history sync applies it.
TEST_F(HistoryRequest, APageCarriesThePeersReadMarkWithoutRaisingIt) {
  const std::string dm = "app-dm:tavikaccountid7-tavikaccountid9";
  seed(dm, json::array({row(1, "hi")}), {{"peer_read_through_message_id", 40}});
  auto page = run(fetch_chat_history(dm, 50, std::nullopt));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->peer_read_through_message_id, 40);
  EXPECT_FALSE(PEER_READ_HIGHWATERS.peek().contains(dm));
}

TEST_F(HistoryRequest, ARefusalSaysWhyAndPausesTheChannel) {
  struct Case {
    const char* what;
    bool gap_fill;
    int status;
    json body;
    ApiError error;
    const char* code;
  } cases[] = {
      {"group refusal",
       false,
       404,
       {{"error", "group_deleted"}, {"message", "Gone."}},
       ApiError::of(ApiError::Kind::NotFound),
       "group_deleted"},
      {"lobby check",
       false,
       403,
       {{"error", "lobby_age_unverified"}},
       ApiError::of(ApiError::Kind::Forbidden),
       "lobby_age_unverified"},
      {"the gap fill reads no 404 body",
       true,
       404,
       {{"error", "group_deleted"}},
       ApiError::of(ApiError::Kind::NotFound),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the channel g1:c1, so the refusal recorded by one case must be gone before
    // the next, or its first fetch would come back paused.
    veltra::reset_all_global_signals();
    stand_in().reset();
    refuse_history(c.status, c.body);
    auto page =
        c.gap_fill ? run(fetch_chat_after("g1:c1", 0, 200)) : run(fetch_chat_history("g1:c1", 50, {}));
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().error, c.error);
    EXPECT_EQ(page.error().code, c.code);
    EXPECT_FALSE(page.error().paused);
    EXPECT_FALSE(ui_flags::LOBBY_AGE_UNVERIFIED.peek()) << "the request raises no flag";

    // The second fetch is the history pager even after a refused gap fill, which shows that both
    // share one pause per channel.
    auto again = run(fetch_chat_history("g1:c1", 50, {}));
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().paused);
    // The one query is the refused first fetch.
    EXPECT_EQ(history_queries().size(), 1u) << "a paused channel sends nothing";
  }
}

}  // namespace
}  // namespace tavik::api
