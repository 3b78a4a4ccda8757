/*
 * Drives the line through a mounted page, with a test clock in place of real waiting. Most tests
 * note typists straight in the shared state; one sends encoded frames through the dispatcher to
 * cover the way in as well. The host component hands out its chat signal, so a test can switch the
 * open chat under a mounted indicator.
 */
#include "src/ui/chat_view/typing_indicator/typing_indicator.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/models/clock.h"
#include "src/ui/call_runtime/dispatch_wire_frame.h"
#include "src/ui/call_runtime/typing_peers.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "wire/wire_frame_codec.h"

namespace tavik::chat_view::typing_indicator {
namespace {

using veltra::testing::TestDom;

// Set on each render of the host, so it is usable only after a page was made.
veltra::Signal<std::string> open_chat;

veltra::Element Chat(std::string peer_name) {
  auto chat = veltra::use_signal(std::string("c1"));
  open_chat = chat;
  return veltra::component(
      TypingIndicator,
      {.group_id = "", .peer_name = std::move(peer_name), .chat_id = chat, .is_group = false});
}
veltra::Element Host() { return Chat("Dee"); }
veltra::Element NamelessHost() { return Chat(""); }

// A Typing frame as the realtime channel receives it.
void typing_frame(const char* chat, const char* account) {
  wire::WireFrame frame;
  frame.mutable_typing()->set_channel_id(chat);
  frame.mutable_typing()->set_from(account);
  frame.mutable_typing()->set_is_typing(true);
  call_runtime::dispatch_wire_frame(wire::encode_wire_frame(frame));
}

class TypingIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  // The text of the line, or nullopt when the indicator renders nothing.
  static std::optional<std::string> line(TestDom& dom) {
    const auto el = dom.find_by_attribute("data-app-test", "typing-indicator");
    return el ? std::optional(dom.text(*el)) : std::nullopt;
  }
  static void typing(const char* chat, const char* account, bool on = true) {
    call_runtime::note_typing(chat, account, on, models::now_unix_ms());
  }
};

// No peer account is known for "c1", so both typists get the chat's name, which gives "Dee and
// Dee".
TEST_F(TypingIndicatorTest, SentencesFollowTheTypistsAndExpireWithinSevenSeconds) {
  TestDom dom(Host);
  EXPECT_FALSE(line(dom));
  typing("c1", "b12");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee is typing\u2026");
  typing("c1", "a34");
  // A typist in another chat must not count here, or the line would already say "Several people".
  typing("c2", "z99");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee and Dee are typing\u2026");
  typing("c1", "c56");
  dom.settle();
  EXPECT_EQ(line(dom), "Several people are typing\u2026");
  typing("c1", "c56", false);
  dom.settle();
  EXPECT_EQ(line(dom), "Dee and Dee are typing\u2026");

  // The other chat's typist shows once the view follows it, without a remount.
  open_chat.set("c2");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee is typing\u2026");

  // One millisecond short of the six-second lifetime the typist still shows; the second step ends
  // at 7000 ms, past the expiry.
  dom.advance(5'999);
  EXPECT_TRUE(line(dom)) << "not expired yet";
  dom.advance(1'001);
  EXPECT_FALSE(line(dom));
}

// The timer is checked as well as the text, since polling would give the same line.
TEST_F(TypingIndicatorTest, WakesOnlyWhenATypistsEntryExpires) {
  TestDom dom(Host);
  EXPECT_EQ(dom.clock().next_timer_in(), -1) << "nobody types: nothing wakes";
  typing("c1", "b12");
  dom.settle();
  EXPECT_EQ(dom.clock().next_timer_in(), call_runtime::kTypingLifetimeMs);

  // Renewed half-way: the first prune drops nobody and sets one for the renewed entry.
  dom.advance(3'000);
  // Typed at 0 and again at 3000, the entry now expires at 9000. The prune already set for 6000
  // stays, drops nobody and sets the next one 3000 ms ahead.
  typing("c1", "b12");
  dom.advance(3'000);
  EXPECT_EQ(line(dom), "Dee is typing\u2026");
  EXPECT_EQ(dom.clock().next_timer_in(), 3'000);
  dom.advance(3'000);
  EXPECT_FALSE(line(dom));
  // With the last typist gone no timer may be left behind.
  EXPECT_EQ(dom.clock().next_timer_in(), -1);
}

// The first call takes the empty chat name, the second finds no name for the member; both must end
// at the same fallback. The unset chat signal does no harm, because the chat id is passed
// separately.
TEST_F(TypingIndicatorTest, NamesFallBackToSomeone) {
  auto no_name = TypingIndicatorProps{.group_id = "g1", .peer_name = "", .chat_id = {}, .is_group = false};
  EXPECT_EQ(typist_name(no_name, "c1", "tavikaccountid9"), "Someone");
  no_name.is_group = true;
  EXPECT_EQ(typist_name(no_name, "c1", "tavikaccountid9"), "Someone");
}

// Once the peer's account is known, the chat's name belongs to that account alone.
TEST_F(TypingIndicatorTest, TheChatsNameGoesToItsPeerAloneInADirectChat) {
  inbound_dm_records::ReceivedDmRecord listed;
  listed.set_chat_id("c1");
  listed.set_peer_tavikaccountid("tavikaccountid9");
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({listed});
  TestDom dom(Host);
  typing("c1", "tavikaccountid9");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee is typing\u2026");
  // Whoever else typed is not named as the peer.
  typing("c1", "tavikaccountid11");
  dom.settle();
  // Ids sort as text, so the one ending in "11" comes before the one ending in "9". It is not the
  // peer and has no known name, hence "Someone" first.
  EXPECT_EQ(line(dom), "Someone and Dee are typing\u2026");
}

// Frames for "home" and "self" must leave no entry in the shared state, which is checked apart
// from the line. The host has no chat name, so the frame for "c1" shows the fallback.
TEST_F(TypingIndicatorTest, FramesShowInTheOpenDirectChatButNeverForHomeOrSelf) {
  TestDom dom(NamelessHost);
  for (const char* chat : {"home", "self"}) {
    open_chat.set(chat);
    typing_frame(chat, "tavikaccountid9");
    dom.settle();
    EXPECT_FALSE(line(dom)) << chat;
  }
  EXPECT_TRUE(call_runtime::TYPING_PEERS.peek().by_channel.empty());
  open_chat.set("c1");
  typing_frame("c1", "tavikaccountid9");
  dom.settle();
  EXPECT_EQ(line(dom), "Someone is typing\u2026");
}

}  // namespace
}  // namespace tavik::chat_view::typing_indicator
