/*
 * Drives the outbox's add, failure, resume token and removal calls against a freshly started
 * account, with a media backend that only notes which deletions were asked for. Resetting the
 * global signals stands in for a restart: the next look at the list has to come from the store, so
 * a check made after it proves that the change was written. The second test fills the list to its
 * limit of 500 and follows which entry and which staged bytes leave.
 */
#include "src/ui/chat_messages_api/outbox.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

class Outbox : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    OutboxMediaBackend backend;
    backend.delete_outbox_media = [this](std::string nonce) -> veltra::Task<void> {
      deleted_media_.push_back(nonce);
      co_return;
    };
    backend.delete_attach_raw = [this](std::string id) -> veltra::Task<void> {
      deleted_raw_.push_back(id);
      co_return;
    };
    // Both callbacks hold a pointer to this fixture, so the backend must not outlive it; TearDown
    // takes it out again.
    install_outbox_media_backend(std::move(backend));
  }
  void TearDown() override {
    testing::reset_outbox_media_backend();
    app_client_store::testing::start_fresh_account();
  }

  // The number fixes the nonce, zero-padded to 32 hex digits (500 ends in 1f4), so calling this
  // twice with one number makes two entries that collide on purpose.
  static store::OutboxEntry entry(int n, std::string body = "text") {
    store::OutboxEntry e;
    e.set_nonce(fmt::format("{:032x}", n));
    e.set_channel_id("c");
    e.set_body(std::move(body));
    e.set_queued_at_ms(n);
    return e;
  }

  // The stored list, as a restart would read it.
  static std::vector<std::string> stored_nonces() {
    // Drops the list held in memory as well, so a caller goes on with what the store returned.
    veltra::reset_all_global_signals();
    std::vector<std::string> out;
    for (const auto& e : OUTBOX.peek().entries) out.push_back(e.nonce());
    return out;
  }

  std::vector<std::string> deleted_media_;
  std::vector<std::string> deleted_raw_;
};

TEST_F(Outbox, KeepsInsertionOrderAndOneEntryPerNonce) {
  outbox_add(entry(2));
  outbox_add(entry(1));
  // Same nonce as the first entry but another body: the add changes nothing, so the text stays
  // "text" and the entry keeps its place at the front.
  store::OutboxEntry again = entry(2, "changed");
  outbox_add(again);
  ASSERT_EQ(outbox_len(), 2u);
  EXPECT_EQ(outbox_entry(entry(2).nonce())->body(), "text");
  EXPECT_EQ(stored_nonces(), (std::vector<std::string>{entry(2).nonce(), entry(1).nonce()}));

  outbox_record_failure(entry(1).nonce(), "No connection (x)");
  outbox_record_failure(entry(1).nonce(), "Server error (HTTP 503)");
  outbox_set_resume_token(entry(1).nonce(), "session-1");
  // A failure for a nonce that has no entry is dropped and creates none, which the last lookup
  // below confirms.
  outbox_record_failure("absent", "ignored");
  veltra::reset_all_global_signals();  // everything above reached the store
  EXPECT_EQ(outbox_entry(entry(1).nonce())->attempts(), 2u);
  EXPECT_EQ(outbox_last_error(entry(1).nonce()), "Server error (HTTP 503)");
  EXPECT_EQ(outbox_entry(entry(1).nonce())->attach_resume_token(), "session-1");
  EXPECT_EQ(outbox_last_error(entry(2).nonce()), std::nullopt);
  EXPECT_EQ(outbox_last_error("absent"), std::nullopt);

  outbox_remove_matching(entry(2).nonce());
  EXPECT_FALSE(outbox_has(entry(2).nonce()));
  EXPECT_EQ(stored_nonces(), std::vector<std::string>{entry(1).nonce()});
}

TEST_F(Outbox, TheFiveHundredAndFirstEntryEvictsTheOldestWithItsStagedBytes) {
  struct Case {
    const char* body;
    bool compress;
    std::vector<std::string> media;  // expected deletions by nonce
    std::vector<std::string> raw;
  } cases[] = {
      // Staged bytes wait in either store whatever the entry's compress flag
      // (a voice note or a file sent as it is sits in the staging store too).
      {"[pending-voice:v1|]", false, {entry(0).nonce()}, {entry(0).nonce()}},
      {"[pending-media:p|image/png|a.png|]", true, {entry(0).nonce()}, {entry(0).nonce()}},
      {"[pending-media:p|application/pdf|a.pdf|]", false, {entry(0).nonce()}, {entry(0).nonce()}},
      {"[pending-avatar:avatar-self]", false, {entry(0).nonce()}, {entry(0).nonce()}},
      {"plain text", false, {}, {}},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole table, so each case empties the stored list, the one in memory
    // and the recorded deletions itself.
    save_outbox({});
    veltra::reset_all_global_signals();
    deleted_media_.clear();
    deleted_raw_.clear();
    store::OutboxEntry oldest = entry(0, c.body);
    if (c.compress) oldest.set_attach_compress(true);
    outbox_add(oldest);
    // Entries 1 to 499 join entry 0, which makes exactly 500: the limit is reached but not passed,
    // so nothing may be deleted yet.
    for (int n = 1; n < 500; ++n) outbox_add(entry(n));
    veltra::testing::run_until_idle();
    EXPECT_TRUE(deleted_media_.empty() && deleted_raw_.empty()) << c.body;

    outbox_add(entry(500));
    // The deletions are tasks; they have to run before the recorded lists can be compared.
    veltra::testing::run_until_idle();
    EXPECT_EQ(outbox_len(), 500u) << c.body;
    EXPECT_FALSE(outbox_has(oldest.nonce())) << c.body;
    EXPECT_EQ(OUTBOX.peek().entries.front().nonce(), entry(1).nonce()) << c.body;
    EXPECT_EQ(OUTBOX.peek().entries.back().nonce(), entry(500).nonce()) << c.body;
    EXPECT_EQ(deleted_media_, c.media) << c.body;
    EXPECT_EQ(deleted_raw_, c.raw) << c.body;
    EXPECT_EQ(stored_nonces().size(), 500u) << c.body;
  }
}

}  // namespace
}  // namespace tavik::api
