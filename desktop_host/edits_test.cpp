#include "desktop_host/edits.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "desktop_host/host_log.h"
#include "veltra/drawn_batch.h"
#include "veltra/testing/log_capture.h"

namespace tavik::desktop_host {
namespace {

// A tree whose every change is one text update.
struct FakeSource : RenderSource {
  int changes = 0;  // changes not yet rendered
  int renders = 0;
  int rebuilds = 0;
  void rebuild(veltra::MutationWriter& out) override {
    ++rebuilds;
    changes = 0;
    out.create_text(1, "full");
    veltra::ElementId one[] = {1};
    out.append_children(0, one);
  }
  bool has_work() override { return changes > 0; }
  void render(veltra::MutationWriter& out) override {
    ++renders;
    for (; changes > 0; --changes) out.set_text(1, "changed");
  }
};

struct Sent {
  std::vector<std::uint8_t> batch;
  std::uint64_t id;
  std::function<void(const std::string&)> fail;
  bool once_drawn = false;
};

// The page's side: records every script, and can refuse them.
struct FakePage {
  std::vector<Sent> sent;
  bool refuse = false;
  int wakes = 0;

  EvaluateScript evaluate() {
    return [this](const std::string& script, std::function<void(const std::string&)> fail) {
      static const std::regex form(
          R"re(^window\.applyNativeEdits\("([A-Za-z0-9+/=]*)", (\d+)(, true)?\);$)re");
      std::smatch m;
      ASSERT_TRUE(std::regex_match(script, m, form)) << script;
      gsize length = 0;
      guchar* bytes = g_base64_decode(m[1].str().c_str(), &length);
      sent.push_back(
          {std::vector<std::uint8_t>(bytes, bytes + length), std::stoull(m[2].str()), fail, m[3].matched});
      g_free(bytes);
      if (refuse) fail("the web view is gone");
    };
  }
  std::function<void()> wake() {
    return [this] { ++wakes; };
  }
};

TEST(EditDelivery, BatchIdsCountFromOneAndWrapToOne) {
  FakePage page;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.deliver();
  edits.deliver();
  EXPECT_EQ(page.sent[0].id, 1u);
  EXPECT_EQ(page.sent[1].id, 2u);

  EditDelivery near_end(page.evaluate(), page.wake(), std::numeric_limits<std::uint64_t>::max());
  near_end.deliver();
  near_end.deliver();
  EXPECT_EQ(page.sent[2].id, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(page.sent[3].id, 1u);
}

TEST(EditDelivery, OneBatchInFlightAndABurstMergedIntoOneLaterBatch) {
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.initialize(tree);
  ASSERT_EQ(page.sent.size(), 1u);
  EXPECT_EQ(tree.rebuilds, 1);

  // Two changes while batch 1 is in flight: nothing is rendered yet.
  tree.changes = 1;
  edits.render(tree);
  tree.changes = 2;
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 1u);
  EXPECT_EQ(tree.renders, 0);

  edits.accept_ack(1);
  EXPECT_EQ(page.wakes, 1);
  edits.render(tree);
  ASSERT_EQ(page.sent.size(), 2u);
  EXPECT_EQ(tree.renders, 1);
  EXPECT_EQ(page.sent[1].id, 2u);
  EXPECT_EQ(edits.pending_batch_id(), 2u);

  // Acknowledged and nothing changed: no further batch.
  edits.accept_ack(2);
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 2u);
}

TEST(EditDelivery, StaleOrStrayAcknowledgementsAreIgnored) {
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.accept_ack(1);  // nothing pending
  EXPECT_EQ(page.wakes, 0);

  edits.initialize(tree);
  edits.accept_ack(1);
  tree.changes = 1;
  edits.render(tree);  // batch 2 in flight
  tree.changes = 1;
  edits.accept_ack(1);  // the earlier batch again
  edits.accept_ack(3);  // one never sent
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 2u);
  EXPECT_EQ(edits.pending_batch_id(), 2u);
  edits.accept_ack(2);
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 3u);
}

TEST(EditDelivery, ARenderWithoutMutationsStillSendsAnEndOnlyBatch) {
  FakePage page;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.deliver();
  EXPECT_EQ(page.sent[0].batch, std::vector<std::uint8_t>{0x00});
  EXPECT_EQ(edits.pending_batch_id(), 1u);
}

TEST(EditDelivery, ARefusedEvaluationIsLoggedAndRenderingGoesOn) {
  veltra::testing::LogCapture log(host_log());
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  page.refuse = true;
  edits.initialize(tree);
  EXPECT_TRUE(log.contains("error failed to deliver native WebView edits: the web view is gone"))
      << log.text();
  EXPECT_FALSE(edits.pending_batch_id());
  page.refuse = false;
  tree.changes = 1;
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 2u);
}

TEST(EditDelivery, ALateFailureReleasesOnlyItsOwnBatch) {
  veltra::testing::LogCapture log(host_log());
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.initialize(tree);
  edits.accept_ack(1);
  tree.changes = 1;
  edits.render(tree);  // batch 2 in flight
  page.sent[0].fail("late failure of batch 1");
  EXPECT_EQ(edits.pending_batch_id(), 2u);
  page.sent[1].fail("batch 2 never ran");
  EXPECT_FALSE(edits.pending_batch_id());
  EXPECT_EQ(page.wakes, 2);
  EXPECT_TRUE(log.contains("batch 2 never ran"));
}

TEST(EditDelivery, AReloadedPageGetsAFullBuildThatReleasesTheWindow) {
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.initialize(tree);  // batch 1, never acknowledged: the page reloaded
  edits.initialize(tree);
  EXPECT_EQ(tree.rebuilds, 2);
  EXPECT_EQ(page.sent[1].id, 2u);
  // The new page's string table starts empty: the full build introduces its names again.
  EXPECT_EQ(page.sent[0].batch, page.sent[1].batch);
  edits.accept_ack(1);
  EXPECT_EQ(edits.pending_batch_id(), 2u);
  edits.accept_ack(2);
  tree.changes = 1;
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 3u);
}

// Between a lost page and its successor's "initialize", a batch would reach
// a page whose string table and nodes are empty ("string index not in the
// table"): nothing is sent, neither by evaluation nor in an event answer,
// and the changes meanwhile come with the full build.
TEST(EditDelivery, NothingReachesANewPageBeforeItsInitialize) {
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.initialize(tree);
  edits.page_lost();  // batch 1 was in flight to the page that is gone
  EXPECT_TRUE(edits.waiting_for_page());
  EXPECT_FALSE(edits.pending_batch_id());

  tree.changes = 2;
  edits.render(tree);
  EXPECT_FALSE(edits.render_for_answer(tree));
  EXPECT_EQ(tree.renders, 0);
  EXPECT_EQ(page.sent.size(), 1u);
  page.sent[0].fail("the web process crashed");  // the old batch's late failure
  EXPECT_FALSE(edits.pending_batch_id());

  edits.initialize(tree);
  EXPECT_FALSE(edits.waiting_for_page());
  ASSERT_EQ(page.sent.size(), 2u);
  EXPECT_EQ(page.sent[1].batch, page.sent[0].batch);  // the full build, names and all
  EXPECT_EQ(tree.changes, 0);
  edits.accept_ack(page.sent[1].id);
  tree.changes = 1;
  edits.render(tree);
  EXPECT_EQ(page.sent.size(), 3u);
}

// A batch carried in an event answer counts as in flight like any other: it
// holds back both kinds of render until the page acknowledges it.
TEST(EditDelivery, ABatchForAnEventAnswerWaitsForItsAcknowledgement) {
  FakePage page;
  FakeSource tree;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.initialize(tree);
  tree.changes = 1;
  EXPECT_FALSE(edits.render_for_answer(tree));  // batch 1 still in flight
  EXPECT_EQ(tree.renders, 0);

  edits.accept_ack(1);
  auto answered = edits.render_for_answer(tree);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->id, 2u);
  EXPECT_EQ(answered->bytes,
            (std::vector<std::uint8_t>{0x0A, 0x01, 0x07, 'c', 'h', 'a', 'n', 'g', 'e', 'd', 0x00}));
  EXPECT_EQ(page.sent.size(), 1u);  // carried by the answer, never evaluated
  EXPECT_EQ(edits.pending_batch_id(), 2u);

  tree.changes = 1;
  edits.render(tree);
  EXPECT_FALSE(edits.render_for_answer(tree));
  EXPECT_EQ(tree.renders, 1);
  edits.accept_ack(2);
  edits.render(tree);  // the ordinary delivery takes what piled up
  ASSERT_EQ(page.sent.size(), 2u);
  EXPECT_EQ(page.sent[1].id, 3u);

  // Nothing changed: no batch, and nothing waits.
  edits.accept_ack(3);
  EXPECT_FALSE(edits.render_for_answer(tree));
  EXPECT_FALSE(edits.pending_batch_id());
}

// A tree whose render asks for its batch to be acknowledged once drawn.
struct AskingSource : FakeSource {
  void render(veltra::MutationWriter& out) override {
    veltra::acknowledge_batch_once_drawn();
    FakeSource::render(out);
  }
};

TEST(EditDelivery, OnlyTheBatchWhoseRenderAskedIsAcknowledgedOnceDrawn) {
  FakePage page;
  AskingSource asking;
  FakeSource plain;
  EditDelivery edits(page.evaluate(), page.wake());
  edits.initialize(plain);
  asking.changes = 1;
  edits.accept_ack(1);
  edits.render(asking);
  plain.changes = 1;
  edits.accept_ack(2);
  edits.render(plain);
  ASSERT_EQ(page.sent.size(), 3u);
  EXPECT_FALSE(page.sent[0].once_drawn);
  EXPECT_TRUE(page.sent[1].once_drawn);
  EXPECT_FALSE(page.sent[2].once_drawn) << "the request ends with its batch";

  // An event's answer takes the request too, so it cannot reach a later batch.
  asking.changes = 1;
  edits.accept_ack(3);
  ASSERT_TRUE(edits.render_for_answer(asking));
  plain.changes = 1;
  edits.accept_ack(4);
  edits.render(plain);
  EXPECT_FALSE(page.sent.back().once_drawn);
}

TEST(EditDelivery, ScriptQuotesTheBase64AsAJsonString) {
  EXPECT_EQ(apply_edits_script({0xfb, 0xff, 0x00}, 7), "window.applyNativeEdits(\"+/8A\", 7);");
  EXPECT_EQ(apply_edits_script({0xfb, 0xff, 0x00}, 7, true), "window.applyNativeEdits(\"+/8A\", 7, true);");
}

}  // namespace
}  // namespace tavik::desktop_host
