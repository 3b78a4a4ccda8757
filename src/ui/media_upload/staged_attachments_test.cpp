/*
 * Checks staging at three levels: reading the page's list, mapping an answer to files or a failure
 * text, and the whole trip through a fake page. The first two work on plain values from tables.
 * The last one installs a fake document whose handler plays the page, then looks at the script's
 * source and at the values it received as well as at the result.
 */
#include "src/ui/media_upload/staged_attachments.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/media_upload/staging_db.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::media_upload {
namespace {

using nlohmann::json;
using veltra::testing::FakeScript;
using veltra::testing::run_task;

// Both ids have the accepted form, 32 lower-case hex digits, so a refusal in a case that uses them
// has another cause.
const std::string kId1 = "0123456789abcdef0123456789abcdef";
const std::string kId2 = "fedcba9876543210fedcba9876543210";

// A description with the id `id` and the other members given.
std::string record(const std::string& id, const std::string& members) {
  // `members` is raw JSON text, so a case can leave a member out, give it a wrong type or name it
  // twice, which a built JSON object could not hold.
  return "{\"id\":\"" + id + "\"," + members + "}";
}
// A list of one description with kId1.
std::string entry(const std::string& members) { return "[" + record(kId1, members) + "]"; }

TEST(PendingAttachmentReader, ReadsTheListOrNamesWhatIsWrong) {
  const PendingAttachment photo{kId1, "image/png", "cat.png", 4, "blob:veltra://index.html/1"};
  // The same file without a name and preview: what the accepted cases with missing, null or
  // unusable optional members must read as.
  PendingAttachment bare = photo;
  bare.file_name = "";
  bare.preview_url.reset();

  // The refused sizes include 9007199254740992, which is 2^53 and so one more than the largest
  // whole number up to which a page's script counts exactly.
  struct Case {
    std::string what;
    std::string text;
    std::vector<PendingAttachment> read;  // when accepted
    std::string refusal;                  // a part of the reason, when refused
    // Follows from `refusal`, so most cases leave it out. The "no JSON" case sets it by hand,
    // because it expects a refusal without fixing the parser's wording.
    bool refused = !refusal.empty();
  } cases[] = {
      {"all five",
       entry(R"("mime":"image/png","file_name":"cat.png","byte_size":4,)"
             R"("preview_url":"blob:veltra://index.html/1")"),
       {photo},
       ""},
      {"no name, a null preview",
       entry(R"("mime":"image/png","byte_size":4,"preview_url":null)"),
       {bare},
       ""},
      {"no preview, an extra key",
       entry(R"("mime":"image/png","file_name":"","byte_size":4,"kind":"x")"),
       {bare},
       ""},
      {"a preview that is no object URL",
       entry(R"("mime":"image/png","byte_size":4,"preview_url":"https://x.test/")"),
       {bare},
       ""},
      {"an empty list", "[]", {}, ""},
      {"not a list", record(kId1, R"("mime":"a","byte_size":1)"), {}, "not a list"},
      {"no JSON", "[{", {}, "", true},
      {"an entry that is no object", "[1]", {}, "entry 0: an entry is not an object"},
      {"id missing", R"([{"mime":"a","byte_size":1}])", {}, "id is missing"},
      {"id a UUID", R"([{"id":"01234567-89ab-cdef-0123-456789abcdef","mime":"a","byte_size":1}])", {}, "hex"},
      {"id in capitals",
       R"([{"id":"0123456789ABCDEF0123456789ABCDEF","mime":"a","byte_size":1}])",
       {},
       "hex"},
      {"mime missing", entry(R"("byte_size":1)"), {}, "mime is missing"},
      {"byte_size missing", entry(R"("mime":"a")"), {}, "byte_size is missing"},
      {"byte_size negative", entry(R"("mime":"a","byte_size":-1)"), {}, "byte_size"},
      {"byte_size a fraction", entry(R"("mime":"a","byte_size":1.5)"), {}, "byte_size"},
      {"byte_size beyond 2^53 - 1", entry(R"("mime":"a","byte_size":9007199254740992)"), {}, "byte_size"},
      {"file_name a number", entry(R"("mime":"a","byte_size":1,"file_name":7)"), {}, "file_name"},
      {"preview_url a number", entry(R"("mime":"a","byte_size":1,"preview_url":7)"), {}, "preview_url"},
      {"a member twice", entry(R"("mime":"a","mime":"b","byte_size":1)"), {}, "mime"},
  };
  for (const Case& c : cases) {
    auto read = read_pending_attachments(c.text);
    if (!c.refused) {
      ASSERT_TRUE(read) << c.what << ": " << read.error();
      EXPECT_EQ(*read, c.read) << c.what;
    } else {
      ASSERT_FALSE(read) << c.what;
      // An empty `refusal` is found in any text, so the "no JSON" case passes here with whatever
      // reason it gets.
      EXPECT_NE(read.error().find(c.refusal), std::string::npos) << c.what << ": " << read.error();
    }
  }
  // The first entry is good and the second has the id "x", so the reason must name entry 1,
  // counted from zero.
  const auto second = read_pending_attachments("[" + record(kId1, R"("mime":"a","byte_size":1)") + "," +
                                               record("x", R"("mime":"a","byte_size":1)") + "]");
  ASSERT_FALSE(second);
  EXPECT_TRUE(second.error().starts_with("entry 1: ")) << second.error();
}

TEST(StagingAnswer, MapsThePagesAnswerToFilesOrAFailureText) {
  const std::string list = entry(R"("mime":"image/png","byte_size":4)");
  // json(list) is a JSON string that holds the list's text, while json::parse(list) is the list
  // itself. The first is what the page is expected to send; the second must fail, although its
  // content is the same.
  struct Case {
    std::string what;
    veltra::EvalResult<json> answer;
    StagedFiles expected;
  } cases[] = {
      {"a broken channel", std::unexpected(veltra::EvalError{"Receive channel closed"}),
       std::unexpected("eval_channel_closed: Receive channel closed")},
      {"nothing picked", json(""), std::unexpected("cancelled")},
      {"the page's failure", json("ERR:QuotaExceededError"), std::unexpected("QuotaExceededError")},
      {"a list", json(list), std::vector<PendingAttachment>{{kId1, "image/png", "", 4, std::nullopt}}},
      {"a value, not a text", json::parse(list),
       std::unexpected("response_parse_failed: the answer is not a text")},
      {"not a list", json("{}"), std::unexpected("response_parse_failed: the answer is not a list")},
  };
  for (const Case& c : cases) EXPECT_EQ(staged_files_from_answer(c.answer), c.expected) << c.what;
  // Kept out of the table because the part after the prefix is the parser's own wording.
  const auto broken = staged_files_from_answer(json("[{"));
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().starts_with("response_parse_failed: ")) << broken.error();
}

class Staging : public ::testing::Test {
 protected:
  // installed_ takes page_ by name, so page_ has to stay declared before it: members are built in
  // the order of their declaration.
  Staging() : installed_(page_) {}

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_;
};

TEST_F(Staging, EachEntryPointSendsItsArgumentAndReadsOneAnswer) {
  const std::string two = "[" + record(kId1, R"("mime":"image/png","byte_size":4)") + "," +
                          record(kId2, R"("mime":"video/mp4","file_name":"b.mp4","byte_size":9)") + "]";
  // Captures the text by value, as the handler is kept and runs later, when a script is evaluated.
  // It answers both calls below alike.
  page_.on_evaluate([two](FakeScript& script) { script.page_send(two); });

  const StagedFiles files = run_task(stage_picked_files("image/*,video/*"));
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 2u);
  EXPECT_EQ((*files)[0].id, kId1);
  EXPECT_EQ((*files)[1].file_name, "b.mp4");
  // Looked at before the next task runs, since page_.last() names another script from then on.
  const FakeScript& picked = *page_.last();
  EXPECT_TRUE(picked.source().starts_with(staging_db_script())) << "the staging prelude comes first";
  EXPECT_NE(picked.source().find("function stagePickedFiles("), std::string::npos);
  EXPECT_TRUE(picked.source().ends_with("return await stagePickedFiles(veltra, accept);"));
  // Comparing the whole list also shows that exactly one value was sent.
  EXPECT_EQ(picked.received(), std::vector<json>{json("image/*,video/*")});

  // The quote and the closing tag would end a string or a script block if the id were pasted into
  // the source; the checks below expect it back unchanged.
  const StagedFiles image = run_task(stage_picked_image("new-group-photo-picker-input\"</script>"));
  ASSERT_TRUE(image) << image.error();
  EXPECT_TRUE(page_.last()->source().ends_with("return await stagePickedImage(veltra, inputId);"));
  EXPECT_EQ(page_.last()->received(), std::vector<json>{json("new-group-photo-picker-input\"</script>")})
      << "the argument travels as a JSON value, never in the script's text";
}

TEST_F(Staging, APageThatNeverAnswersOrAnswersNothingFails) {
  // An empty text is the page's way of saying that nothing was picked.
  page_.on_evaluate([](FakeScript& script) { script.page_send(""); });
  EXPECT_EQ(run_task(stage_picked_image("missing")), StagedFiles(std::unexpected("cancelled")));

  // The script throws and its channel goes away without an answer. That must end the task with a
  // failure instead of leaving it waiting.
  page_.on_evaluate([](FakeScript& script) {
    script.page_throw("idb_blocked");
    script.page_drop();
  });
  const StagedFiles failed = run_task(stage_picked_files(""));
  ASSERT_FALSE(failed);
  // Just the prefix is checked, as the rest is the channel's own message.
  EXPECT_TRUE(failed.error().starts_with("eval_channel_closed: ")) << failed.error();
}

}  // namespace
}  // namespace tavik::media_upload
