#include "src/ui/chat_messages_api/send_chat.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/send_order.h"
#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/state/dm_genesis/send_blocked.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using Kind = SendChatError::Kind;
using SendChat = SendPathTest;

// Returns only when the send has finished, with no kind and no reply. Tests that need two sends
// under way at once, or a send still waiting, spawn send_chat_kind in a TaskScope instead.
SendChatResult send(const std::string& chat_id, const std::string& body, const std::string& nonce) {
  return veltra::testing::run_task(send_chat_kind(chat_id, body, std::nullopt, std::nullopt, nonce),
                                   std::chrono::seconds(30));
}

// Pads to 32 lower-case hexadecimal digits, the form new_client_nonce makes: nonce_of(1) is 31
// zeros and a 1, and nonce_of(100) ends in 64.
std::string nonce_of(int n) { return fmt::format("{:032x}", n); }

// Both are 64 lower-case hexadecimal digits, and this one sorts before kOtherHash, which the check
// for ascending order relies on.
const std::string kHash = std::string(32, 'a') + std::string(32, '0');
const std::string kOtherHash = std::string(64, 'b');
constexpr const char* kGeneration = "123e4567-e89b-42d3-a456-426614174000";

TEST_F(SendChat, ASentMessageCarriesItsFieldsAndLeavesTheOutbox) {
  const std::string blob = media_blob_prefix() + kHash + "/" + kGeneration;
  // Puts a URL in three accepted places: between spaces, after "[voice:" with a '|' behind it, and
  // at the very end of the body.
  const std::string body = "look " + blob + " and [voice:" + blob + "|12] and " + media_blob_prefix() +
                           kOtherHash + "/" + kGeneration;
  // Calls send_chat_kind directly because send() passes neither a kind nor a reply.
  auto sent = veltra::testing::run_task(send_chat_kind(kChannel, body, "brainrot", 42, nonce_of(1)));
  ASSERT_TRUE(sent) << static_cast<int>(sent.error().kind);
  EXPECT_GT(sent->message_id, 0);
  EXPECT_EQ(sent->chat_id, kChannel) << "filed under the channel it was sent to";
  EXPECT_EQ(outbox_len(), 0u);

  const json messages = accepted();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].at("channel_id"), kChannel);
  EXPECT_EQ(messages[0].at("body"), body);
  EXPECT_EQ(messages[0].at("kind"), "brainrot");
  EXPECT_EQ(messages[0].at("reply_to"), 42);
  EXPECT_EQ(messages[0].at("client_nonce"), nonce_of(1));
  EXPECT_EQ(messages[0].at("message_id"), sent->message_id);
  // The same blob twice counts once; hashes in ascending order.
  EXPECT_EQ(messages[0].at("media_refs"), (json{kHash, kOtherHash}));

  const json request = stand_in().requests("chat_api", "/v1/messages").at(0);
  EXPECT_EQ(tavik::testing::StandIn::header(request, "content-type"), "application/x-protobuf");
  EXPECT_EQ(tavik::testing::StandIn::header(request, "authorization"), "Bearer " + token_);
}

TEST(MediaReferences, OnlyWholeCanonicalBlobUrlsCount) {
  // media_blob_prefix follows the configured hosts, so they are fixed here to match the literal
  // URLs below.
  config::ServiceHosts hosts{"chat.test", "accounts.test", "media.test", std::nullopt, std::nullopt};
  testing::ScopedServiceHosts scoped(hosts);
  const std::string url = "https://media.test/v1/media/blob/generations/" + kHash + "/" + kGeneration;
  // A URL counts when it starts the body or follows white space or "[voice:", and when the end,
  // white space, '|' or ']' comes after its UUID. So "[file:" fails before the URL and "?v=1"
  // fails after it. In the last case the first URL counts because '|' ends it; the second follows
  // '|' and is passed over, but the hash is already found.
  struct Case {
    std::string body;
    bool found;
  } cases[] = {
      {url, true},
      {"a\t" + url + "\n", true},
      {"[voice:" + url + "]", true},
      {"[file:" + url + "|image/png|a.png|]", false},  // not at a word start
      {"x" + url, false},
      {url + "x", false},
      {url + "?v=1", false},
      {"https://media.test/v1/media/blob/generations/" + kHash + "/" + "123E4567-E89B-42D3-A456-426614174000",
       false},
      {"https://other.test/v1/media/blob/generations/" + kHash + "/" + kGeneration, false},
      {"[chat-audit] " + url, false},
      {url + "|" + url + "]", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(media_references(c.body),
              c.found ? std::vector<std::string>{kHash} : std::vector<std::string>{})
        << c.body;
  }
}

TEST(NewClientNonce, IsThirtyTwoLowerCaseHexDigits) {
  const std::regex form("[0-9a-f]{32}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string nonce = new_client_nonce();
    EXPECT_TRUE(std::regex_match(nonce, form)) << nonce;
    seen.insert(nonce);
  }
  // The set drops repeats, so a size of 200 means that no nonce came twice.
  EXPECT_EQ(seen.size(), 200u);
}

TEST_F(SendChat, MalformedChatIdsAreRefusedAndNothingIsQueued) {
  // Each id fails a different way. "general", "lobby:general" and the empty id fall through to the
  // UUID check, which also turns down upper case and braces. The first "app-dm:" id has its
  // accounts in descending order and the second has no dash. The "app-id-dm:" one needs
  // is_resolvable_provisional_dm_id to accept it, and this test installs no such service.
  for (const char* chat_id :
       {"general", "8F14E45F-CEEA-467F-A0E6-3A5C1B2D9E01", "{8f14e45f-ceea-467f-a0e6-3a5c1b2d9e01}",
        "app-dm:tavikaccountid4-tavikaccountid3", "app-dm:tavikaccountid3",
        "app-id-dm:tavikaccountid3-tavikaccountid7", "lobby:general", ""}) {
    // One nonce can serve all the ids, since the id is checked before the nonce is looked up or
    // recorded anywhere.
    EXPECT_EQ(send(chat_id, "hi", nonce_of(1)), std::unexpected(SendChatError::of(Kind::BadChannel)))
        << chat_id;
  }
  EXPECT_EQ(outbox_len(), 0u);
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/messages").empty());
  // The pair of accounts 3 and 4 is accepted although account 7 is in neither half: a well-formed
  // direct message id passes before the own account is compared.
  for (const char* chat_id :
       {"home", "self", "app-dm:tavikaccountid7-tavikaccountid7", "app-dm:tavikaccountid3-tavikaccountid4",
        "app-dm:tavikaccountid3-tavikaccountid7", kChannel}) {
    EXPECT_TRUE(is_sendable_chat_id(chat_id, "tavikaccountid7")) << chat_id;
  }
}

TEST_F(SendChat, RefusalsBecomeSendChatErrors) {
  struct Case {
    const char* what;
    int status;
    // Some cases give plain text instead of an object. No error code can be read from it, so a 403
    // ends as plain Forbidden and a 400 as other(400).
    json body;
    SendChatError error;
    // True for 401, 429 and 5xx, where a later attempt may succeed; the other refusals take the
    // entry out of the outbox.
    bool stays;
    // Compared only when stays is true, because otherwise there is no entry to read it from.
    std::string last_error;
    // Empty means that no toast at all may appear, not that the toast goes unchecked.
    std::string toast;
  } cases[] = {
      {"blocked", 403, {{"error", "blocked"}}, SendChatError::of(Kind::Forbidden), false, "", ""},
      {"mention blocked",
       403,
       {{"error", "mention_blocked"}},
       SendChatError::with_text(
           Kind::MentionBlocked,
           "This person has blocked you, you can't @ them. Please remove the tag and try again."),
       false,
       "",
       ""},
      {"mention blocked with message",
       403,
       {{"error", "mention_blocked"}, {"message", "Untag @ana."}},
       SendChatError::with_text(Kind::MentionBlocked, "Untag @ana."),
       false,
       "",
       ""},
      {"lobby age",
       403,
       {{"error", "lobby_age_unverified"}},
       SendChatError::of(Kind::LobbyAgeUnverified),
       false,
       "",
       "Confirm you're 18+ in Settings → Birthday to use the Global Lobby."},
      {"moderated",
       403,
       {{"error", "moderated"}, {"is_banned", false}},
       SendChatError::of(Kind::Forbidden),
       false,
       "",
       ""},
      {"muted",
       403,
       {{"error", "member_muted"}},
       SendChatError::with_text(Kind::MemberMuted, "You are muted in this group."),
       false,
       "",
       ""},
      {"muted with message",
       403,
       {{"error", "member_muted"}, {"message", "Muted for 1 hour."}},
       SendChatError::with_text(Kind::MemberMuted, "Muted for 1 hour."),
       false,
       "",
       ""},
      {"archived",
       403,
       {{"error", "channel_archived"}},
       SendChatError::with_text(Kind::ChannelArchived, "This channel is read-only (archived)."),
       false,
       "",
       ""},
      {"locked",
       403,
       {{"error", "group_locked"}},
       SendChatError::with_text(Kind::GroupLocked, "This group has been locked."),
       false,
       "",
       ""},
      {"other 403", 403, "not json", SendChatError::of(Kind::Forbidden), false, "", ""},
      {"too long",
       400,
       {{"error", "body_too_long"}},
       SendChatError::with_text(Kind::BodyTooLong, "Your message is too long."),
       false,
       "",
       "Your message is too long."},
      {"too long with message",
       400,
       {{"error", "body_too_long"}, {"message", "  At most 4000.  "}},
       SendChatError::with_text(Kind::BodyTooLong, "At most 4000."),
       false,
       "",
       "At most 4000."},
      {"other 400", 400, "bad", SendChatError::other(400), false, "", ""},
      {"not found", 404, "", SendChatError::other(404), false, "", ""},
      {"gone", 410, "", SendChatError::other(410), false, "", ""},
      {"busy", 429, "", SendChatError::other(429), true, "Server error (HTTP 429)", ""},
      {"unavailable", 503, "", SendChatError::other(503), true, "Server error (HTTP 503)", ""},
      {"session expired", 401, "", SendChatError::of(Kind::Unauthorized), true, "Waiting for sign-in", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Drops the fault of the previous case, so that this case gets its own answer.
    stand_in().reset();
    // One case's kept entry would hold the next one back.
    OUTBOX.set(OutboxList{});
    toasts_.clear();
    // A new nonce for each case, so the outbox checks below can only find the entry of this case.
    const std::string nonce = nonce_of(++n);
    stand_in().add_fault(
        {{"path", "/v1/messages"}, {"method", "POST"}, {"status", c.status}, {"body", c.body}});
    auto sent = send(kChannel, fmt::format("message {}", n), nonce);
    ASSERT_FALSE(sent) << c.what;
    EXPECT_EQ(sent.error(), c.error) << c.what;
    EXPECT_EQ(outbox_has(nonce), c.stays) << c.what;
    if (c.stays) {
      // One recorded failure for one send. A message merely held back behind another stays at 0
      // attempts.
      EXPECT_EQ(outbox_entry(nonce)->attempts(), 1u) << c.what;
      EXPECT_EQ(outbox_last_error(nonce), c.last_error) << c.what;
    }
    EXPECT_EQ(toasts_, c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast})
        << c.what;
  }
  // Only the first case marks the chat: the search is for "blocked" with both its quotes, which
  // "mention_blocked" does not contain. A success alone clears the mark, and no case in the loop
  // succeeded.
  EXPECT_TRUE(dm_genesis::DM_SEND_BLOCKED.peek().contains(kChannel));
  EXPECT_TRUE(ui_flags::LOBBY_AGE_UNVERIFIED.peek());
  // Comes from the "moderated" case, whose body is handed to intercept_ban_body with is_banned
  // false.
  ASSERT_TRUE(ui_flags::MODERATION_STATE.peek());
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek()->banned);

  // A later success to the channel lifts the block; the earlier 403 cleared
  // the moderation notice before reading the body.
  stand_in().reset();
  // The last case, a 401, left its entry in the outbox. It would hold this send back with Network,
  // and the block would never be lifted.
  OUTBOX.set(OutboxList{});
  EXPECT_TRUE(send(kChannel, "after", nonce_of(100)));
  EXPECT_FALSE(dm_genesis::DM_SEND_BLOCKED.peek().contains(kChannel));
}

TEST_F(SendChat, TheServiceRefusesAnOverlongBody) {
  auto sent = send(kChannel, std::string(4001, 'x'), nonce_of(1));
  EXPECT_EQ(sent, std::unexpected(SendChatError::with_text(Kind::BodyTooLong,
                                                           "Messages are limited to 4000 characters.")));
  // send_chat_kind shows this toast itself, which is why refusal_already_shown is true for
  // BodyTooLong.
  EXPECT_EQ(toasts_, std::vector<std::string>{"Messages are limited to 4000 characters."});
  EXPECT_EQ(outbox_len(), 0u);
  EXPECT_TRUE(accepted().empty());
}

TEST_F(SendChat, ABanEndsTheSessionAndTheNextSendIsSignedOut) {
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"status", 403},
                        {"body", {{"error", "account_banned"}, {"message", "Banned."}}},
                        {"count", 1}});
  // The result is Forbidden and not SignedOut, although the ban ends the session: the account is
  // compared before the body is read, and reading the body is what ends the session.
  EXPECT_EQ(send(kChannel, "hi", nonce_of(1)), std::unexpected(SendChatError::of(Kind::Forbidden)));
  EXPECT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
  EXPECT_EQ(send(kChannel, "hi again", nonce_of(2)), std::unexpected(SendChatError::of(Kind::SignedOut)));
  // The fault covers a single request, so this count shows that the second send stopped before the
  // wire.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 1u);
  // The 403 removed the first entry, and a message is recorded in the outbox only while there is a
  // token, so the second left none.
  EXPECT_EQ(outbox_len(), 0u);
}

TEST_F(SendChat, TransportFailuresKeepTheEntry) {
  // Without a count the fault also meets the repeat that the client may make by itself after a
  // dropped connection.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "close"}});
  EXPECT_EQ(send(kChannel, "hi", nonce_of(1)), std::unexpected(SendChatError::of(Kind::Network)));
  ASSERT_TRUE(outbox_has(nonce_of(1)));
  // Only the start is fixed; the text in the parentheses comes from the transport.
  EXPECT_TRUE(outbox_last_error(nonce_of(1))->starts_with("No connection ("))
      << *outbox_last_error(nonce_of(1));

  // An answer that is not a SendMessageResponse: the service has the
  // message, so the entry goes.
  stand_in().reset();
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 200}, {"body_base64", "////"}, {"count", 1}});
  // Sends the kept message again under its own nonce, as a drain would. The entry is taken out
  // before the answer is parsed, so it goes even though the result is an error.
  EXPECT_EQ(send(kChannel, "hi", nonce_of(1)), std::unexpected(SendChatError::of(Kind::MalformedResponse)));
  EXPECT_EQ(outbox_len(), 0u);
}

TEST_F(SendChat, SendsNeitherMarkAFailedRequestNorRunTheRecoveryHook) {
  // The failure mark is shared by all requests, so it is cleared here and again at the end.
  testing::reset_send_result();
  int recoveries = 0;
  set_send_recovery_hook([&] { ++recoveries; });
  // Fed to observe_send_result by hand, in the place of another request that succeeds.
  const HttpOutcome ok = HttpResponse{200, {}, ""};

  // Failed sends leave the mark clear: the next observed success has nothing
  // to recover from.
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 503}, {"count", 1}});
  EXPECT_EQ(send(kChannel, "a", nonce_of(1)), std::unexpected(SendChatError::other(503)));
  OUTBOX.set(OutboxList{});  // each kept one would hold the next back
  // Two closes for one send: the client may repeat a dropped request by itself, and the repeat has
  // to fail too.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "close"}, {"count", 2}});
  EXPECT_EQ(send(kChannel, "b", nonce_of(2)), std::unexpected(SendChatError::of(Kind::Network)));
  observe_send_result(ok);
  EXPECT_EQ(recoveries, 0);

  // A successful send neither runs the hook nor clears a mark another
  // request left.
  observe_send_result(std::unexpected(TransportError{TransportError::Kind::Other, "reset"}));
  OUTBOX.set(OutboxList{});
  ASSERT_TRUE(send(kChannel, "c", nonce_of(3)));
  EXPECT_EQ(recoveries, 0);
  // The count goes from 0 to 1 only here, which shows that the mark set by hand outlasted the
  // successful send.
  observe_send_result(ok);
  EXPECT_EQ(recoveries, 1);
  testing::reset_send_result();
}

TEST_F(SendChat, AHangingSendFailsAsNetworkAfterTheTimeOutAndGoesAgainASecondLater) {
  // Time-outs and retries follow this clock, so the test passes the 15 seconds by calling advance
  // instead of waiting for them.
  veltra::testing::VirtualClock clock;
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "hang"}, {"count", 1}});
  // Stays empty until the send ends. It is declared before the scope, so it outlives the task that
  // writes to it.
  std::optional<SendChatResult> result;
  veltra::TaskScope scope;
  scope.spawn([&]() -> veltra::Task<void> {
    result = co_await send_chat_kind(kChannel, "hi", std::nullopt, std::nullopt, nonce_of(1));
  });
  // The request has to be at the service before the clock moves, so that the time-out hits a send
  // that is on the wire.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return stand_in().requests("chat_api", "/v1/messages").size() == 1; }, std::chrono::seconds(20)));
  veltra::testing::run_until_idle();
  clock.advance(15'000);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::unexpected(SendChatError::of(Kind::Network)));
  EXPECT_TRUE(outbox_has(nonce_of(1)));
  // The test does not send again. The second request follows from note_network_failure, which
  // send_chat_kind calls when the transport fails, and it gets a normal answer because the fault
  // covered one request.
  clock.advance(1000);
  EXPECT_TRUE(veltra::testing::run_until([&] { return !outbox_has(nonce_of(1)); }, std::chrono::seconds(20)));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 2u);
}

TEST_F(SendChat, AChatsSendsGoOneAtATimeInTheOrderTheyWereAsked) {
  // The first answer is slow: a second message of the chat, sent meanwhile,
  // would overtake it on a link that delays one request more than another.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "delay"}, {"delay_ms", 1000}, {"count", 1}});
  // One slot for each start() call, empty until that send ends. The vector has its full size from
  // the beginning and is declared before the scope, so the references the tasks hold stay valid.
  std::vector<std::optional<SendChatResult>> results(4);
  veltra::TaskScope scope;
  const auto start = [&](std::size_t i, std::string chat, std::string body, std::string nonce) {
    // The task runs on after start() has returned, so it takes the chat, body and nonce by value.
    scope.spawn([&results, i, chat, body, nonce]() -> veltra::Task<void> {
      results[i] = co_await send_chat_kind(chat, body, std::nullopt, std::nullopt, nonce);
    });
  };
  start(0, kChannel, "same", nonce_of(1));
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return stand_in().requests("chat_api", "/v1/messages").size() == 1; }, std::chrono::seconds(20)));
  // The same message again (a double tap), the same text as another message,
  // a third message, and a message to another chat.
  start(1, kChannel, "same", nonce_of(1));
  // Same channel and text as the first, yet not a duplicate: it waits for its turn, and by then
  // the first send has given up its in-flight mark, which is released before the turn.
  start(2, kChannel, "same", nonce_of(2));
  start(3, kChannel, "third", nonce_of(3));
  const std::string other = "app-dm:tavikaccountid3-tavikaccountid5";
  EXPECT_TRUE(send(other, "elsewhere", nonce_of(4))) << "another chat does not wait";
  // The second send of one message (the outbox's pass over an entry whose
  // own send waits for its turn) is answered at once, not queued behind.
  ASSERT_TRUE(results[1]);
  EXPECT_EQ(*results[1], std::unexpected(SendChatError::of(Kind::Duplicate)));
  // Nonce 1 on the wire, then 2 and 3 waiting. The double tap was answered before it took a place
  // in the queue.
  EXPECT_EQ(chat_sends_queued(kChannel), 3u);
  // One request for this chat and one for the other chat.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 2u) << "one on the wire per chat";
  // Those waiting for their turn are kept already, in the order written: a
  // restart now loses none and sends them in that order.
  std::vector<std::string> kept;
  // Nonce 4 is not among them, since its send succeeded and removed its entry.
  for (const store::OutboxEntry& e : OUTBOX.peek().entries) kept.push_back(e.nonce());
  EXPECT_EQ(kept, (std::vector<std::string>{nonce_of(1), nonce_of(2), nonce_of(3)}));

  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return std::ranges::all_of(results, [](const auto& r) { return r.has_value(); }); },
      std::chrono::seconds(20)));
  EXPECT_TRUE(*results[0]);
  EXPECT_TRUE(*results[2]);
  EXPECT_TRUE(*results[3]);
  std::vector<std::string> order;
  for (const json& m : accepted()) {
    // Leaves out the message to the other chat, which was accepted while the first answer was
    // still delayed.
    if (m.at("channel_id") == kChannel) order.push_back(m.at("client_nonce"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{nonce_of(1), nonce_of(2), nonce_of(3)}));
  EXPECT_LT(results[0]->value().message_id, results[2]->value().message_id);
  EXPECT_LT(results[2]->value().message_id, results[3]->value().message_id);
  EXPECT_EQ(outbox_len(), 0u);
  EXPECT_EQ(chat_sends_queued(kChannel), 0u);
}

TEST_F(SendChat, AMessageWaitsBehindAnEarlierOneOfItsChatThatTheOutboxKeeps) {
  // Only the first request fails; the sends after it would be accepted if they reached the
  // service.
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 503}, {"count", 1}});
  EXPECT_EQ(send(kChannel, "first", nonce_of(1)), std::unexpected(SendChatError::other(503)));
  // The second would reach the service before the first: it waits in the
  // outbox behind it, unsent, as a lost connection leaves a message.
  EXPECT_EQ(send(kChannel, "second", nonce_of(2)), std::unexpected(SendChatError::of(Kind::Network)));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 1u);
  // The entry is stored but no failure is recorded on it, because the send returned before making
  // a request.
  EXPECT_EQ(outbox_entry(nonce_of(2))->attempts(), 0u);
  // Another chat is not held back.
  EXPECT_TRUE(send("app-dm:tavikaccountid3-tavikaccountid5", "elsewhere", nonce_of(3)));
  // Once the first is through, the second goes.
  EXPECT_TRUE(send(kChannel, "first", nonce_of(1)));
  // The success just before removed the first entry, so nothing earlier is left and the same nonce
  // now goes out.
  EXPECT_TRUE(send(kChannel, "second", nonce_of(2)));
  EXPECT_EQ(outbox_len(), 0u);
}

TEST_F(SendChat, AuditLinesAreSentButNeverQueued) {
  stand_in().add_fault({{"path", "/v1/messages"}, {"status", 503}});
  // The marker at the start of the body keeps the message out of the outbox both before its turn
  // and before the request. The 503 still asks to record a failure, but no entry exists for this
  // nonce.
  EXPECT_EQ(send(kChannel, "[chat-audit] a found b by username", nonce_of(1)),
            std::unexpected(SendChatError::other(503)));
  EXPECT_EQ(outbox_len(), 0u);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 1u);
}

TEST_F(SendChat, AProvisionalDirectMessageIsQueuedUntilItsRoomIsKnown) {
  const std::string provisional = "app-id-dm:tavikaccountid3-tavikaccountid7";
  const std::string room = "app-dm:tavikaccountid3-tavikaccountid7";
  // The resolver reads this by reference, so changing it later makes the same service start to
  // succeed.
  bool resolvable = false;
  SendPathServices services;
  // Without this service a provisional id is refused as BadChannel before any attempt to resolve
  // it.
  services.is_resolvable_provisional_dm_id = [](std::string_view id) { return id.starts_with("app-id-dm:"); };
  services.resolve_dm_channel = [&](std::string) -> veltra::Task<std::expected<std::string, std::string>> {
    if (!resolvable) co_return std::unexpected(std::string("peer not found"));
    co_return room;
  };
  install_send_path_services(std::move(services));

  EXPECT_EQ(send(provisional, "hello", nonce_of(1)), std::unexpected(SendChatError::of(Kind::Network)));
  // No room is known yet, so the entry is stored under the provisional id and the reason from the
  // resolver becomes its last error.
  EXPECT_EQ(outbox_entry(nonce_of(1))->channel_id(), provisional);
  EXPECT_EQ(outbox_last_error(nonce_of(1)), "Recipient not resolved — peer not found (" + provisional + ")");
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/messages").empty());

  // Once resolved, queued entries move to the room with the local messages.
  wire::ChatMessage local;
  local.set_id(1);
  local.set_text("hello");
  local.set_client_nonce(nonce_of(1));
  chat_local::save_chat_messages_local(provisional, {local});
  resolvable = true;
  // The second waits behind the first, queued there for the next drain.
  EXPECT_EQ(send(provisional, "second", nonce_of(2)), std::unexpected(SendChatError::of(Kind::Network)));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/messages").empty());
  // Sending the second message moved this entry as well: once the room is known, the queued
  // entries of the provisional chat are retargeted together.
  EXPECT_EQ(outbox_entry(nonce_of(1))->channel_id(), room);
  EXPECT_EQ(outbox_entry(nonce_of(2))->channel_id(), room);
  // The messages are merged into the room first, and then the provisional chat's local copy is
  // forgotten.
  EXPECT_FALSE(chat_local::load_cached_chat_messages(provisional));
  ASSERT_TRUE(chat_local::load_cached_chat_messages(room));
  EXPECT_EQ(chat_local::load_cached_chat_messages(room)->at(0).client_nonce(), nonce_of(1));
}

TEST_F(SendChat, AResolvedDirectMessageKeepsEveryMovedMessageAndNamesItsRoom) {
  const std::string provisional = "app-id-dm:tavikaccountid3-tavikaccountid7";
  const std::string room = "app-dm:tavikaccountid3-tavikaccountid7";
  SendPathServices services;
  services.is_resolvable_provisional_dm_id = [](std::string_view) { return true; };
  services.resolve_dm_channel = [room](std::string) -> veltra::Task<std::expected<std::string, std::string>> {
    co_return room;
  };
  install_send_path_services(std::move(services));
  // Both lists hold a local id 1: the moved message is kept under a free id.
  wire::ChatMessage earlier;
  earlier.set_id(1);
  earlier.set_text("from the room");
  earlier.set_server_message_id(900);
  chat_local::save_chat_messages_local(room, {earlier});
  wire::ChatMessage mine;
  mine.set_id(1);
  mine.set_text("hi three");
  mine.set_client_nonce(nonce_of(1));
  chat_local::save_chat_messages_local(provisional, {mine});

  const SendChatResult sent = send(provisional, "hi three", nonce_of(1));
  ASSERT_TRUE(sent);
  // The caller learns the room from the result, since the id it passed in no longer holds the
  // messages.
  EXPECT_EQ(sent->chat_id, room);
  const auto stored = chat_local::load_cached_chat_messages(room);
  ASSERT_TRUE(stored);
  // Sharing an id does not make the two one message: the room's own comes first, and the moved one
  // follows under a new id.
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_EQ(stored->at(0).text(), "from the room");
  EXPECT_EQ(stored->at(1).text(), "hi three");
  EXPECT_NE(stored->at(1).id(), 1u);
}

TEST_F(SendChat, ASendInADirectMessageIsFollowedByOneAuditLine) {
  const std::string dm = "app-dm:tavikaccountid3-tavikaccountid7";
  SendPathServices services;
  services.dm_audit_facts = [&](std::string_view chat_id) -> std::optional<DmAuditFacts> {
    if (chat_id != dm) return std::nullopt;
    DmAuditFacts facts;
    facts.method = "email";
    facts.i_initiated = true;
    facts.own_email = "seven@example.test";
    facts.peer_email = "three@example.test";
    return facts;
  };
  install_send_path_services(std::move(services));

  EXPECT_TRUE(send(dm, "hi", nonce_of(1)));
  // The audit line is sent by a task of its own after the first send has returned, so the test has
  // to wait for it.
  ASSERT_TRUE(veltra::testing::run_until([&] { return accepted().size() == 2; }, std::chrono::seconds(20)));
  // Gives a third message the chance to arrive before the count; an audit line that was itself
  // audited would show up here.
  veltra::testing::run_until_idle();
  const json messages = accepted();
  ASSERT_EQ(messages.size(), 2u) << "the audit line itself is not audited";
  EXPECT_EQ(messages[1].at("body"), "[chat-audit] seven@example.test found three@example.test by email");
  EXPECT_EQ(messages[1].at("channel_id"), dm);
  EXPECT_NE(messages[1].at("client_nonce"), nonce_of(1));
  EXPECT_EQ(outbox_len(), 0u);

  // Sends outside direct messages are not audited.
  EXPECT_TRUE(send(kChannel, "hi", nonce_of(2)));
  veltra::testing::run_until_idle();
  // Two from the direct message and this one, with no audit line after it.
  EXPECT_EQ(accepted().size(), 3u);
}

}  // namespace
}  // namespace tavik::api
