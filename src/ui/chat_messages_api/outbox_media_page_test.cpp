/*
 * Checks the page's media backend from both ends: how the answer to a read is decoded, and which
 * script each operation runs. The decoder is tested on its own with a table of answers. The
 * fixture then installs a fake document that records the scripts and plays the page's replies, so
 * the backend's calls can be compared as text. Because operations are run to their end with
 * run_task, a test sets the reply first, runs the operation, and then looks at the last script.
 */
#include "src/ui/chat_messages_api/outbox_media_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/ui/media_upload/staging_db.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using veltra::testing::FakeScript;
using veltra::testing::run_task;

// The text of a full record, not a parsed value: the decoder expects a JSON string whose content
// is itself JSON.
const std::string kRecord =
    R"({"mime":"image/png","name":"cat.png","size":4,"data_url":"data:image/png;base64,iVBORw==",)"
    R"("multipart_session_token":"sess-1"})";

// Compares member by member; a member added to StagedMedia must be added here too, or a difference
// in it goes unnoticed.
bool same_media(const StagedMedia& a, const StagedMedia& b) {
  return a.mime == b.mime && a.name == b.name && a.size == b.size && a.data_url == b.data_url &&
         a.multipart_session_token == b.multipart_session_token && a.staged_attachment == b.staged_attachment;
}

// Each accepted answer is compared with a whole record, and each refused one with a part of its
// reason.
TEST(StagedMediaAnswer, ARecordNullOrARefusalThatNamesTheField) {
  // Filled by position in the order of the struct's members; staged_attachment is left at its
  // default, false.
  const StagedMedia cat{"image/png", "cat.png", 4, "data:image/png;base64,iVBORw==", "sess-1"};
  StagedMedia no_token = cat;
  no_token.multipart_session_token.reset();
  StagedMedia staged_file{"application/pdf", "a.pdf", 9, "", std::nullopt};
  staged_file.staged_attachment = true;

  // An empty refusal marks a case as accepted, so a refused case has to name some text. An
  // accepted case with no record means the answer "null".
  struct Case {
    std::string what;
    json answer;
    std::optional<StagedMedia> record;  // when accepted
    std::string refusal;                // a part of the reason, when refused
  } cases[] = {
      {"a record", kRecord, cat, ""},
      {"none", "null", std::nullopt, ""},
      {"a null token",
       R"({"mime":"image/png","name":"cat.png","size":4,"data_url":"data:image/png;base64,iVBORw==",)"
       R"("multipart_session_token":null})",
       no_token, ""},
      {"no token",
       R"({"mime":"image/png","name":"cat.png","size":4,"data_url":"data:image/png;base64,iVBORw=="})",
       no_token, ""},
      {"an empty token",
       R"({"mime":"image/png","name":"cat.png","size":4,"data_url":"data:image/png;base64,iVBORw==",)"
       R"("multipart_session_token":""})",
       no_token, ""},
      {"a value, not the text", json::parse(kRecord), std::nullopt, "not a text"},
      {"no JSON", "{mime", std::nullopt, "no JSON"},
      {"a member twice", R"({"mime":"a","mime":"b","name":"","size":1,"data_url":"data:,x"})", std::nullopt,
       "mime"},
      {"a list", "[]", std::nullopt, "not an object"},
      {"mime missing", R"({"name":"","size":1,"data_url":"data:,x"})", std::nullopt, "mime is missing"},
      {"name a number", R"({"mime":"a","name":7,"size":1,"data_url":"data:,x"})", std::nullopt,
       "name is not a text"},
      {"size negative", R"({"mime":"a","name":"","size":-1,"data_url":"data:,x"})", std::nullopt, "size"},
      {"size a fraction", R"({"mime":"a","name":"","size":1.5,"data_url":"data:,x"})", std::nullopt, "size"},
      {"size a text", R"({"mime":"a","name":"","size":"1","data_url":"data:,x"})", std::nullopt, "size"},
      {"size beyond any file", R"({"mime":"a","name":"","size":18446744073709551615,"data_url":"data:,x"})",
       std::nullopt, "size"},
      {"a page address for bytes", R"({"mime":"a","name":"","size":1,"data_url":"https://x.test/a"})",
       std::nullopt, "data_url"},
      {"a token that is no text",
       R"({"mime":"a","name":"","size":1,"data_url":"data:,x","multipart_session_token":1})", std::nullopt,
       "multipart_session_token"},
      {"an unknown member", R"({"mime":"a","name":"","size":1,"data_url":"data:,x","blob":{}})", std::nullopt,
       "unknown member \"blob\""},
      {"a file of the staging store",
       R"({"staged_attachment":true,"mime":"application/pdf","name":"a.pdf","size":9})", staged_file, ""},
      {"a staged file that also brings bytes",
       R"({"staged_attachment":true,"mime":"a","name":"","size":1,"data_url":"data:,x"})", std::nullopt,
       "data_url"},
      {"a staged flag that is no flag", R"({"staged_attachment":1,"mime":"a","name":"","size":1})",
       std::nullopt, "staged_attachment"},
  };
  // The ASSERT checks end the whole test at the first bad case, while the EXPECT checks go on to
  // the next; c.what tells which case failed.
  for (const Case& c : cases) {
    auto decoded = decode_staged_media_answer(c.answer);
    if (c.refusal.empty()) {
      ASSERT_TRUE(decoded) << c.what << ": " << decoded.error();
      // Must hold before the double dereference below: the first star opens the expected, the
      // second the optional record.
      ASSERT_EQ(decoded->has_value(), c.record.has_value()) << c.what;
      if (c.record) EXPECT_TRUE(same_media(**decoded, *c.record)) << c.what;
    } else {
      ASSERT_FALSE(decoded) << c.what;
      // Only a part of the reason is looked for, so its wording may change as long as the field's
      // name stays in it.
      EXPECT_NE(decoded.error().find(c.refusal), std::string::npos) << c.what << ": " << decoded.error();
    }
  }
}

// The backend against a page that plays the scripts' part.
class PageOutboxMedia : public ::testing::Test {
 protected:
  PageOutboxMedia() : installed_(page_) {}

  // The call the script ends with, after the prelude and the database's
  // functions.
  static std::string call_of(const FakeScript& script) {
    const std::string& source = script.source();
    EXPECT_TRUE(source.starts_with(media_upload::staging_db_script())) << "the staging prelude comes first";
    // Searched from the end, because the functions before the call may contain the same words. The
    // added 1 skips the newline, so the result starts at "return".
    const auto at = source.rfind("\nreturn await ");
    if (at == std::string::npos) return "";
    return source.substr(at + 1);
  }

  // The reply is captured by value because the handler runs later, when a script is evaluated. It
  // also serves the scripts after that one, until a test sets another.
  void answer(json value) {
    page_.on_evaluate([value](FakeScript& script) { script.page_return(value); });
  }

  // Must be declared before installed_, which is built from it; members are destroyed in reverse
  // order, so the installation goes first.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_;
  const OutboxMediaBackend backend_ = page_outbox_media_backend();
};

TEST_F(PageOutboxMedia, ReadsTheStagedRecordOfAQuotedNonce) {
  answer(kRecord);
  auto staged = run_task(backend_.read_staged(R"(n"1</script>)"));
  ASSERT_TRUE(staged);
  EXPECT_EQ(staged->data_url, "data:image/png;base64,iVBORw==");
  EXPECT_EQ(staged->multipart_session_token, "sess-1");
  EXPECT_EQ(call_of(*page_.last()), R"(return await readStagedMedia("n\"1\u003c/script>");)");
  // Shows that the database's functions are in the script as well, not only the prelude that
  // call_of checks.
  EXPECT_NE(page_.last()->source().find("function outboxMediaDb()"), std::string::npos);
}

TEST_F(PageOutboxMedia, AnythingButARecordReadsAsNone) {
  // The four replies stop at different points: "null" is a proper answer for no record, {"mime":1}
  // fails on the member's type, a JSON null is not a text, and ERR is not JSON.
  for (json reply : {json("null"), json("{\"mime\":1}"), json(nullptr), json("ERR")}) {
    answer(reply);
    EXPECT_FALSE(run_task(backend_.read_staged("n1"))) << reply.dump();
  }
  // Here the script itself fails, so the read ends before there is an answer to decode.
  page_.on_evaluate([](FakeScript& script) {
    script.page_throw("idb_open_timeout");
    script.page_drop();
  });
  EXPECT_FALSE(run_task(backend_.read_staged("n1")));
}

// The boolean true is among the bad replies because success is the text "ok", not a value that
// merely looks positive.
TEST_F(PageOutboxMedia, TheResumeTokenIsStoredOnlyWhenThePageSaysOk) {
  answer("ok");
  EXPECT_TRUE(run_task(backend_.store_resume_token("n1", "tok\"en")));
  EXPECT_EQ(call_of(*page_.last()), R"(return await storeOutboxResumeToken("n1", "tok\"en");)");
  for (json reply : {json("ERR"), json(true), json(nullptr)}) {
    answer(reply);
    EXPECT_FALSE(run_task(backend_.store_resume_token("n1", "t"))) << reply.dump();
  }
}

TEST_F(PageOutboxMedia, DeletesGoToTheirOwnStore) {
  answer("ok");
  run_task(backend_.delete_outbox_media("n1"));
  EXPECT_EQ(call_of(*page_.last()), R"(return await deleteOutboxMedia("n1");)");
  run_task(backend_.delete_attach_raw("a1"));
  EXPECT_EQ(call_of(*page_.last()), R"(return await deleteAttachRaw("a1");)");
  // The delete has no result to check; the test is that it finishes and adds one script to the two
  // before it, which makes three.
  answer("ERR");  // a failed delete is silent
  run_task(backend_.delete_outbox_media("n1"));
  EXPECT_EQ(page_.scripts().size(), 3u);
}

TEST_F(PageOutboxMedia, AValueThatCannotBeQuotedRunsNoScript) {
  // The byte 0xff occurs in no valid UTF-8 text, so the value cannot be quoted.
  const std::string broken = "n\xff";
  EXPECT_FALSE(run_task(backend_.read_staged(broken)));
  run_task(backend_.delete_outbox_media(broken));
  run_task(backend_.delete_attach_raw(broken));
  // The nonce is good here and only the token is broken, which shows that the second value is
  // checked too.
  EXPECT_FALSE(run_task(backend_.store_resume_token("n1", broken)));
  EXPECT_TRUE(page_.scripts().empty());
}

}  // namespace
}  // namespace tavik::api
