/*
 * Runs the route against a real CallFrameStore under a virtual clock, so the two-second hold is
 * checked without waiting. Answers are gathered in a list, which lets a test tell a held request
 * from an answered one and notice a second answer to the same request.
 */
#include "desktop_host/call_frame_route.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::desktop_host {
namespace {

constexpr std::string_view kOrigin = "veltra://index.html";

class CallFrameRoute : public ::testing::Test {
 protected:
  // The answers the route gave so far.
  std::vector<PageResponse> answers;
  // Returns whether the route took the URL; whatever it answered is appended to `answers`.
  bool ask(const std::string& uri, std::string method = "GET") {
    PageRequest request;
    request.uri = uri;
    request.method = std::move(method);
    return answer_call_frame(
        request, [this](PageResponse r) { answers.push_back(std::move(r)); }, kOrigin, store);
  }

  // Members are built in this order and destroyed in reverse, so the clock exists before the store
  // and outlives it, as does `answers`, which held callbacks write to.
  veltra::testing::VirtualClock clock;
  call_webrtc_native::CallFrameStore store;
};

TEST_F(CallFrameRoute, HoldsUntilANewerFrameAndAnswersWithItsNumber) {
  EXPECT_TRUE(ask("appmedia://call-frame/app-remote-video?after=0"));
  EXPECT_TRUE(answers.empty());
  store.publish("app-local-video", "other");
  EXPECT_TRUE(answers.empty());
  store.publish("app-remote-video", "jpeg-1");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].body, "jpeg-1");
  EXPECT_EQ(answers[0].header("Content-Type"), "image/jpeg");
  // Numbers run across tiles, not per tile: the frame published for the local tile took 1, so this
  // one is 2 and the next is 3.
  EXPECT_EQ(answers[0].header("X-Frame-Seq"), "2");
  EXPECT_EQ(answers[0].header("Access-Control-Allow-Origin"), kOrigin);
  EXPECT_EQ(answers[0].header("Access-Control-Expose-Headers"), "X-Frame-Seq");

  // Only the newest frame is kept; an older number gets it at once.
  store.publish("app-remote-video", "jpeg-3");
  // Frame 3 is already newer than 1, so the answer arrives inside the call.
  ask("appmedia://call-frame/app-remote-video?after=1");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].body, "jpeg-3");

  // Nothing newer within 2 s: 204.
  ask("appmedia://call-frame/app-remote-video?after=3");
  // One millisecond short of the limit the request is still held; the next step reaches 2000.
  clock.advance(1999);
  EXPECT_EQ(answers.size(), 2u);
  clock.advance(1);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].status, 204);
  EXPECT_EQ(answers[2].header("Access-Control-Allow-Origin"), kOrigin);
  // The held request was used up by the 204, so a frame arriving now must not answer it again.
  store.publish("app-remote-video", "late");
  EXPECT_EQ(answers.size(), 3u);  // answered once
}

TEST_F(CallFrameRoute, RefusesWhatIsNoTileAndLeavesOtherPaths) {
  // In order: seven hex digits, upper-case hex, an id that is no tile's, a sign, a trailing letter
  // and an empty id. The route claims these URLs, hence true, and answers 400 itself.
  for (const char* bad :
       {"appmedia://call-frame/app-sfu-1234567?after=0", "appmedia://call-frame/app-sfu-ABCDEF12",
        "appmedia://call-frame/../blob/x?after=0", "appmedia://call-frame/app-local-video?after=-1",
        "appmedia://call-frame/app-local-video?after=1x", "appmedia://call-frame/"}) {
    answers.clear();
    EXPECT_TRUE(ask(bad)) << bad;
    ASSERT_EQ(answers.size(), 1u) << bad;
    EXPECT_EQ(answers[0].status, 400) << bad;
  }
  answers.clear();
  // The id and number are valid here, so the method alone causes the 400.
  EXPECT_TRUE(ask("appmedia://call-frame/app-sfu-0a1b2c3d?after=0", "PUT"));
  EXPECT_EQ(answers.at(0).status, 400);
  EXPECT_FALSE(ask("appmedia://blob/abc"));
  EXPECT_TRUE(ask("appmedia://call-frame/app-sfu-0a1b2c3d"));  // no number: any frame
  // Forgetting the tile releases the request held on it without a frame, which the route reports
  // as 204.
  store.forget("app-sfu-0a1b2c3d");
  EXPECT_EQ(answers.back().status, 204);
}

}  // namespace
}  // namespace tavik::desktop_host
