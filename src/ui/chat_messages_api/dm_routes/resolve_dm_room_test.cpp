#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client_store/store_map.h"
#include "src/models/base64.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/testing/signed_in_as_seven.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

using local_store::testing::sign_in_as;
using nlohmann::json;
using Kind = ResolveDmError::Kind;

class ResolveDm : public SignedInAsSeven {
 protected:
  static DmPeerHint peer(std::string id) { return new_dm_peer_hint(std::move(id)); }
  static std::size_t posts() { return stand_in().requests("chat_api", "/v1/dm/resolve").size(); }
  // A resolve answer of the given room, protobuf in Base64.
  static json answer_with_room(const std::string& room) {
    ResolveDmResponse answer;
    answer.set_room_id(room);
    std::string bytes = answer.SerializeAsString();
    return {{"path", "/v1/dm/resolve"}, {"body_base64", base64(bytes)}, {"count", 1}};
  }
  static std::string base64(const std::string& bytes);
};

// Base64 with padding: three bytes make 24 bits, cut into four digits of six. A rest of one byte
// gives two digits and "==", a rest of two gives three digits and "=": "Man" becomes TWFu, "Ma"
// becomes TWE= and "M" becomes TQ==.
std::string ResolveDm::base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size() because size() - 2 would wrap round for an empty or one-byte string.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out.push_back(kDigits[(n >> shift) & 63]);
  }
  if (i < bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kDigits[(n >> 18) & 63]);
    out.push_back(kDigits[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

TEST_F(ResolveDm, AConfirmedRoomIsRememberedAndTakenWithoutAskingAgain) {
  remember_dm_peer_hint(kProvisional, " phone number ", " 6512345678 ", "  ");
  ASSERT_EQ(canonical_dm_chat_id(kProvisional), kRoom);
  auto hint = lookup_dm_route(kProvisional);
  ASSERT_TRUE(hint);
  hint->display_text = "Nine";
  auto room = run(resolve_dm_room(*hint));
  ASSERT_TRUE(room) << room.error().display_text();
  EXPECT_EQ(*room, kRoom);

  ResolveDmRequest sent;
  sent.ParseFromString(*models::decode_base64_standard(
      stand_in().requests("chat_api", "/v1/dm/resolve").at(0).at("body_base64").get<std::string>()));
  EXPECT_EQ(sent.peer_account_id(), "tavikaccountid9");
  EXPECT_EQ(sent.method_text(), "phone number");
  EXPECT_EQ(sent.second_hint_text(), "6512345678");

  auto provisional_route = load_dm_route(kProvisional);
  ASSERT_TRUE(provisional_route);
  EXPECT_EQ(provisional_route->room_id(), kRoom);
  EXPECT_EQ(provisional_route->method(), "phone number");
  EXPECT_EQ(provisional_route->display_name(), "Nine");
  auto room_route = load_dm_route(kRoom);
  ASSERT_TRUE(room_route);
  EXPECT_TRUE(room_route->room_id().empty());
  auto genesis = dm_genesis_for(kRoom);
  ASSERT_TRUE(genesis);
  EXPECT_TRUE(genesis->i_initiated());
  EXPECT_EQ(genesis->method(), "phone number");
  EXPECT_EQ(resolve_channel_id_for_chat(kProvisional), kRoom);

  // Fast path: the room was confirmed in this run.
  EXPECT_EQ(run(resolve_dm_room(peer("tavikaccountid9"))).value_or(""), kRoom);
  EXPECT_EQ(posts(), 1u);

  // A new run knows the route but not the room: it asks again, unless the
  // genesis record carries the peer's avatar.
  veltra::reset_all_global_signals();
  EXPECT_TRUE(run(resolve_dm_room(peer("tavikaccountid9"))));
  EXPECT_EQ(posts(), 2u);
  // The second resolution put the room back among those confirmed in this run. Clearing that again
  // leaves the avatar as the one thing that can spare the request.
  veltra::reset_all_global_signals();
  DmGenesisRecord with_avatar = *dm_genesis_for(kRoom);
  with_avatar.set_peer_avatar_url("https://media.test/9.png");
  put_dm_genesis(kRoom, with_avatar);
  EXPECT_EQ(run(resolve_dm_room_task(peer("tavikaccountid9"))), kRoom);
  EXPECT_EQ(posts(), 2u);
}

// These five errors return before any failure is recorded, so curing the cause lets the next call
// through at once. The own account is refused as a peer because a provisional id needs two
// different accounts.
TEST_F(ResolveDm, ErrorsFoundBeforeTheRequestSendNothingAndAreNotRemembered) {
  struct Case {
    const char* what;
    void (*arrange)();
    std::optional<std::string> peer;
    Kind kind;
    const char* text;
  } cases[] = {
      {"signed out", [] { app_client_store::testing::reset_store(); }, "tavikaccountid9", Kind::SignedOut,
       "signed out"},
      {"no peer", [] {}, std::nullopt, Kind::NoPeerHint, "no peer identity to resolve"},
      {"invalid peer", [] {}, "someone", Kind::NoPeerHint, "no peer identity to resolve"},
      {"the own account", [] {}, "tavikaccountid7", Kind::NoPeerHint, "no peer identity to resolve"},
      {"own id unknown",
       [] {
         app_client_store::testing::reset_store();
         models::AccountSession session;
         session.set_access_token("opaque-token");
         app_client_store::set_value(session);
       },
       "tavikaccountid9", Kind::OwnIdNotLoaded, "own account id not loaded yet"},
  };
  for (const Case& c : cases) {
    app_client_store::testing::reset_store();
    sign_in(kOwnToken);
    c.arrange();
    auto room = run(resolve_dm_room(new_dm_peer_hint(c.peer)));
    ASSERT_FALSE(room) << c.what;
    EXPECT_EQ(room.error().kind, c.kind) << c.what;
    EXPECT_EQ(room.error().display_text(), c.text) << c.what;
  }
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(testing::dm_resolve_backoff_size(), 0u);
}

TEST_F(ResolveDm, AFailureCoolsTheChatDownForTenSeconds) {
  // In place before the first request, so the failure's time and the later checks read the same
  // clock.
  veltra::testing::VirtualClock clock;
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"status", 503}, {"count", 1}});
  auto first = run(resolve_dm_room(peer("tavikaccountid9")));
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error().display_text(), "server rejected the recipient lookup (HTTP 503)");

  clock.advance(4000);
  auto cooling = run(resolve_dm_room(peer("tavikaccountid9")));
  ASSERT_FALSE(cooling);
  EXPECT_EQ(cooling.error().kind, Kind::BackoffCooldown);
  EXPECT_EQ(cooling.error().remaining_ms, 6000u);
  EXPECT_EQ(cooling.error().display_text(),
            "retry cooling down (6s left) — last attempt: server rejected the recipient lookup (HTTP 503)");
  // At 5,999 ms there are 4,001 left, shown rounded up as 5s. The refused call in between did not
  // restart the 10 s.
  clock.advance(1999);
  EXPECT_EQ(run(resolve_dm_room(peer("tavikaccountid9"))).error().display_text(),
            "retry cooling down (5s left) — last attempt: server rejected the recipient lookup (HTTP 503)");
  EXPECT_EQ(posts(), 1u);

  clock.advance(4002);  // 10,001 ms after the failure
  EXPECT_EQ(run(resolve_dm_room(peer("tavikaccountid9"))).value_or(""), kRoom);
  EXPECT_EQ(posts(), 2u);
  EXPECT_EQ(testing::dm_resolve_backoff_size(), 0u) << "a success forgets the failure";
}

// The rooms tried are an empty one, this account with another peer, a name that is no chat id, a
// chat of two other accounts, and the provisional id in place of the room. Each differs from the
// one expected id.
TEST_F(ResolveDm, UnusableAnswersAreBadResponses) {
  // Only the room of these two accounts is taken.
  for (const std::string& room :
       {std::string(), std::string("app-dm:tavikaccountid7-tavikaccountid8"), std::string("room-42"),
        std::string("app-dm:tavikaccountid8-tavikaccountid9"),
        std::string("app-id-dm:tavikaccountid7-tavikaccountid9")}) {
    // Drops the cooldown left by the room before; otherwise this call would be refused without a
    // request and the fault would stay unused.
    veltra::reset_all_global_signals();
    stand_in().add_fault(answer_with_room(room));
    auto answer = run(resolve_dm_room(peer("tavikaccountid9")));
    ASSERT_FALSE(answer) << room;
    EXPECT_EQ(answer.error().display_text(), "server returned an unusable lookup response") << room;
    EXPECT_EQ(testing::dm_resolve_backoff_size(), 1u) << room;
  }
  stand_in().add_fault({{"path", "/v1/dm/resolve"}, {"action", "close"}});
  veltra::reset_all_global_signals();
  EXPECT_EQ(run(resolve_dm_room(peer("tavikaccountid9"))).error().kind, Kind::NetworkError);
  // Neither a bad answer nor a lost connection may leave a route or genesis record behind, as a
  // stored route would be read again in later runs.
  EXPECT_TRUE(app_client_store::keys_with_prefix(kDmRoutePrefix).empty());
  EXPECT_TRUE(DM_GENESIS.peek().entries().empty());
}

// Puts the result where the test can look while the task runs; out stays empty until the
// resolution has ended. What it points to must outlive the task.
veltra::Task<void> resolve_into(DmPeerHint hint,
                                std::optional<std::expected<std::string, ResolveDmError>>* out) {
  *out = co_await resolve_dm_room(std::move(hint));
}

TEST_F(ResolveDm, ASecondResolutionWaitsForTheFirst) {
  json slow = answer_with_room(kRoom);
  // Keeps the first lookup running over several 60 ms polls of the second, which then takes the
  // room from the route the first one stored.
  slow["delay_ms"] = 300;
  stand_in().add_fault(slow);
  std::optional<std::expected<std::string, ResolveDmError>> first;
  std::optional<std::expected<std::string, ResolveDmError>> second;
  // Declared after the results its tasks point to, so it is destroyed before them.
  veltra::TaskScope scope;
  scope.spawn(resolve_into(peer("tavikaccountid9"), &first));
  scope.spawn(resolve_into(peer("tavikaccountid9"), &second));
  ASSERT_TRUE(veltra::testing::run_until([&] { return first && second; }));
  EXPECT_EQ(first->value_or(""), kRoom);
  EXPECT_EQ(second->value_or(""), kRoom);
  EXPECT_EQ(posts(), 1u);
}

TEST_F(ResolveDm, AWaiterGivesUpAfterTwelveSeconds) {
  // The first resolution stays in flight for the whole wait (the HTTP
  // client's own time-outs would end a real request under this clock).
  veltra::testing::VirtualClock clock;
  testing::set_dm_resolve_in_flight(kProvisional, true);
  std::optional<std::expected<std::string, ResolveDmError>> second;
  veltra::TaskScope scope;
  scope.spawn(resolve_into(peer("tavikaccountid9"), &second));
  veltra::testing::run_until_idle();
  // 199 of the 200 steps of 60 ms; the next one brings the wait to 12,000 ms.
  clock.advance(11'940);
  EXPECT_FALSE(second) << "still waiting";
  clock.advance(60);
  ASSERT_TRUE(second);
  // The same error stands for a first lookup that failed and for one still running when the wait
  // is over.
  EXPECT_EQ(second->error().display_text(), "a concurrent lookup for this recipient just failed");
  EXPECT_EQ(posts(), 0u);
  testing::set_dm_resolve_in_flight(kProvisional, false);
}

TEST_F(ResolveDm, TheFailureTableKeepsAtMost4096Chats) {
  // The numbers run from 10000 to 14096, so the 4097 ids are all distinct and the last record
  // pushes one entry out.
  for (int i = 0; i < 4097; ++i) {
    testing::record_dm_resolve_failure(fmt::format("app-id-dm:tavikaccountid{}-tavikaccountid7", 10000 + i),
                                       ResolveDmError::of(Kind::NetworkError));
  }
  EXPECT_EQ(testing::dm_resolve_backoff_size(), 4096u);
}

// The new handle is nine in each case. Against a stored phone route, username keeps the old handle
// and method while phone replaces both. A blank name leaves Nine in place, and with nothing stored
// it stays blank.
TEST(DmRoutes, APhoneRouteKeepsItsHandleAndMethod) {
  DmRouteRecord phone;
  phone.set_handle("+6512345678");
  phone.set_method("Phone number");
  phone.set_display_name("Nine");
  struct Case {
    std::optional<DmRouteRecord> existing;
    const char* method;
    const char* display;
    const char* want_handle;
    const char* want_method;
    const char* want_display;
  } cases[] = {
      {phone, "username", "  ", "+6512345678", "Phone number", "Nine"},
      {phone, "phone", "Niner", "nine", "phone", "Niner"},
      {std::nullopt, "username", "", "nine", "username", ""},
  };
  for (const Case& c : cases) {
    DmRouteRecord merged = merge_dm_route(c.existing, "nine", c.method, c.display, "app-dm:x");
    EXPECT_EQ(merged.handle(), c.want_handle) << c.method;
    EXPECT_EQ(merged.method(), c.want_method) << c.method;
    EXPECT_EQ(merged.display_name(), c.want_display) << c.method;
    EXPECT_EQ(merged.room_id(), "app-dm:x");
  }
}

TEST(DmRoutes, ProvisionalIdsAreResolvableOnlyWithTheOwnAccount) {
  app_client_store::testing::start_fresh_account();
  // Own id unknown: well-formed ids are accepted, for later.
  EXPECT_TRUE(is_resolvable_provisional_dm_id(kProvisional));
  // 9 before 7 is not ascending, which is refused even without an own id.
  EXPECT_FALSE(is_resolvable_provisional_dm_id("app-id-dm:tavikaccountid9-tavikaccountid7"));
  EXPECT_FALSE(canonical_dm_chat_id(kProvisional));

  sign_in_as("tavikaccountid7", "t");
  EXPECT_TRUE(is_resolvable_provisional_dm_id(kProvisional));
  // With the own id known, an id must name it and one other account: 8-9 lacks it, 7-7 has no
  // other, and x is not an account id.
  EXPECT_FALSE(is_resolvable_provisional_dm_id("app-id-dm:tavikaccountid8-tavikaccountid9"));
  EXPECT_FALSE(is_resolvable_provisional_dm_id("app-id-dm:tavikaccountid7-tavikaccountid7"));
  EXPECT_FALSE(is_resolvable_provisional_dm_id("app-id-dm:tavikaccountid7-x"));
  EXPECT_EQ(dm_peer_hint_for(kProvisional)->peer_account_id, "tavikaccountid9");
  EXPECT_EQ(dm_peer_hint_for(kProvisional)->method_text, "username");
  EXPECT_FALSE(load_dm_route("app-id-dm:tavikaccountid8-tavikaccountid9"));
  EXPECT_FALSE(lookup_dm_route(kProvisional)->peer_handle);
  set_friend_graph_handles({{"eight", "tavikaccountid8"}, {"nine", "tavikaccountid9"}});
  EXPECT_EQ(lookup_dm_route(kProvisional)->peer_handle, "nine");
  set_friend_graph_handles({});
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::api
