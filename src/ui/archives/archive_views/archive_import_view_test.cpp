/*
 * Drives the import view through a test DOM: picks files, fires the events a user's actions would,
 * and checks the shown text, the callbacks and what the archive store holds afterwards. The
 * fixture writes real files to a temporary folder and counts callback runs, and its static helpers
 * look controls up by id or data attribute. Reads and imports finish asynchronously, so a test
 * picks a file, waits for the details or the error to appear, and only then acts or checks. An
 * imported chat may sit on the device or in the cloud index, so the storage checks of a successful
 * import accept both places.
 */
#include "src/ui/archives/archive_views/archive_import_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <fmt/format.h>
#include <fstream>
#include <string>
#include <vector>

#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_import_guides.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::archive_views {
namespace {

using archives::ArchiveSource;
using veltra::testing::TestDom;

// Two senders with one message each. Bo writes first but Ann is listed first in the sender choice,
// so the file's order can't be mistaken for the offered order. Several tests pick this same text
// under different file names.
constexpr std::string_view kWhatsAppText =
    "[01/02/2024, 10:00:00] Bo: hi\n[01/02/2024, 10:01:00] Ann: hello\n";

// Each test gets its own counters, file folder and body folder. The counters add up over all views
// a test opens, so a test with several views compares against the running total.
class ArchiveImportViewTest : public api::StandInTest {
 protected:
  int backs = 0;
  int imported = 0;

  // The base set-up runs first and its tear-down last. mkdtemp replaces the X's in place, which is
  // why the template is a writable local array. If it fails, the assertion ends set-up with dir_
  // still empty, and the test body does not run.
  void SetUp() override {
    api::StandInTest::SetUp();
    char dir[] = "/tmp/archive-import-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    std::system(("rm -rf " + dir_).c_str());
    api::StandInTest::TearDown();
  }

  // The callbacks capture the fixture, so a view built from these props must not outlive the test.
  // Both counters can be read straight after the view calls back.
  ArchiveImportViewProps props(ArchiveSource source) {
    ArchiveImportViewProps p;
    p.source = source;
    p.on_back = [this] { ++backs; };
    p.on_imported = [this] { ++imported; };
    return p;
  }

  // Writes the bytes and returns a record that holds the path. The stream is a temporary, so it is
  // flushed and closed at the end of its statement, before the view can open the file. Reusing a
  // name within a test overwrites the earlier file.
  veltra::HostFileRecord file(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return {path, ""};
  }

  // The input's change event as the host's panel sends it; none: a change
  // without a host file (the picker script reads the input).
  static void choose(TestDom& dom, std::optional<veltra::HostFileRecord> chosen) {
    veltra::FormData data;
    // With no file the values stay empty, and that is what sends the view to its picker script
    // instead of to a host file.
    if (chosen) data.values.push_back({"", "", std::move(chosen)});
    dom.fire(*dom.find_by_id("archive-import-file"), "change", data);
  }

  // Settles before every check, so that the condition sees the DOM after finished work has been
  // rendered. Returns false if the condition never came true, hence the ASSERT_TRUE around most
  // calls.
  static bool settle_until(TestDom& dom, const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }

  // Probes step numbers from 1 up and stops at the first missing one, so a gap shortens the count:
  // steps 1, 2 and 4 give 2.
  static std::size_t count(TestDom& dom) {
    std::size_t n = 0;
    while (dom.find_by_attribute("data-archive-step", std::to_string(n + 1))) ++n;
    return n;
  }
  // The attribute holds the tab's enum value as a number, so reordering GuideTab changes which
  // control this clicks.
  static void tab(TestDom& dom, GuideTab t) {
    dom.click(*dom.find_by_attribute("data-archive-tab", std::to_string(static_cast<int>(t))));
    dom.settle();
  }
  static std::optional<std::string> open_link(TestDom& dom) {
    auto link = dom.find_by_id("archive-import-open-app");
    if (!link) return std::nullopt;
    return *dom.attribute(*link, "href") + " " + dom.text(*link);
  }
  // The presence of the attribute decides, whatever its value.
  static bool import_enabled(TestDom& dom) {
    return !dom.attribute(*dom.find_by_id("archive-import-submit"), "disabled").has_value();
  }

  std::string dir_;
  archives::testing::TemporaryBodyFolder bodies_;
};

// Each row opens a fresh view, so a tab chosen for one row can't carry over to the next.
TEST_F(ArchiveImportViewTest, GuidesPerSourceAndTab) {
  // A nullopt intro or link means the element must be absent, not merely unchecked. The intro is
  // compared only by its start, the link in full.
  const struct {
    ArchiveSource source;
    GuideTab tab;
    std::size_t steps;
    std::optional<std::string> intro_start;
    std::optional<std::string> link;
  } cases[] = {
      {ArchiveSource::Telegram, GuideTab::Web, 5, "Telegram Web (web.telegram.org) doesn't have JSON export",
       std::nullopt},
      {ArchiveSource::Telegram, GuideTab::Mac, 5, std::nullopt,
       "tg:// Open Telegram Desktop on this device \u2192"},
      {ArchiveSource::Telegram, GuideTab::IPhone, 5, "Telegram for iOS doesn't have JSON export",
       std::nullopt},
      {ArchiveSource::WhatsApp, GuideTab::Windows, 4, std::nullopt, std::nullopt},
      {ArchiveSource::WhatsApp, GuideTab::Android, 5, std::nullopt,
       "whatsapp:// Open WhatsApp on this device \u2192"},
      {ArchiveSource::WhatsApp, GuideTab::IPhone, 5, std::nullopt,
       "whatsapp:// Open WhatsApp on this device \u2192"},
      {ArchiveSource::WeChat, GuideTab::IPhone, 6, "Here's how to bring your WeChat iOS chats", std::nullopt},
      {ArchiveSource::WeChat, GuideTab::Windows, 6, "Here's how to bring your WeChat for Windows chats",
       std::nullopt},
      {ArchiveSource::WeChat, GuideTab::Linux, 6, "WeChat's official Linux client", std::nullopt},
      {ArchiveSource::WeChat, GuideTab::Web, 6, "WeChat's web client", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(archives::source_name(c.source)) + " " +
                 std::string(kGuideTabLabels[static_cast<int>(c.tab)]));
    TestDom dom(ArchiveImportView, props(c.source));
    // Checked before the switch below, since afterwards the row's own tab is the selected one.
    EXPECT_EQ(dom.attribute(*dom.find_by_attribute("data-archive-tab", "5"), "aria-selected"), "true")
        << "the desktop build opens on Web";
    tab(dom, c.tab);
    EXPECT_EQ(count(dom), c.steps);
    auto intro = dom.find_by_id("archive-import-intro");
    EXPECT_EQ(intro.has_value(), c.intro_start.has_value());
    // Guarded on both sides because the expectation above doesn't stop the test when they
    // disagree.
    if (intro && c.intro_start) EXPECT_TRUE(dom.text(*intro).starts_with(*c.intro_start)) << dom.text(*intro);
    EXPECT_EQ(open_link(dom), c.link);
  }
}

// The import keeps a copy in the account's cloud archive: the last step of
// every guide, which the user reads before importing, says so, and no step
// claims that nothing leaves the device.
TEST(ArchiveImportGuides, EveryGuideSaysWhereTheImportedChatGoes) {
  for (ArchiveSource source : {ArchiveSource::WhatsApp, ArchiveSource::Telegram, ArchiveSource::WeChat}) {
    // Walks the labels by index and casts the index to the enum, so labels and tabs must stay in
    // the same order and number.
    for (int t = 0; t < static_cast<int>(kGuideTabLabels.size()); ++t) {
      SCOPED_TRACE(std::string(archives::source_name(source)) + " " + std::string(kGuideTabLabels[t]));
      const Guide guide = archive_guide(source, static_cast<GuideTab>(t));
      ASSERT_FALSE(guide.steps.empty());
      EXPECT_THAT(guide.steps.back().text,
                  ::testing::EndsWith("Everything is parsed locally on this device; a copy of the imported "
                                      "chat is kept in your account's cloud archive."));
      for (const GuideStep& step : guide.steps) {
        EXPECT_THAT(step.text, ::testing::Not(::testing::HasSubstr("never sent"))) << step.text;
      }
    }
  }
}

TEST_F(ArchiveImportViewTest, AWhatsAppExportLoadsOffersItsSendersAndImportsAsTheChosenOne) {
  TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-pick-label")),
            "Pick the .zip or .txt WhatsApp exported");
  EXPECT_EQ(dom.attribute(*dom.find_by_id("archive-import-file"), "accept"),
            ".txt,.zip,text/plain,application/zip,application/x-zip-compressed");
  EXPECT_FALSE(import_enabled(dom));

  choose(dom, file("WhatsApp Chat with Grandma.txt", std::string(kWhatsAppText)));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-pick-label")),
            "File loaded \u2014 check the details below, then hit Import.");
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-choose")), "Choose a different file");
  // Both the "WhatsApp Chat with " prefix and the extension are dropped from the file name.
  EXPECT_EQ(dom.property(*dom.find_by_id("archive-import-name"), "value"), "Grandma");
  // The text of the select is its options run together: "AnnBo" is the two options Ann and Bo.
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-sender")), "AnnBo");
  EXPECT_TRUE(import_enabled(dom));

  // Bo is not the first option and "Gran" below differs from the prefilled "Grandma", so the
  // checks at the end can pass only if the edits reached the import.
  dom.fire(*dom.find_by_id("archive-import-sender"), "change",
           veltra::FormData{.value = "Bo", .values = {}, .valid = true});
  dom.input(*dom.find_by_id("archive-import-name"), "Gran");
  dom.settle();
  dom.click(*dom.find_by_id("archive-import-submit"));
  ASSERT_TRUE(settle_until(dom, [&] { return imported == 1; }));
  // on_imported runs before the upload has to be done, so the chat may be found in either place.
  // The sum is 1 when exactly one of them holds it.
  ASSERT_TRUE(veltra::testing::run_until([] {
    return archives::load_cloud_archive_index(ArchiveSource::WhatsApp).size() +
               archives::load_archive_chats(ArchiveSource::WhatsApp).size() ==
           1;
  }));
  auto chats = archives::load_archive_chats(ArchiveSource::WhatsApp);
  auto index = archives::load_cloud_archive_index(ArchiveSource::WhatsApp);
  const std::string title = chats.empty() ? index.front().display_name : chats.front().title;
  EXPECT_EQ(title, "Gran");
  // The chosen sender is checked only if the chat is still on the device; once it has moved to the
  // cloud index, just the title is compared.
  if (!chats.empty()) EXPECT_EQ(chats.front().current_user, "Bo");
}

// The same file picked again after its import is named before Import; a
// changed file, or the same text for another source, is not. Import of it
// again while its chat is kept says so and makes no second copy; once that
// chat is deleted it imports again.
TEST_F(ArchiveImportViewTest, AFileImportedBeforeIsNamedAndKeptOnce) {
  // Picks a file in a new view and returns the "already imported" line, if there is one. It never
  // presses Import, so calling it leaves the stored chats as they were.
  const auto already = [&](ArchiveSource source, const std::string& name, const std::string& text) {
    TestDom dom(ArchiveImportView, props(source));
    choose(dom, file(name, text));
    EXPECT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
    auto line = dom.find_by_id("archive-import-already");
    return line ? std::optional<std::string>(dom.text(*line)) : std::nullopt;
  };
  const std::string text(kWhatsAppText);
  EXPECT_EQ(already(ArchiveSource::WhatsApp, "chat.txt", text), std::nullopt);
  {
    TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
    choose(dom, file("chat.txt", text));
    ASSERT_TRUE(settle_until(dom, [&] { return import_enabled(dom); }));
    dom.click(*dom.find_by_id("archive-import-submit"));
    ASSERT_TRUE(settle_until(dom, [&] { return imported == 1; }));
  }
  // Other name, same bytes: the file is recognised by its content. The two calls further down
  // change the text and then the source, and neither may match.
  const auto line = already(ArchiveSource::WhatsApp, "renamed copy.txt", text);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->starts_with("Already imported on ")) << *line;
  EXPECT_GT(line->size(), std::string_view("Already imported on ").size()) << "with its date";
  EXPECT_EQ(already(ArchiveSource::WhatsApp, "chat.txt", text + text), std::nullopt);
  EXPECT_EQ(already(ArchiveSource::WeChat, "chat.txt", text), std::nullopt);

  // Counts the chat wherever it is, so moving it from the device to the cloud leaves the result at
  // 1.
  const auto kept = [] {
    return archives::load_archive_entries(ArchiveSource::WhatsApp).size() +
           archives::load_cloud_archive_index(ArchiveSource::WhatsApp).size();
  };
  // Tries the same text once more and returns the error shown, or nullopt when the import was
  // accepted. An accepted import may still be running on return, so the caller has to wait for its
  // result.
  const auto import_again = [&]() -> std::optional<std::string> {
    TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
    choose(dom, file("again.txt", text));
    EXPECT_TRUE(settle_until(dom, [&] { return import_enabled(dom); }));
    // "again.txt" would prefill "again". Typing the first name back keeps the title equal, leaving
    // no difference between the two imports but the file name.
    dom.input(*dom.find_by_id("archive-import-name"), "chat");  // the name it had
    dom.settle();
    dom.click(*dom.find_by_id("archive-import-submit"));
    dom.settle();
    auto error = dom.find_by_id("archive-import-error");
    return error ? std::optional<std::string>(dom.text(*error)) : std::nullopt;
  };
  // Waits for the upload to end as well, so that the single upload request counted below is final
  // and the chat isn't deleted halfway through its move.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return kept() == 1 && archive_cloud::ARCHIVE_UPLOADS_IN_FLIGHT->empty(); }));
  const auto said = import_again();
  ASSERT_TRUE(said);
  EXPECT_THAT(*said, ::testing::StartsWith("This file was already imported on "));
  EXPECT_THAT(*said, ::testing::HasSubstr("WhatsApp Archive"));
  veltra::testing::run_until_idle();
  // A refused import must not call back, store a second chat or send a second upload, so all three
  // numbers stay at 1.
  EXPECT_EQ(imported, 1);
  EXPECT_EQ(kept(), 1u);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/archives/upload").size(), 1u);

  // Deleted, the chat may come again.
  const auto index = archives::load_cloud_archive_index(ArchiveSource::WhatsApp);
  const auto entries = archives::load_archive_entries(ArchiveSource::WhatsApp);
  // Takes the id from whichever list holds the chat. The check that nothing is kept then makes the
  // final count of 1 prove a new import.
  archives::forget_archive_on_device(ArchiveSource::WhatsApp,
                                     index.empty() ? entries.at(0).id : index.at(0).id);
  ASSERT_EQ(kept(), 0u);
  EXPECT_EQ(import_again(), std::nullopt);
  EXPECT_TRUE(veltra::testing::run_until([&] { return kept() == 1; }));
}

TEST_F(ArchiveImportViewTest, ARefusedPickClearsTheEarlierFileAndImportCannotTakeIt) {
  TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
  choose(dom, file("chat.txt", std::string(kWhatsAppText)));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
  choose(dom, file("broken.zip", "not a zip"));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-error").has_value(); }));
  EXPECT_TRUE(dom.text(*dom.find_by_id("archive-import-error")).starts_with("Couldn't open .zip: "));
  EXPECT_FALSE(dom.find_by_id("archive-import-details")) << "nothing of chat.txt is shown";
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-choose")), "Choose file");
  EXPECT_FALSE(import_enabled(dom));
  // Clicks in spite of the disabled button, then lets all pending work run out, so that an import
  // started by mistake would have had time to count.
  dom.click(*dom.find_by_id("archive-import-submit"));
  veltra::testing::run_until_idle();
  EXPECT_EQ(imported, 0) << "the replaced file is not imported";

  // A good read clears the error.
  choose(dom, file("again.txt", std::string(kWhatsAppText)));
  ASSERT_TRUE(settle_until(dom, [&] { return !dom.find_by_id("archive-import-error"); }));
  EXPECT_EQ(dom.property(*dom.find_by_id("archive-import-name"), "value"), "again");
}

TEST_F(ArchiveImportViewTest, AFileOfManySendersOffersTheMostFrequentWithANote) {
  std::string text;
  // Sender 0 writes 1 message and sender 59 writes 60, so no two tie and the cut is exact. S00 to
  // S09, with 1 to 10 messages, fall out, and S10 with 11 is the first one kept.
  for (int sender = 0; sender < 60; ++sender) {
    // Sender n writes n + 1 messages: the ten quietest are left out.
    for (int i = 0; i <= sender; ++i) text += fmt::format("01/02/2024, 10:00 - S{:02}: hi\n", sender);
  }
  TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
  choose(dom, file("chat.txt", text));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-sender").has_value(); }));
  const std::string options = dom.text(*dom.find_by_id("archive-import-sender"));
  EXPECT_TRUE(options.starts_with("S10S11")) << options;
  EXPECT_TRUE(options.ends_with("S59")) << options;
  // Fifty names of three characters each, 150 in all, which rules out a name missing from the
  // middle.
  EXPECT_EQ(options.size(), 50u * 3);
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-senders-note")),
            "Showing the 50 senders with the most messages, of 60.");
}

TEST_F(ArchiveImportViewTest, OnlyTheLatestPickWrites) {
  TestDom dom(ArchiveImportView, props(ArchiveSource::WeChat));
  choose(dom, std::nullopt);  // the picker script; its answer is held
  dom.settle();
  // Held before the next pick, because last() gives the most recent script and a later one could
  // take its place.
  auto slow = dom.document().last();
  ASSERT_TRUE(slow);
  choose(dom, file("Later.txt", "[2024-01-02 10:00:00] Cy: hi\n"));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
  // The first pick answers only now, after the second has been loaded and shown.
  slow->page_send(R"({"name":"Earlier.txt","text":"[2024-01-02 10:00:00] Dee: hi\n"})");
  // The condition is never true, so this waits out the full 200 ms. A dropped answer leaves
  // nothing to wait for, and the pause gives a wrongly accepted one time to show.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  dom.settle();
  EXPECT_EQ(dom.property(*dom.find_by_id("archive-import-name"), "value"), "Later");
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-sender")), "Cy");
}

// Import pressed while a second pick is read imports nothing: the file on
// screen is being replaced. A pick that ends with nothing chosen gives it back.
TEST_F(ArchiveImportViewTest, ImportWaitsForThePickBeingRead) {
  TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
  choose(dom, file("chat.txt", std::string(kWhatsAppText)));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
  // Shows that the button was usable before the second pick, so its disabled state below comes
  // from the pending read alone.
  ASSERT_TRUE(import_enabled(dom));
  choose(dom, std::nullopt);  // the picker script; its answer is held
  dom.settle();
  auto reading = dom.document().last();
  ASSERT_TRUE(reading);
  EXPECT_FALSE(import_enabled(dom));
  dom.click(*dom.find_by_id("archive-import-submit"));
  veltra::testing::run_until_idle();
  EXPECT_EQ(imported, 0);

  reading->page_send("");  // nothing chosen
  ASSERT_TRUE(settle_until(dom, [&] { return import_enabled(dom); }));
  // The first file's name is still there, so it was held during the second pick and not read
  // again.
  EXPECT_EQ(dom.property(*dom.find_by_id("archive-import-name"), "value"), "chat");
}

// Each block opens its own view and leaves the counters as the next block expects them: no import
// here succeeds, so imported stays at 0 throughout.
TEST_F(ArchiveImportViewTest, EdgesOfTheLoadedState) {
  {
    SCOPED_TRACE("Telegram: no name field; no senders still imports");
    TestDom dom(ArchiveImportView, props(ArchiveSource::Telegram));
    // Valid JSON with no chats. Import stays enabled without any sender to choose, unlike the
    // empty text in the next block.
    choose(dom, file("result.json", R"({"chats":{"list":[]}})"));
    ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
    EXPECT_FALSE(dom.find_by_id("archive-import-name"));
    EXPECT_EQ(dom.text(*dom.find_by_id("archive-import-no-senders")),
              "(Couldn't detect any senders \u2014 the file may be empty or in an unexpected format.)");
    EXPECT_TRUE(import_enabled(dom));
  }
  {
    SCOPED_TRACE("an empty text keeps Import disabled");
    TestDom dom(ArchiveImportView, props(ArchiveSource::WeChat));
    choose(dom, file("empty.txt", ""));
    // Reading an empty file succeeds and shows the details; only the button tells that there is
    // nothing to import.
    ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
    EXPECT_FALSE(import_enabled(dom));
    dom.click(*dom.find_by_id("archive-import-submit"));
    veltra::testing::run_until_idle();
    EXPECT_EQ(imported, 0);
  }
  {
    SCOPED_TRACE("a failed import shows the parser's text and stays");
    TestDom dom(ArchiveImportView, props(ArchiveSource::Telegram));
    // The read doesn't parse the JSON strictly, so the details still appear and the failure comes
    // only when Import is pressed.
    choose(dom, file("result.json", "not json"));
    ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-details").has_value(); }));
    dom.click(*dom.find_by_id("archive-import-submit"));
    ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-import-error").has_value(); }));
    EXPECT_EQ(imported, 0);
    EXPECT_TRUE(archives::load_archive_chats(ArchiveSource::Telegram).empty());
  }
  {
    SCOPED_TRACE("the back control");
    TestDom dom(ArchiveImportView, props(ArchiveSource::WhatsApp));
    dom.click(*dom.find_by_id("archive-import-back"));
    EXPECT_EQ(backs, 1);
  }
}

}  // namespace
}  // namespace tavik::archive_views
