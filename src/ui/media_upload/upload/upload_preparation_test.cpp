/*
 * Exercises the reading of a page's answer and the whole way from a preparation request to a
 * finished upload, against a scripted page and a local media service. The fixture's page records
 * each preparation script it is given. A test either lets the page play the preparation itself, or
 * parks bytes under the script's slot token and sends the answer by hand. Requests started in the
 * background put their outcomes into one shared list in the order they finish, and the tests index
 * that list. The timeout tests move a virtual clock, so the 120 s wait takes no real time.
 */
#include "src/ui/media_upload/upload/upload_preparation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/media_upload/staging_db.h"
#include "src/ui/media_upload/upload/testing/fake_upload_page.h"
#include "veltra/spawn.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::media_upload {
namespace {

using nlohmann::json;
using testing::pattern_bytes;

TEST(PreparedUploadAnswer, IsReadStrictly) {
  // A valid hash, so a row that uses it can be refused only for the member it changes.
  const std::string hash(64, 'a');
  struct Case {
    const char* what;
    std::string text;
    // Otherwise a fragment that must occur somewhere in the error, not its full wording.
    std::string refusal;  // empty: accepted
  } cases[] = {
      {"all four",
       R"({"content_hash":")" + hash + R"(","mime":"image/webp","byte_size":5,"kind":"image","x":1})", ""},
      {"an upper-case hash",
       R"({"content_hash":")" + std::string(64, 'A') + R"(","mime":"a","byte_size":5,"kind":"file"})",
       "content_hash"},
      {"a short hash", R"({"content_hash":"abc","mime":"a","byte_size":5,"kind":"file"})", "content_hash"},
      {"no mime", R"({"content_hash":")" + hash + R"(","byte_size":5,"kind":"file"})", "mime is missing"},
      {"a negative size", R"({"content_hash":")" + hash + R"(","mime":"a","byte_size":-1,"kind":"file"})",
       "byte_size"},
      {"a size as text", R"({"content_hash":")" + hash + R"(","mime":"a","byte_size":"5","kind":"file"})",
       "byte_size"},
      {"no kind", R"({"content_hash":")" + hash + R"(","mime":"a","byte_size":5})", "kind is missing"},
      {"a member twice",
       R"({"content_hash":")" + hash + R"(","mime":"a","mime":"b","byte_size":5,"kind":"file"})", "mime"},
      {"a list", "[]", "not an object"},
  };
  for (const Case& c : cases) {
    auto read = read_prepared_upload(c.text);
    if (c.refusal.empty()) {
      ASSERT_TRUE(read) << c.what << ": " << read.error();
      // The accepted text also has a member "x", so this equality shows that unknown members are
      // dropped.
      EXPECT_EQ(*read, (PreparedUpload{hash, "image/webp", 5, "image"}));
    } else {
      ASSERT_FALSE(read) << c.what;
      EXPECT_NE(read.error().find(c.refusal), std::string::npos) << c.what << ": " << read.error();
    }
  }
}

class Preparation : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state("media/uploads", json::object());
    // Scripts that do not mention the delete function get no answer here. The search runs from the
    // end of the source because the call is wanted with its argument, as in deleteAttachRaw("f1");
    // and not an earlier mention of the name.
    page_.other = [this](veltra::testing::FakeScript& script, const std::string&, const json&) {
      if (script.source().find("deleteAttachRaw(") != std::string::npos) {
        deleted_.push_back(script.source().substr(script.source().rfind("deleteAttachRaw(")));
        script.page_return("ok");
      }
    };
  }

  // A task of the test's, finished by the end of the test.
  void start(std::string id) {
    // The result is appended only when the upload ends, so a request given up on comes before a
    // later one that succeeds.
    scope_.spawn([this, id]() -> veltra::Task<void> {
      results_.push_back(co_await prepare_upload_bytes(id, false, std::nullopt));
    });
    // Runs the task up to its wait, so the tests can look at the page's preparations as soon as
    // start returns.
    veltra::testing::run_until_idle();
  }

  // The slot token a preparation script was given.
  static std::string slot_of(const testing::FakeUploadPage::Call& call) { return call.arguments.at(0); }

  // Built together with the fixture, before SetUp runs, so stand_in() must already be usable at
  // construction.
  testing::FakeUploadPage page_{stand_in().ca_file()};
  std::vector<std::string> deleted_;
  std::vector<UploadResult> results_;
  // Declared last and therefore destroyed first: its tasks write to results_ and use page_, which
  // must outlive them.
  veltra::TaskScope scope_;
};

TEST_F(Preparation, AStagedFileIsPreparedInThePageUploadedAndThenDeleted) {
  page_.play_preparations = true;
  const std::string bytes = pattern_bytes(700);
  page_.staged_files["f1"] = {bytes, "application/pdf"};
  auto uploaded = run(prepare_upload_bytes("f1", true, std::nullopt));
  ASSERT_TRUE(uploaded) << uploaded.error().message;
  // The hash is that of the staged bytes themselves: the PDF arrives unchanged although
  // compression was asked for.
  EXPECT_EQ(uploaded->content_hash, testing::sha256_hex(bytes));

  const auto preparations = page_.preparations();
  ASSERT_EQ(preparations.size(), 1u);
  const std::string& source = preparations[0].script->source();
  EXPECT_TRUE(source.starts_with(staging_db_script())) << "the staging prelude comes first";
  EXPECT_NE(source.find(std::string("const __appMediaToken = \"") + kToken + "\";"), std::string::npos);
  // Exactly one message went to the script, carrying both the id and the compress flag.
  EXPECT_EQ(preparations[0].script->received(), (std::vector<json>{{{"id", "f1"}, {"compress", true}}}));
  EXPECT_EQ(deleted_, std::vector<std::string>{R"(deleteAttachRaw("f1");)"});

  // The page holds no file under this id, so the preparation itself fails. The single deletion
  // counted below is still the one for "f1".
  auto missing = run(prepare_upload_bytes("gone", false, std::nullopt));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "blob_missing");
  EXPECT_EQ(deleted_.size(), 1u) << "a failed upload keeps its staged file";
}

TEST_F(Preparation, AnswersThatCarryNoDescriptionFailBeforeAnyRequest) {
  struct Case {
    std::string answer;
    std::string text;
  } cases[] = {
      {"", "cancelled"},
      {"ERR:blob_missing", "blob_missing"},
      {"ERR:unsupported_kind_", "unsupported_kind_"},
      {"{", "response_parse_failed: "},
      {R"({"content_hash":"x","mime":"a","byte_size":1,"kind":"file"})",
       "response_parse_failed: content_hash"},
  };
  for (const Case& c : cases) {
    // A resume token is passed in on purpose: the check below then shows that these failures do
    // not hand it back.
    auto failed = run(upload_prepared_media(c.answer, std::string(64, 'f'), "slot"));
    ASSERT_FALSE(failed) << c.answer;
    // Only the beginning is compared, because the reader's own explanation follows the
    // "response_parse_failed: " prefix.
    EXPECT_TRUE(failed.error().message.starts_with(c.text)) << c.answer << ": " << failed.error().message;
    EXPECT_FALSE(failed.error().multipart_session_token) << c.answer;
  }
  EXPECT_TRUE(stand_in().requests("media").empty());
}

TEST_F(Preparation, ProgressKeepsTheWaitAliveAndALatePreparationIsTakenNotStartedAgain) {
  veltra::testing::VirtualClock clock;
  start("video");
  ASSERT_EQ(page_.preparations().size(), 1u);
  auto first = page_.preparations()[0].script;

  clock.advance(119'000);
  first->page_send("progress");
  // The waiting task must take in the progress message before the clock moves on, or the restarted
  // wait would not count from 119 s.
  veltra::testing::run_until_idle();
  // Now at 238 s, but only 119 s after the progress message. One more second completes the 120 s
  // of silence.
  clock.advance(119'000);
  EXPECT_TRUE(results_.empty()) << "each progress restarts the 120 s";
  clock.advance(1'000);
  ASSERT_EQ(results_.size(), 1u);
  ASSERT_FALSE(results_[0]);
  EXPECT_EQ(results_[0].error().message, "upload_eval_timeout");

  // The next pass finds the re-encode still running and waits for it.
  start("video");
  EXPECT_EQ(page_.preparations().size(), 1u) << "no second re-encode";
  // Sent through the first script, whose own caller has already timed out. The second request
  // receives it as its result.
  first->page_send("ERR:video_compress_failed");
  veltra::testing::run_until_idle();
  ASSERT_EQ(results_.size(), 2u);
  EXPECT_EQ(results_[1].error().message, "video_compress_failed");

  // Answered: the next request prepares afresh.
  start("video");
  EXPECT_EQ(page_.preparations().size(), 2u);
  page_.preparations()[1].script->page_send("ERR:blob_missing");
  veltra::testing::run_until_idle();
  EXPECT_EQ(results_.size(), 3u);
}

TEST_F(Preparation, UploadsAtOnceEachSendTheirOwnBytes) {
  // A's caller gives up on its preparation; B (another file: a ticket's, a
  // second pick) prepares and parks; then A's page finishes. Each slot is
  // its own: B sends B's bytes, and A's next attempt takes its answer and
  // sends A's.
  veltra::testing::VirtualClock clock;
  start("a");
  auto a = page_.preparations().at(0);
  clock.advance(120'000);
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0].error().message, "upload_eval_timeout");

  const std::string a_bytes = pattern_bytes(300);
  const std::string b_bytes = pattern_bytes(400);
  start("b");
  auto b = page_.preparations().at(1);
  ASSERT_NE(slot_of(a), slot_of(b)) << "each preparation has a slot token of its own";
  // The bytes are parked before the answer is sent, because the answer is what lets the upload
  // begin and look for them in the slot.
  page_.park(slot_of(b), b_bytes);
  const PreparedUpload b_prepared = testing::prepared_for(b_bytes);
  b.script->page_send(testing::description_of(b_prepared));
  page_.park(slot_of(a), a_bytes);
  const PreparedUpload a_prepared = testing::prepared_for(a_bytes);
  a.script->page_send(testing::description_of(a_prepared));
  // The two results are A's timeout and B's upload. A's answer adds none, since no caller is
  // waiting for it at this point.
  ASSERT_TRUE(veltra::testing::run_until([&] { return results_.size() == 2; }, std::chrono::seconds(20)));
  ASSERT_TRUE(results_[1]) << results_[1].error().message;
  EXPECT_EQ(results_[1]->content_hash, b_prepared.content_hash);

  // A's answer came in while nobody waited. This request picks it up, so the number of
  // preparations below stays at two.
  start("a");
  ASSERT_TRUE(veltra::testing::run_until([&] { return results_.size() == 3; }, std::chrono::seconds(20)));
  ASSERT_TRUE(results_[2]) << results_[2].error().message;
  EXPECT_EQ(results_[2]->content_hash, a_prepared.content_hash);
  EXPECT_EQ(page_.preparations().size(), 2u);
  // One put for each file: neither upload was sent twice, and both slots are empty afterwards.
  EXPECT_EQ(stand_in().get_state("media/uploads")["relay_puts"], 2);
  EXPECT_TRUE(page_.slots.empty());
}

}  // namespace
}  // namespace tavik::media_upload
