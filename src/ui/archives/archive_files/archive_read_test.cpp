/*
 * Drives the road from a user's chosen file to a PickResult in three ways. Hand-made script
 * answers go straight into picked_file_from_answer, a fake document plays the page for
 * pick_archive_file, and real files in a temporary folder feed read_archive_file. Refusals are
 * compared as whole sentences, so a change of wording in the code under test has to be made here
 * too.
 */
#include "src/ui/archives/archive_files/archive_read.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "config/app_config.h"
#include "src/models/base64.h"
#include "src/ui/archives/archive_files/testing/zip_builder.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::archive_files {
namespace {

using archives::ArchiveSource;
using nlohmann::json;

// The too-large texts name the configured host, so the expected sentences are put together from
// the same configuration instead of a fixed name.
std::string host() { return config::app_config().web_front.host; }

TEST(PickedFileFromAnswer, ReadsThePickersAnswers) {
  const std::string zip = testing::build_zip({{"_chat.txt", "hi"}});
  // The spaces before and the newline after the Base64 are there to be trimmed; the strict decoder
  // that follows has to give back exactly the bytes of `zip`.
  const std::string zip_answer =
      json{{"name", "a.zip"}, {"zip_b64", "  " + models::encode_base64_standard(zip) + "\n"}}.dump();
  EXPECT_EQ(*picked_file_from_answer(ArchiveSource::WhatsApp, json(zip_answer)),
            std::optional<PickedFile>(PickedFile{"a.zip", true, zip}));
  EXPECT_EQ(*picked_file_from_answer(ArchiveSource::WeChat, json(R"({"name":"b.txt","text":"x"})")),
            std::optional<PickedFile>(PickedFile{"b.txt", false, "x"}));
  EXPECT_EQ(*picked_file_from_answer(ArchiveSource::WeChat, json(R"({"name":"c.txt"})")),
            std::optional<PickedFile>(PickedFile{"c.txt", false, ""}))
      << "a missing text reads as empty";
  // None of these is an error: a value that isn't a JSON string counts as nothing chosen, even an
  // object. That differs from the string `["a"]` in the next test, which is a text, gets parsed,
  // and fails because it isn't an object with a name.
  for (const json& nothing : {json(""), json(nullptr), json(5), json::object()}) {
    EXPECT_EQ(picked_file_from_answer(ArchiveSource::WhatsApp, nothing).value(), std::optional<PickedFile>())
        << nothing.dump();
  }
}

TEST(PickedFileFromAnswer, EachFailureIsItsText) {
  const std::string whatsapp_zip =
      "That .zip is over 64 MB \u2014 almost certainly a \"with media\" export, and only the text transcript "
      "is "
      "imported anyway. Export the chat again and choose \"Without Media\", or import this file from a "
      "computer "
      "at " +
      host() + ".";
  // A .zip of a source that exports none says which file to pick, whatever its size.
  const std::string telegram_zip =
      "Telegram exports use `result.json`, not a .zip. Open the export folder and upload the .json file "
      "directly.";
  const std::string wechat_zip =
      "WeChat extracts are plain .txt files produced by a third-party tool such as MemoTrace / "
      "wechat-dump-rs / iMazing. Open the extractor's output folder and upload the .txt file directly.";
  const std::string text_large =
      "That file is over 128 MB \u2014 too large to import on this device. Try importing from a computer "
      "at " +
      host() + ".";
  // The rows go from known "ERR:" codes, to other "ERR:" answers, whose remainder is quoted in
  // brackets even when empty, to malformed JSON. The last two Base64 rows fail in different ways:
  // "abc" is three characters where four make a group, and "a=bc" has its padding in the middle.
  // The closed channel's own message doesn't reach the user.
  const struct {
    ArchiveSource source;
    veltra::EvalResult<json> answer;
    std::string error;
  } cases[] = {
      {ArchiveSource::WhatsApp, json("ERR:zip_too_large"), whatsapp_zip},
      {ArchiveSource::Telegram, json("ERR:zip_too_large"), telegram_zip},
      {ArchiveSource::WeChat, json("ERR:zip_too_large"), wechat_zip},
      {ArchiveSource::WeChat, json("ERR:text_too_large"), text_large},
      {ArchiveSource::WhatsApp, json("ERR:NotReadableError: gone"),
       "Couldn't read the file. (NotReadableError: gone)"},
      {ArchiveSource::WhatsApp, json("ERR:"), "Couldn't read the file. ()"},
      {ArchiveSource::WhatsApp, json("{not json"), "Couldn't read the file."},
      {ArchiveSource::WhatsApp, json(R"(["a"])"), "Couldn't read the file."},
      {ArchiveSource::WhatsApp, json(R"({"text":"no name"})"), "Couldn't read the file."},
      {ArchiveSource::WhatsApp, json(R"({"name":"a","text":5})"), "Couldn't read the file."},
      {ArchiveSource::WhatsApp, json(R"({"name":"a.zip","zip_b64":"abc"})"), "Couldn't read the .zip file."},
      {ArchiveSource::WhatsApp, json(R"({"name":"a.zip","zip_b64":"a=bc"})"), "Couldn't read the .zip file."},
      {ArchiveSource::WhatsApp, std::unexpected(veltra::EvalError{"channel closed"}),
       "Couldn't read the file."},
  };
  for (const auto& c : cases) {
    // All rows share one test body, so the trace is what tells which answer a failure belongs to.
    SCOPED_TRACE(c.answer ? c.answer->dump() : c.answer.error().message);
    auto out = picked_file_from_answer(c.source, c.answer);
    // Reading error() of a result that holds a value is undefined, so the test stops here instead
    // of going on to the comparison.
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), c.error);
  }
}

// Two values are sent and the first decides: the task must finish with n.txt and not try to parse
// "ignored".
TEST(PickArchiveFile, EvaluatesThePickerScriptAndReadsItsFirstValue) {
  veltra::testing::FakeDocument page;
  // pick_archive_file takes no document as an argument, so the page has to be installed, and its
  // handler set, before the task runs.
  veltra::DocumentInstallation installed(page);
  page.on_evaluate([](veltra::testing::FakeScript& script) {
    script.page_send(R"({"name":"n.txt","text":"t"})");
    script.page_send("ignored");
  });
  auto out = veltra::testing::run_task(pick_archive_file(ArchiveSource::WeChat));
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, std::optional<PickedFile>(PickedFile{"n.txt", false, "t"}));
  ASSERT_EQ(page.scripts().size(), 1u);
  // The evaluated source must hold both the function's definition and the call that starts it;
  // with the definition alone the script would never answer.
  EXPECT_NE(page.last()->source().find("function pickArchiveFile"), std::string::npos);
  EXPECT_NE(page.last()->source().find("await pickArchiveFile(veltra, document);"), std::string::npos);
}

class ReadArchiveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/archive-read-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  // Makes a file of `size` bytes without writing them: truncate extends the empty file, and the
  // gap reads as zeros. That keeps the 128 MiB cases cheap to set up. The check is an EXPECT
  // because gtest's ASSERT macros can't be used in a function that returns a value.
  veltra::HostFileRecord sparse(const std::string& name, off_t size) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream creates the file and closes it at the end of the statement, before
    // truncate opens it by path.
    std::ofstream(path, std::ios::binary).flush();
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return {path, ""};
  }
  veltra::HostFileRecord write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary, so the bytes are flushed and the file closed before the record is
    // returned to a reader.
    std::ofstream(path, std::ios::binary) << bytes;
    return {path, ""};
  }
  std::string dir_;
};

TEST_F(ReadArchiveFile, SizesAreCheckedAtTheirBoundariesBeforeReading) {
  const struct {
    const char* name;
    off_t size;
    ArchiveSource source;
    std::optional<std::string> error;
  } cases[] = {
      {"a.zip", 67'108'864, ArchiveSource::WhatsApp, std::nullopt},
      {"b.ZIP", 67'108'865, ArchiveSource::WhatsApp, zip_too_large_text(ArchiveSource::WhatsApp)},
      // A Telegram .zip is no export, however large: the text says which file to pick.
      {"c.zip", 67'108'865, ArchiveSource::Telegram,
       "Telegram exports use `result.json`, not a .zip. Open the export folder and upload the .json file "
       "directly."},
      {"d.txt", 134'217'728, ArchiveSource::WeChat, std::nullopt},
      {"e.json", 134'217'729, ArchiveSource::Telegram, text_too_large_text()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = veltra::testing::run_task(read_archive_file(c.source, sparse(c.name, c.size)),
                                         std::chrono::seconds(60));
    // An empty `error` means the file must be read, so the one field picks the branch as well as
    // the text.
    if (c.error) {
      ASSERT_FALSE(out.has_value());
      EXPECT_EQ(out.error(), *c.error);
    } else {
      ASSERT_TRUE(out.has_value()) << out.error();
      ASSERT_TRUE(out->has_value());
      // The size survives for the text file too, because a zero byte is valid one-byte UTF-8 and
      // the repair has nothing to replace.
      EXPECT_EQ((*out)->content.size(), static_cast<std::size_t>(c.size));
    }
  }
}

TEST_F(ReadArchiveFile, TextIsRepairedToUtf8AndAZipKeepsItsBytes) {
  // As the page's decoder reads it: the mark dropped, the cut character one
  // U+FFFD.
  auto text = veltra::testing::run_task(read_archive_file(ArchiveSource::WeChat, write("t.txt",
                                                                                       "\xEF\xBB\xBF"
                                                                                       "a\xE2\x82"
                                                                                       "b")));
  ASSERT_TRUE(text.has_value() && text->has_value());
  // Seven bytes go in and five come out: the three of the mark are dropped, and E2 82, the start
  // of a three-byte character cut off by "b", becomes the three bytes EF BF BD. The literals are
  // split because "a" and "b" are hex digits and would otherwise be taken into the \x escape
  // before them.
  EXPECT_EQ(**text, (PickedFile{"t.txt", false,
                                "a\xEF\xBF\xBD"
                                "b"}));
  auto zip =
      veltra::testing::run_task(read_archive_file(ArchiveSource::WhatsApp, write("z.Zip", "\xFF\x01")));
  ASSERT_TRUE(zip.has_value() && zip->has_value());
  // 0xFF can't occur in UTF-8, so a .zip sent through the text repair by mistake would come back
  // changed here.
  EXPECT_EQ(**zip, (PickedFile{"z.Zip", true, "\xFF\x01"}));
  // Neither file exists. The name's ending alone settles which of the two error texts is given.
  for (const char* name : {"gone.zip", "gone.txt"}) {
    auto out = veltra::testing::run_task(read_archive_file(ArchiveSource::WhatsApp, {dir_ + "/" + name, ""}));
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), std::string_view(name).ends_with(".zip") ? "Couldn't read the .zip file."
                                                                    : "Couldn't read the file.");
  }
}

}  // namespace
}  // namespace tavik::archive_files
