// The user's typing frames on the virtual clock, through the composer.
#include "src/ui/chat_view/composer/typing_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_view/composer/testing/composer_probe.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::TestDom;

constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
constexpr const char* kOther = "app-dm:tavikaccountid1-tavikaccountid8";

// "chat:1" for a typing frame, "chat:0" for a stop.
std::vector<std::string> typing_frames() {
  std::vector<std::string> out;
  // Taking the frames empties the queue, so a later call sees just what was sent since this one.
  for (const std::string& frame : wire::take_outbound_frames()) {
    // The payload starts after four leading bytes. Frames that do not decode or carry no typing
    // message are skipped, so other traffic does not disturb the expectations.
    const auto decoded = wire::decode_wire_frame(std::string_view(frame).substr(4));
    if (!decoded || !decoded->has_typing()) continue;
    out.push_back(decoded->typing().channel_id() + (decoded->typing().is_typing() ? ":1" : ":0"));
  }
  return out;
}

using Frames = std::vector<std::string>;

class TypingControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid1");
    // Drops whatever sign-in may have queued, so a test starts with no frames.
    wire::take_outbound_frames();
  }
  void TearDown() override {
    // The probe's handles are globals; they are released before the account they were made under
    // is replaced.
    testing::reset_composer_probe();
    wire::take_outbound_frames();
    app_client_store::testing::start_fresh_account();
  }
  static testing::ComposerProbeProps props(std::string chat_id) {
    testing::ComposerProbeProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Dee";
    return p;
  }
  static void type(TestDom& dom, const std::string& text) {
    dom.input(*dom.find_by_id("chat-composer-input"), text);
  }
};

TEST_F(TypingControlTest, ContinuousTypingSendsAFrameAtMostEveryTwoAndAHalfSeconds) {
  TestDom dom(testing::ComposerProbe, props(kDm));
  // Sixty keys fall at 0 to 5,900 ms. With a 2,500 ms interval the fourth frame would be due at
  // 7,500 ms, so exactly three are expected.
  std::string text;
  // A key every 100 ms for 6 s: frames at 0, 2.5 s and 5 s.
  for (int i = 0; i < 60; ++i) {
    text += 'a';
    type(dom, text);
    dom.advance(100);
  }
  EXPECT_EQ(typing_frames(),
            (Frames{std::string(kDm) + ":1", std::string(kDm) + ":1", std::string(kDm) + ":1"}));

  // Clearing the text stops typing once; a second empty text sends nothing.
  type(dom, "");
  // The first empty text already cleared typing_in, so a further stop has no chat to match.
  type(dom, "");
  EXPECT_EQ(typing_frames(), (Frames{std::string(kDm) + ":0"}));
}

TEST_F(TypingControlTest, AnotherChatFirstStopsThePreviousOne) {
  note_composer_typing(kDm, true);
  // The interval is kept by chat, so this frame goes out at once even though the other chat's
  // frame has just been sent.
  note_composer_typing(kOther, true);
  EXPECT_EQ(typing_frames(),
            (Frames{std::string(kDm) + ":1", std::string(kDm) + ":0", std::string(kOther) + ":1"}));
  // A stop for a chat the user is not typing in sends nothing.
  stop_typing(kDm);
  EXPECT_TRUE(typing_frames().empty());
}

TEST_F(TypingControlTest, TypingAppliesToRealChatsOnly) {
  EXPECT_FALSE(typing_applies(""));
  EXPECT_FALSE(typing_applies("home"));
  EXPECT_FALSE(typing_applies("self"));
  EXPECT_TRUE(typing_applies("app-dm:tavikaccountid1-tavikaccountid2"));
}

TEST_F(TypingControlTest, HomeAndSelfNeverSendTypingFrames) {
  // Calls all three entry paths directly, with the empty id included because typing_applies
  // rejects it too.
  for (const char* chat : {"home", "self", ""}) {
    note_composer_typing(chat, true);
    note_composer_typing(chat, false);
    stop_typing(chat);
  }
  EXPECT_TRUE(typing_frames().empty());
  // Repeats the check through the real composer input, which covers the path from a keystroke to
  // note_composer_typing.
  TestDom dom(testing::ComposerProbe, props("self"));
  type(dom, "note to self");
  EXPECT_TRUE(typing_frames().empty());
}

// Host publishes its signal here, so the test can hide the composer from outside the component.
veltra::Signal<bool> view_shown;

veltra::Element Host() {
  auto shown = veltra::use_signal(true);
  view_shown = shown;
  if (!shown.read()) return veltra::empty();
  testing::ComposerProbeProps p;
  p.chat_id = kDm;
  p.title = "Dee";
  return veltra::component(testing::ComposerProbe, std::move(p));
}

TEST_F(TypingControlTest, ClosingTheViewStopsTypingInItsChat) {
  TestDom dom(Host);
  type(dom, "half a thought");
  EXPECT_EQ(typing_frames(), (Frames{std::string(kDm) + ":1"}));
  view_shown.set(false);
  // Runs the render that removes the probe; the stop frame is expected from that removal, as the
  // text was never cleared.
  dom.settle();
  EXPECT_FALSE(dom.find_by_id("chat-composer-input"));
  EXPECT_EQ(typing_frames(), (Frames{std::string(kDm) + ":0"}));
}

}  // namespace
}  // namespace tavik::chat_view
