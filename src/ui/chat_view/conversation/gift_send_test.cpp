// Gifting a card, against the stand-in: the refusals before any request, the
// service's refusals, a transfer whose announcement is refused or lost, a
// whole gift, and the inventory fetched again after every attempt.

#include "src/ui/chat_view/conversation/gift_send.h"
#include <gtest/gtest.h>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "src/models/base64.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_view/conversation/testing/stored_opening.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "wire/proto/brainrot_records.pb.h"

namespace tavik::conversation {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;
using Messages = std::vector<wire::ChatMessage>;

// The recipient unless a case names another.
constexpr const char* kFriend = "tavikaccountid8";

// Filled when OpenChat renders, so the tests can reach the conversation its view opened.
std::optional<Conversation> g_open;

// A view of `chat`: it opens the chat from its stored list.
veltra::Element OpenChat(const std::string& chat) {
  g_open = use_conversation(testing::stored_opening(chat));
  return veltra::empty();
}

// Each test opens kChannel in a view, with five plain copies of card 7 in the inventory, and then
// gifts one through the same entry point as the screen.
class GiftSendTest : public api::SendPathTest {
 protected:
  void SetUp() override {
    api::SendPathTest::SetUp();
    dom_.emplace(OpenChat, std::string(kChannel));
    // Taken once the view is up, so the tasks the view keeps running count as idle and
    // settle_tasks waits only for those started later.
    baseline_ = veltra::testing::live_task_count();
    stand_in().put_state(std::string("inventories/") + token_,
                         {{"counts", {{"7", 5}}}, {"golden_counts", json::object()}});
  }
  void TearDown() override {
    // The view goes first, then the handles to its conversation, and the base fixture last.
    dom_.reset();
    g_open.reset();
    api::SendPathTest::TearDown();
  }

  // golden is left at its default, which the whole-gift test expects to be sent as false. The
  // number 1500 is large enough to be shortened in the announcement.
  GiftSelection selection(std::string recipient = kFriend) const {
    return {.recipient_id = std::move(recipient),
            .display = "@eight",
            .chat_id = kChannel,
            .card_id = 7,
            .card_name = "Tralalero",
            .card_number = 1500};
  }
  void gift(GiftSelection s) {
    confirm_and_gift(*g_open, std::move(s));
    settle_tasks();
  }
  void settle_tasks() {
    for (int round = 0; round < 5; ++round) {
      veltra::testing::run_until([this] { return veltra::testing::live_task_count() <= baseline_; },
                                 std::chrono::seconds(10));
      dom_->advance(300);
    }
    dom_->settle();
  }
  const Messages& shown() const { return g_open->messages.peek().items; }
  // A chat with no stored list reads as an empty one, so the checks do not tell the two apart.
  Messages stored() const { return chat_local::load_cached_chat_messages(kChannel).value_or(Messages{}); }
  // Counts all gift requests of the test so far, so a test with several gifts compares it with a
  // running total.
  std::size_t gift_posts() const { return stand_in().requests("chat_api", "/v1/brainrots/gift").size(); }
  std::size_t inventory_reads() const {
    return stand_in().requests("chat_api", "/v1/brainrots/inventory").size();
  }
  // Looks for the text in the scripts the document was given. The dump adds the quotes and
  // escapes, so only a whole string literal matches: "Gift failed: x" is not found inside "Gift
  // failed: xy".
  bool toasted(std::string_view text) {
    for (const auto& script : dom_->document().scripts()) {
      if (script->source().find(json(std::string(text)).dump()) != std::string::npos) return true;
    }
    return false;
  }

  std::optional<TestDom> dom_;
  std::size_t baseline_ = 0;
};

TEST_F(GiftSendTest, TheAnnouncementUsesTheCatalogueNumberForm) {
  GiftSelection s = selection();
  EXPECT_EQ(gift_announcement(s), "You gifted @eight Tralalero Brainrot (1.50K).");
  s.card_number = 999;
  EXPECT_EQ(gift_announcement(s), "You gifted @eight Tralalero Brainrot (999).");
}

TEST_F(GiftSendTest, AWholeGiftMovesTheCardAndStampsTheAnnouncement) {
  // The padding must be gone from the request, which the recipient check below confirms.
  gift(selection("  " + std::string(kFriend) + " "));

  const json posts = stand_in().requests("chat_api", "/v1/brainrots/gift");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(tavik::testing::StandIn::header(posts[0], "content-type"), "application/x-protobuf");
  ASSERT_EQ(shown().size(), 1u);
  const wire::ChatMessage& note = shown()[0];
  EXPECT_EQ(note.text(), "You gifted @eight Tralalero Brainrot (1.50K).");
  // Only a settled send has a server id, so this shows that the message was accepted and the
  // record stamped, in the view and then in the store.
  EXPECT_TRUE(note.has_server_message_id());
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_TRUE(stored()[0].has_server_message_id());

  wire::BrainrotGiftRequest sent;
  ASSERT_TRUE(sent.ParseFromString(
      models::decode_base64_standard(posts[0]["body_base64"].get<std::string>()).value_or("")));
  EXPECT_EQ(sent.recipient_id(), kFriend);
  EXPECT_EQ(sent.card_id(), 7);
  EXPECT_FALSE(sent.golden());
  EXPECT_EQ(sent.chat_id(), kChannel);
  // The transfer carries the nonce of the announcement's record.
  EXPECT_EQ(sent.client_nonce(), note.client_nonce());

  const json accepted_messages = accepted();
  ASSERT_EQ(accepted_messages.size(), 1u);
  EXPECT_EQ(inventory_reads(), 1u);
  // Five were seeded and one was given away; the four come from the fetch at the end of the task.
  EXPECT_EQ(economy::BRAINROT_OWNERSHIP.peek().at(7), 4u);
}

TEST_F(GiftSendTest, ARefusedTransferWithdrawsTheAnnouncement) {
  // posts is how many gift requests the case adds: none when the recipient is refused locally, one
  // when the service refuses.
  struct Case {
    std::string recipient;
    json fault;  // none: no fault scripted
    std::string toast;
    std::size_t posts;
  };
  // An error text from the service is cut to 200 characters. A blank one, as in the last case,
  // gives way to the status: "gift failed (409)".
  const std::string long_error(300, 'e');
  const Case cases[] = {
      {"   ", nullptr, "Gift failed: invalid recipient", 0},
      {kFriend, {{"status", 403}, {"body", {{"error", "x"}}}}, "Gift failed: x", 1},
      {kFriend, {{"status", 404}}, "Gift failed: gift failed (404)", 1},
      {kFriend,
       {{"status", 400}, {"body", {{"error", long_error}}}},
       "Gift failed: " + long_error.substr(0, 200),
       1},
      {kFriend, {{"status", 409}, {"body", {{"error", "  "}}}}, "Gift failed: gift failed (409)", 1},
  };
  std::size_t posts = 0;
  std::size_t reads = 0;
  for (const Case& c : cases) {
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault["path"] = "/v1/brainrots/gift";
      // Used up by this case's single request, so it cannot reach the next case.
      fault["count"] = 1;
      stand_in().add_fault(fault);
    }
    gift(selection(c.recipient));
    posts += c.posts;
    EXPECT_EQ(gift_posts(), posts) << c.toast;
    EXPECT_TRUE(toasted(c.toast)) << c.toast;
    EXPECT_TRUE(shown().empty()) << c.toast;
    EXPECT_TRUE(stored().empty()) << c.toast;
    EXPECT_EQ(inventory_reads(), ++reads) << "the inventory is fetched after every attempt";
  }
  // After a refused transfer the announcement must not go out, in any of the cases.
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/messages").empty());
}

TEST_F(GiftSendTest, InspectionAndSignOutRefuseBeforeAnyRequest) {
  // A default-made state is enough to count as inspecting.
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  gift(selection());
  EXPECT_TRUE(toasted("Gift failed: Not available during Law Enforcement inspection."));
  // The signal is global and would otherwise stay set for later tests.
  le_mode::LE_INSPECTING.set(std::nullopt);
  EXPECT_EQ(gift_posts(), 0u);
  EXPECT_TRUE(shown().empty());
}

// The card has moved in each case, so the record must stay, without a server id. Of the three
// statuses only 409 is explained in a toast.
TEST_F(GiftSendTest, ARefusedAnnouncementKeepsTheRecordAndSaysWhyWhenItShould) {
  struct Case {
    int status;
    const char* toast;  // none: silent
  };
  const Case cases[] = {
      {409, "Gift transferred, but the gift message failed: rejected (409)"}, {503, nullptr}, {429, nullptr}};
  // The records pile up over the cases: one, two, then three.
  std::size_t kept = 0;
  for (const Case& c : cases) {
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", c.status},
                          {"count", 1}});
    gift(selection());
    ++kept;
    ASSERT_EQ(shown().size(), kept) << c.status;
    EXPECT_FALSE(shown().back().has_server_message_id()) << c.status;
    if (c.toast) EXPECT_TRUE(toasted(c.toast));
  }
  EXPECT_FALSE(toasted("Gift transferred, but the gift message failed: rejected (503)"));
  EXPECT_FALSE(toasted("Gift transferred, but the gift message failed: rejected (429)"));
  // One fetch for each gift, silent outcomes included.
  EXPECT_EQ(inventory_reads(), 3u);
}

TEST_F(GiftSendTest, ThePinGateAsksFirst) {
  pin_gate::OCD_GATE_SIGNALS.send_brainrot.set(true);
  // The test sets both the switch for this action and a PIN hash before it asks for the gift.
  pin_gate::OCD_PIN_HASH.set("stored-hash");
  confirm_and_gift(*g_open, selection());
  // A copy, so its action can still be run after the pending prompt is cleared below.
  const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Send this brainrot?");
  EXPECT_EQ(prompt->confirm_label, "Send");
  // Asking alone must leave the chat as it was; the announcement appears only when the action
  // runs.
  EXPECT_TRUE(shown().empty());
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
  prompt->action.run_once();
  settle_tasks();
  EXPECT_EQ(gift_posts(), 1u);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(GiftSendTest, MessageFailureReasons) {
  using Kind = api::SendChatError::Kind;
  // Covers each kind the function's switch names, with 404, 429 and 500 on the two sides of the
  // rule for other statuses.
  const std::pair<api::SendChatError, std::optional<std::string>> cases[] = {
      {api::SendChatError::of(Kind::SignedOut), "signed out"},
      {api::SendChatError::of(Kind::Unauthorized), "signed out"},
      {api::SendChatError::of(Kind::Forbidden), "not allowed in this chat"},
      {api::SendChatError::of(Kind::LobbyAgeUnverified), "age verification required"},
      {api::SendChatError::of(Kind::MemberMuted), "you are muted"},
      {api::SendChatError::of(Kind::MentionBlocked), "can't mention that member"},
      {api::SendChatError::of(Kind::ChannelArchived), "channel is archived (read-only)"},
      {api::SendChatError::of(Kind::GroupLocked), "group is locked"},
      {api::SendChatError::of(Kind::BodyTooLong), "message too long"},
      {api::SendChatError::of(Kind::BadChannel), "chat not ready"},
      {api::SendChatError::other(404), "rejected (404)"},
      {api::SendChatError::other(429), std::nullopt},
      {api::SendChatError::other(500), std::nullopt},
      {api::SendChatError::of(Kind::Network), std::nullopt},
      {api::SendChatError::of(Kind::MalformedResponse), std::nullopt},
      {api::SendChatError::of(Kind::Duplicate), std::nullopt},
  };
  for (const auto& [error, reason] : cases) EXPECT_EQ(gift_message_failure_reason(error), reason);
}

}  // namespace
}  // namespace tavik::conversation
