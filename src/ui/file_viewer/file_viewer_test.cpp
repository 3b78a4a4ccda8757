/*
 * Tests the viewer in two layers. The plain functions for kinds, PDF addresses and archive replies
 * are checked with tables of inputs; the overlay is rendered into a test DOM where fakes stand in
 * for the page scripts. A rendered test opens a file through the global signal, settles, finds the
 * script by its exact source, checks what it received, sends a reply as the page would, and
 * settles again before looking at the result. Without the settling, the DOM may still show the
 * earlier state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/file_viewer/file_kind.h"
#include "src/ui/file_viewer/file_viewer_overlay.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/file_viewer/pdf_view.h"
#include "src/ui/file_viewer/scripts/file_viewer_scripts.h"
#include "src/ui/file_viewer/viewer_tasks.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/test_dom.h"

namespace tavik::file_viewer {
namespace {

using veltra::testing::FakeScript;
using veltra::testing::TestDom;

// Each row gives a MIME, a name and the three results expected. The rows cover names in upper
// case, MIME types that must match by case, and conflicts: memo.docx sent as application/pdf has
// two flags and must come out as Office.
TEST(FileKindTest, ViewAndDocumentKindFollowTheNameAndMime) {
  struct Case {
    std::string mime, name;
    ViewKind view;
    // Empty for each row whose view is not Text, as doc_kind answers only for text files.
    std::string doc;
    bool table;
  } cases[] = {
      {"", "REPORT.PDF", ViewKind::Pdf, "", false},
      {"Image/PNG", "scan", ViewKind::None, "", false},
      {"application/pdf", "memo.docx", ViewKind::Office, "", false},
      {"", "deck.PPTX", ViewKind::Office, "", false},
      {"", "report.xlsx", ViewKind::Text, "xlsx", true},
      {"text/csv", "data", ViewKind::Text, "csv", true},
      {"text/tab-separated-values", "data", ViewKind::Text, "tsv", true},
      {"", "notes.md", ViewKind::Text, "text", false},
      {"", "app.log", ViewKind::Text, "text", false},
      {"", "photo.gz", ViewKind::None, "", false},
      {"", "backup.tar.gz", ViewKind::Archive, "", false},
      {"", "backup.TGZ", ViewKind::Archive, "", false},
      {"application/x-zip-compressed", "bundle", ViewKind::Archive, "", false},
      {"application/vnd.rar", "x.rar", ViewKind::Archive, "", false},
      {"", "pic.HEIC", ViewKind::Image, "", false},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same assertions.
    SCOPED_TRACE(c.name + " " + c.mime);
    const FileKinds kinds = file_kinds(c.mime, c.name);
    EXPECT_EQ(view_kind(kinds), c.view);
    EXPECT_EQ(doc_kind(c.mime, c.name), c.doc);
    EXPECT_EQ(kinds.table, c.table);
  }
  // A zip MIME that names rar is not read as ZIP; its name makes it an archive.
  EXPECT_FALSE(file_kinds("application/x-rar-compressed-zip", "x.rar").zip);
  // The rows have no monospace column, so the flag gets its own check.
  EXPECT_TRUE(file_kinds("", "app.log").monospace);
}

TEST(ArchiveReplyTest, TooLargeListOrNothing) {
  // The marker is a bare word and not JSON. It sets too_large and leaves the entries empty.
  EXPECT_EQ(parse_archive_reply("__app_zip_too_large__"), (ArchiveListing{.too_large = true, .entries = {}}));
  EXPECT_EQ(parse_archive_reply("[\"a.txt\",\"d/b.png\"]").entries,
            (std::vector<std::string>{"a.txt", "d/b.png"}));
  // Everything here yields the default listing: an empty list, an object, nothing at all, broken
  // JSON, a list holding a number, and a lone string. too_large stays false, so the overlay shows
  // its "Couldn't read" message for them.
  for (std::string_view bad : {"[]", "{}", "", "not json", "[1]", "\"a\""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_archive_reply(bad), ArchiveListing{});
  }
}

class FileViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // The request is global and outlives a test's DOM, so a file left open here could show up in the
  // next test.
  void TearDown() override { close_file_viewer(); }

  // The last script evaluated whose source is `source`.
  static FakeScript* script(TestDom& dom, const std::string& source) {
    const auto& all = dom.document().scripts();
    // Searches from the newest back, because opening two files of the same kind evaluates the same
    // source twice and the test wants the later run.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->source() == source) return it->get();
    // Null when no such script ran; most callers assert on it before using the result.
    return nullptr;
  }
  static std::string message(TestDom& dom) {
    const auto node = dom.find_by_attribute("data-viewer-message", "1");
    // Gives an empty string when no message is shown, so a comparison fails plainly instead of
    // reading a missing node.
    return node ? dom.text(*node) : std::string();
  }
};

TEST_F(FileViewerTest, ClosedRendersNothingAndOpenShowsTheNameInThePanel) {
  TestDom dom(FileViewerOverlay);
  EXPECT_FALSE(dom.find_by_attribute("data-modal", "file-viewer"));
  // With an empty MIME the upper-case name alone must pick the PDF view, while the title keeps the
  // name as given.
  open_file_viewer("https://m.test/REPORT.PDF", "", "REPORT.PDF");
  dom.settle();
  const auto frame = dom.find_by_attribute("data-viewer-view", "pdf");
  ASSERT_TRUE(frame);
  EXPECT_EQ(dom.attribute(*frame, "src"),
            "veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fm.test%2FREPORT.PDF");
  EXPECT_EQ(dom.attribute(*frame, "sandbox"), "allow-scripts allow-same-origin allow-popups");
  EXPECT_EQ(dom.attribute(*frame, "title"), "REPORT.PDF");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-viewer-title", "1")), "REPORT.PDF");
  // The narrow width, as a PDF is not a table.
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-modal-card", "file-viewer"), "max-width"), "560px");
}

// The file's address has to survive as one parameter. In the first row, "?x=1&y=2#p" becomes
// "%3Fx%3D1%26y%3D2%23p"; left as it was, the & and # would end the parameter early. The two UTF-8
// bytes of the accented letter are encoded one by one. The refused rows show that the https test
// is exact: upper case or a leading space is enough to fail.
TEST(PdfViewerAddressTest, OnlyHttpsAddressesReachThePdfPageWholeInItsFileParameter) {
  const struct {
    std::string_view url;
    std::optional<std::string> address;
  } cases[] = {
      {"https://m.test/v1/media/blob/a b.pdf?x=1&y=2#p",
       "veltra://pdf-viewer/"
       "viewer.html?file=https%3A%2F%2Fm.test%2Fv1%2Fmedia%2Fblob%2Fa%20b.pdf%3Fx%3D1%26y%3D2%23p"},
      {"https://m.test/\xC3\xA9.pdf",
       "veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fm.test%2F%C3%A9.pdf"},
      {"http://m.test/r.pdf", std::nullopt},
      {"HTTPS://m.test/r.pdf", std::nullopt},
      {"blob:veltra://index.html/1", std::nullopt},
      {"/v1/media/blob/r.pdf", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {" https://m.test/r.pdf", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(pdf_viewer_address(c.url), c.address);
  }
}

TEST_F(FileViewerTest, APdfAtAnAddressThatIsNotHttpsShowsTheCouldntRenderMessage) {
  TestDom dom(FileViewerOverlay);
  // The MIME picks the PDF view here, so the message can only come from the refused address.
  open_file_viewer("blob:veltra://index.html/1", "application/pdf", "r.pdf");
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-viewer-view", "pdf"));
  EXPECT_THAT(message(dom), ::testing::StartsWith("Couldn't render this document right now."));
  // The header does not depend on the view, so the file can still be downloaded.
  EXPECT_TRUE(dom.find_by_attribute("title", "Download"));
}

TEST_F(FileViewerTest, ClicksInThePanelKeepItOpenTheBackdropAndCloseShutIt) {
  TestDom dom(FileViewerOverlay);
  // Neither the MIME in this case nor the bare name gives a kind, so the panel shows its fixed
  // message and the test needs no script reply.
  open_file_viewer("https://m.test/x", "Image/PNG", "scan");
  dom.settle();
  EXPECT_EQ(message(dom), "No in-app preview for this file type. Use the download button above to save it.");
  dom.click(*dom.find_by_attribute("data-modal-card", "file-viewer"));
  // A click on the card must leave the request in place; the next click, on the backdrop around
  // it, must empty it.
  EXPECT_TRUE(FILE_VIEWER_REQUEST.peek());
  dom.click(*dom.find_by_attribute("data-modal", "file-viewer"));
  EXPECT_FALSE(FILE_VIEWER_REQUEST.peek());

  // The backdrop click closed the viewer, so it is opened again to try the button.
  open_file_viewer("https://m.test/x", "", "scan");
  dom.settle();
  dom.click(*dom.find_by_attribute("title", "Close"));
  EXPECT_FALSE(FILE_VIEWER_REQUEST.peek());
  EXPECT_FALSE(dom.find_by_attribute("data-modal", "file-viewer"));
}

TEST_F(FileViewerTest, DownloadSendsTheUrlAndNameAndKeepsTheViewerOpen) {
  TestDom dom(FileViewerOverlay);
  open_file_viewer("https://m.test/b.zip", "", "b.zip");
  dom.settle();
  dom.click(*dom.find_by_attribute("title", "Download"));
  FakeScript* save = script(dom, download_whole_file_script());
  ASSERT_TRUE(save);
  // The script gets both values in one object, sent as a message and not written into its source.
  EXPECT_EQ(save->received(),
            (std::vector<nlohmann::json>{{{"url", "https://m.test/b.zip"}, {"name", "b.zip"}}}));
  // Checked before the reply, so it covers the time while the download is still running.
  EXPECT_TRUE(FILE_VIEWER_REQUEST.peek());
  // Lets the waiting download task finish before the DOM goes away.
  save->page_send("ok");
  dom.settle();
}

TEST_F(FileViewerTest, OfficeFilesShowTheConvertedPdfOnlyFromAnHttpsAddress) {
  const std::string couldnt =
      "Couldn't render this document right now. Use the download button above to save it, then open it in "
      "your "
      "documents app.";
  struct Case {
    nlohmann::json reply;  // null: the script ends without one
    // Empty means no frame is expected, and the message is checked instead.
    std::string frame_src;
  } cases[] = {{"https://api.test/converted/memo.pdf",
                "veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fapi.test%2Fconverted%2Fmemo.pdf"},
               {"", ""},
               {"http://api.test/memo.pdf", ""},
               {"javascript:alert(1)", ""},
               {nullptr, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // A new DOM for each case starts with no scripts, so the lookup below finds this case's
    // conversion.
    TestDom dom(FileViewerOverlay);
    // The MIME says PDF on purpose: were it to win over the name, a frame would appear at once and
    // no conversion would run.
    open_file_viewer("https://m.test/memo.docx", "application/pdf", "memo.docx");
    dom.settle();
    EXPECT_EQ(message(dom), "Rendering document…");
    FakeScript* convert = script(dom, convert_pdf_script(api::api_url("")));
    ASSERT_TRUE(convert);
    // Makes sure of exactly one message before the first is read by index.
    ASSERT_EQ(convert->received().size(), 1u);
    EXPECT_EQ(convert->received()[0],
              (nlohmann::json{{"url", "https://m.test/memo.docx"}, {"name", "memo.docx"}, {"token", ""}}));
    if (c.reply.is_null()) {
      // The script ends without replying, which must look the same to the user as an empty
      // address.
      convert->page_drop();
    } else {
      convert->page_send(c.reply);
    }
    dom.settle();
    const auto frame = dom.find_by_attribute("data-viewer-view", "pdf");
    if (c.frame_src.empty()) {
      EXPECT_FALSE(frame);
      EXPECT_EQ(message(dom), couldnt);
    } else {
      ASSERT_TRUE(frame);
      EXPECT_EQ(dom.attribute(*frame, "src"), c.frame_src);
    }
    // Closes while this case's DOM still exists; the signal is shared, so the next case would
    // otherwise start with the file already open.
    close_file_viewer();
    dom.settle();
  }
}

TEST_F(FileViewerTest, ArchiveRepliesShowTheirStates) {
  struct Case {
    std::string reply, text;
  } cases[] = {
      {"__app_zip_too_large__",
       "This archive is too large to preview in-app. Use the download button above to save the whole file."},
      {"[]",
       "Couldn't read this archive (empty, password-protected, or an unsupported variant). Use the download "
       "button above to save the whole file."},
      {"{}",
       "Couldn't read this archive (empty, password-protected, or an unsupported variant). Use the download "
       "button above to save the whole file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    TestDom dom(FileViewerOverlay);
    // The name has no ending, so the MIME alone must lead to the ZIP reader.
    open_file_viewer("https://m.test/b", "application/zip", "b");
    dom.settle();
    EXPECT_EQ(message(dom), "Reading archive…");
    FakeScript* list = script(dom, zip_list_script());
    ASSERT_TRUE(list);
    // The list script receives the bare URL as a JSON string, unlike the download scripts, which
    // receive an object.
    EXPECT_EQ(list->received(), (std::vector<nlohmann::json>{"https://m.test/b"}));
    list->page_send(c.reply);
    dom.settle();
    EXPECT_EQ(message(dom), c.text);
    close_file_viewer();
    dom.settle();
  }
}

TEST_F(FileViewerTest, ArchiveEntriesDownloadOneByOne) {
  TestDom dom(FileViewerOverlay);
  open_file_viewer("https://m.test/b.zip", "", "b.zip");
  dom.settle();
  script(dom, zip_list_script())->page_send("[\"notes.txt\"]");
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("1 files — tap to download one"));
  dom.click(*dom.find_by_attribute("data-archive-entry", "notes.txt"));
  FakeScript* entry = script(dom, zip_entry_download_script());
  ASSERT_TRUE(entry);
  // For a ZIP entry, the URL of the whole archive is sent along with the path of the one file
  // wanted.
  EXPECT_EQ(entry->received(),
            (std::vector<nlohmann::json>{{{"url", "https://m.test/b.zip"}, {"entry", "notes.txt"}}}));
  EXPECT_TRUE(FILE_VIEWER_REQUEST.peek()) << "a row click stays in the viewer";

  // A tar file lists and saves through libarchive, with its values written in.
  open_file_viewer("https://m.test/t.tar.gz", "", "t.tar.gz");
  dom.settle();
  FakeScript* list = script(dom, libarchive_list_script());
  ASSERT_TRUE(list);
  list->page_send("[\"a/b.png\",\"c\"]");
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("2 files — tap to download one"));
  dom.click(*dom.find_by_attribute("data-archive-entry", "a/b.png"));
  // Here the URL and entry are part of the script's source. Finding a script with exactly this
  // source is therefore the check of both values, and no message needs to be compared.
  EXPECT_TRUE(script(dom, libarchive_entry_script("https://m.test/t.tar.gz", "a/b.png")));
}

TEST_F(FileViewerTest, ANewRequestRunsTheResourcesAgain) {
  TestDom dom(FileViewerOverlay);
  open_file_viewer("https://m.test/one.zip", "", "one.zip");
  dom.settle();
  FakeScript* first = script(dom, zip_list_script());
  // Answering the first listing matters: there is now a finished answer that could wrongly be
  // shown for the next file.
  first->page_send("[\"from-one\"]");
  dom.settle();
  ASSERT_TRUE(dom.find_by_attribute("data-archive-entry", "from-one"));

  open_file_viewer("https://m.test/two.zip", "", "two.zip");
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-archive-entry", "from-one")) << "the old listing is not shown";
  EXPECT_EQ(message(dom), "Reading archive…");
  FakeScript* second = script(dom, zip_list_script());
  // Both runs have the same source, so a different object shows that the list script was evaluated
  // again.
  ASSERT_NE(second, first);
  EXPECT_EQ(second->received(), (std::vector<nlohmann::json>{"https://m.test/two.zip"}));
  second->page_send("[\"from-two\"]");
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-archive-entry", "from-two"));
}

TEST_F(FileViewerTest, DocumentsShowAsTablesOrText) {
  TestDom dom(FileViewerOverlay);
  open_file_viewer("https://m.test/report.xlsx", "", "report.xlsx");
  dom.settle();
  EXPECT_EQ(message(dom), "Reading document…");
  // The wide panel is expected before any reply has come, as it follows from the name.
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-modal-card", "file-viewer"), "max-width"), "96vw");
  FakeScript* read = script(dom, doc_text_script());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->received(),
            (std::vector<nlohmann::json>{{{"url", "https://m.test/report.xlsx"}, {"kind", "xlsx"}}}));
  read->page_send("<table><tr><td>Q1</td></tr></table>");
  dom.settle();
  const auto table = dom.find_by_attribute("data-viewer-view", "table");
  ASSERT_TRUE(table);
  // Looks at the HTML rather than the text, since only that shows whether the tags arrived as
  // markup.
  EXPECT_THAT(dom.html(*table), ::testing::HasSubstr("<table><tr><td>Q1</td></tr></table>"))
      << "a table's answer goes in as markup";

  struct Case {
    std::string name, reply, font;
  } texts[] = {{"app.log", "<b>line</b>", "ui-monospace, Menlo, Consolas, monospace"},
               {"notes.md", "# title", "inherit"}};
  for (const Case& c : texts) {
    SCOPED_TRACE(c.name);
    // The same DOM is kept, and each file replaces the one before. All use the same script source,
    // so the lookup has to return the latest run.
    open_file_viewer("https://m.test/" + c.name, "", c.name);
    dom.settle();
    script(dom, doc_text_script())->page_send(c.reply);
    dom.settle();
    const auto text = dom.find_by_attribute("data-viewer-view", "text");
    ASSERT_TRUE(text);
    // Had the reply been parsed as markup, the text would be "line" without its tags and this
    // would fail.
    EXPECT_EQ(dom.text(*text), c.reply) << "other answers go in as text";
    EXPECT_EQ(dom.style(*text, "font-family"), c.font);
  }

  open_file_viewer("https://m.test/blank.txt", "", "blank.txt");
  dom.settle();
  // Only spaces, newlines and a tab: not an empty reply, but still one with nothing to show.
  script(dom, doc_text_script())->page_send(" \n\t\n ");
  dom.settle();
  EXPECT_EQ(
      message(dom),
      "Couldn't read this document (empty, protected, or an unsupported variant). Use the download button "
      "above to save it.");
}

TEST_F(FileViewerTest, PicturesShowFromTheMediaCacheWithTheNetworkUrlKept) {
  TestDom dom(FileViewerOverlay);
  open_file_viewer("https://m.test/p.png", "", "p.png");
  dom.settle();
  const auto picture = dom.find_by_attribute("data-viewer-view", "image");
  ASSERT_TRUE(picture);
  EXPECT_EQ(dom.attribute(*picture, "data-app-orig"), "https://m.test/p.png");
  EXPECT_EQ(dom.attribute(*picture, "alt"), "p.png");
  // Only its presence is checked, as the address itself is the media cache's choice.
  EXPECT_TRUE(dom.attribute(*picture, "src"));
}

}  // namespace
}  // namespace tavik::file_viewer
