/*
 * Publishes a real clip from a fixture file and checks the status, headers and body size that the
 * route gives for a range of URLs. Successful answers travel through the worker pool and the main
 * loop, so the helper keeps the loop running until the answer has arrived.
 */
#include "desktop_host/clip_frame_route.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/media/av1_decode/clip_frames.h"
#include "veltra/testing/run.h"

namespace tavik::desktop_host {
namespace {

constexpr std::string_view kClipPageOrigin = "veltra://index.html";

class ClipFrameRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(TAVIK_AV1_FIXTURES) + "/moving_64x48_420.tva1", std::ios::binary);
    auto source = media::ClipFrameSource::open({std::istreambuf_iterator<char>(in), {}}, {});
    // A failed open stops the set-up here, before the result is dereferenced.
    ASSERT_TRUE(source) << source.error();
    media::publish_clip_frames("c1ab", *source);
  }
  // The published name lives outside the fixture object, so it has to be withdrawn after each
  // test.
  void TearDown() override { media::withdraw_clip_frames("c1ab"); }

  // Asks and waits for the answer, which comes on the main thread.
  std::optional<PageResponse> ask(const std::string& uri, std::string method = "GET") {
    PageRequest request;
    request.uri = uri;
    request.method = std::move(method);
    std::optional<PageResponse> answer;
    // An empty result means the route declined the URL, which the last checks of the test rely on.
    if (!answer_clip_frame(
            request, [&answer](PageResponse r) { answer = std::move(r); }, kClipPageOrigin))
      return {};
    // The callback writes to a local of this function, so the wait has to come before the return.
    veltra::testing::run_until([&] { return answer.has_value(); });
    EXPECT_TRUE(answer) << uri;
    return answer;
  }
};

// The clip has ten frames, 0 to 9, of 64 × 48 pixels at 4 bytes each, so a body holds 12288 bytes
// and index 10 is the first without a frame.
TEST_F(ClipFrameRoute, AnswersEachFrameAsAskedAndNoneAfterTheLast) {
  struct Case {
    const char* uri;
    int status;
    // The default of 0 is also the size expected of a 204 body.
    std::size_t body = 0;
  } cases[] = {
      {"appmedia://clip/c1ab/0", 200, 64 * 48 * 4},
      {"appmedia://clip/c1ab/9", 200, 64 * 48 * 4},
      {"appmedia://clip/c1ab/10", 204},
      {"appmedia://clip/c1ab/3?x=1", 200, 64 * 48 * 4},  // back to an earlier frame: decoded anew
      {"appmedia://clip/c2ab/0", 404},                   // no clip plays under that name
      {"appmedia://clip/c1ab", 400},
      {"appmedia://clip/c1ab/", 400},
      {"appmedia://clip/c1ab/-1", 400},
      {"appmedia://clip/c1ab/1x", 400},
      {"appmedia://clip/c1ab/99999999999", 400},
      {"appmedia://clip/../blob/0", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    auto answer = ask(c.uri);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->header("Access-Control-Allow-Origin"), kClipPageOrigin);
    EXPECT_EQ(answer->header("Cache-Control"), "no-store");
    // Sizes are compared for 200 and 204 alone, because the error answers carry message text.
    if (c.status == 200 || c.status == 204) EXPECT_EQ(answer->body.size(), c.body);
  }
  // The URL is a valid one, so the refusal comes from the method.
  EXPECT_EQ(ask("appmedia://clip/c1ab/0", "PUT")->status, 400);
  // Other paths of the scheme are not this route's.
  EXPECT_FALSE(ask("appmedia://blob/c1ab"));
  EXPECT_FALSE(ask("appmedia://call-frame/app-local-video"));
}

}  // namespace
}  // namespace tavik::desktop_host
