#include "src/ui/archives/archive_views/archive_list_view.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::archive_views {
namespace {

using archives::ArchiveChat;
using archives::ArchiveSource;
using archives::CloudArchiveMeta;
using veltra::testing::element_children;
using veltra::testing::TestDom;

constexpr ArchiveSource kTelegram = ArchiveSource::Telegram;

// Builds a Telegram chat with a fixed import time, so that row texts can be compared exactly.
// `synced` marks it as a copy of a cloud archive; left false, the chat counts as device-only
// unless its id is also in the index.
ArchiveChat local_chat(std::string id, std::string title, std::size_t messages, bool synced = false) {
  ArchiveChat chat;
  chat.id = std::move(id);
  chat.source = kTelegram;
  chat.title = std::move(title);
  chat.imported_at = 1709650000;  // 05 Mar 2024 14:46
  chat.cloud_synced = synced;
  for (std::size_t i = 0; i < messages; ++i) {
    archives::ArchiveMessage m;
    // Message ids start at 1.
    m.id = static_cast<std::uint32_t>(i + 1);
    m.sender = "Ann";
    m.body = "hi";
    chat.messages.push_back(std::move(m));
  }
  return chat;
}

// Builds an index entry. The time is in milliseconds here, while local_chat sets seconds, so the
// same moment needs three more zeros: 1709650000 there is 1709650000000 here.
CloudArchiveMeta cloud(std::string id, std::string name, std::uint32_t count, std::int64_t created_ms) {
  CloudArchiveMeta meta;
  meta.id = std::move(id);
  meta.source = "telegram";
  meta.display_name = std::move(name);
  meta.message_count = count;
  meta.created_at_ms = created_ms;
  return meta;
}

class ArchiveListViewTest : public api::StandInTest {
 protected:
  // Holds the stored messages, apart from the entries that the list is drawn from; one test
  // empties it to show that the list does not need it.
  archives::testing::TemporaryBodyFolder bodies_;
  // What the handlers were called with.
  std::vector<std::string> opened;
  int imports = 0;

  // The handlers write into the fixture through `this`, so a TestDom using them must not outlive
  // it; the tests keep theirs as locals. on_back stays unset, as no test here presses Back.
  ArchiveListViewProps props(ArchiveSource source = kTelegram) {
    ArchiveListViewProps p;
    p.on_open = [this](std::string id) { opened.push_back(std::move(id)); };
    p.on_import = [this] { ++imports; };
    p.source = source;
    return p;
  }

  // Rows by their text, in screen order.
  static std::vector<std::string> rows(TestDom& dom) {
    std::vector<std::string> out;
    // Dereferences the lookup unchecked, so the screen must be mounted when this is called.
    const auto& root = dom.node(*dom.find_by_id("screen-archive-list"));
    collect_rows(root, out);
    return out;
  }

  // Walks the tree depth first, which yields the rows in document order, past the spacers and
  // wrappers around them.
  static void collect_rows(const veltra::DomNode& node, std::vector<std::string>& out) {
    for (const veltra::DomNode* child : element_children(node)) {
      if (child->attribute("data-archive-row")) {
        out.push_back(child->text_content());
      } else {
        collect_rows(*child, out);
      }
    }
  }

  // Counts requests by path, whatever their method, and includes earlier ones of the same test.
  static std::size_t archive_requests(const std::string& id) {
    return stand_in().requests("chat_api", "/v1/archives/" + id).size();
  }

  // Settles the DOM before each check, since a finished task changes signals first and the
  // elements only when the screen is drawn again. Returns false if the condition is not met in
  // time, so callers wrap it in ASSERT_TRUE.
  static bool settle_until(TestDom& dom, const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }
};

// Signing out removes an archive that is only here, so its row says so; a
// cloud row and a fetched copy of one say nothing.
TEST_F(ArchiveListViewTest, ARowOnlyOnThisDeviceSaysSo) {
  // Covers the cases side by side: not uploaded, too large, marked as synced, and present in the
  // index alone.
  archives::save_archive_chats(kTelegram, {local_chat("pending", "Pending", 1), local_chat("huge", "Huge", 1),
                                           local_chat("copy", "Copy", 1, true)});
  auto entries = archives::load_archive_entries(kTelegram);
  // The flag is set on the stored entry. Index 1 is "huge", because the entries keep the order in
  // which the chats were saved.
  entries[1].too_large_for_cloud = true;
  archives::save_archive_entries(kTelegram, entries);
  // 5999 ms becomes 5 s, which the label shows as the first minute of 1970.
  archives::save_cloud_archive_index(kTelegram, {cloud("work", "Work", 7, 5999)});
  TestDom dom(ArchiveListView, props());
  EXPECT_EQ(rows(dom),
            (std::vector<std::string>{
                "Pending1 messages \u00b7 imported 05 Mar 2024 14:46Only on this device \u00b7 not "
                "uploaded yet\u203a",
                "Huge1 messages \u00b7 imported 05 Mar 2024 14:46Only on this device \u00b7 too large "
                "for Tavik's cloud\u203a",
                "Copy1 messages \u00b7 imported 05 Mar 2024 14:46\u203a",
                "Work7 messages \u00b7 imported 01 Jan 1970 00:00\u203a",
            }));
  // Finds the device-only line by its attribute as well, not just by the text of the row.
  EXPECT_EQ(dom.find_all_by_attribute("data-archive-device-only", "pending").size(), 1u);
}

TEST_F(ArchiveListViewTest, LocalChatsComeFirstAndACloudCopyOfOneIsNotListedTwice) {
  archives::save_archive_chats(kTelegram, {local_chat("trip", "Trip", 2)});
  // "trip" is also stored locally, with another title and count, so the expected row shows which
  // of the two is used. It stands second in the index to show that leaving it out does not disturb
  // the order of "work" and "club".
  archives::save_cloud_archive_index(
      kTelegram,
      {cloud("work", "Work", 7, 5999), cloud("trip", "Trip (cloud)", 9, 1), cloud("club", "Club", 1, 0)});
  TestDom dom(ArchiveListView, props());
  // "Club" was created at 0, for which the label is empty: its text ends right after "imported ".
  EXPECT_EQ(rows(dom), (std::vector<std::string>{
                           "Trip2 messages \u00b7 imported 05 Mar 2024 14:46\u203a",
                           "Work7 messages \u00b7 imported 01 Jan 1970 00:00\u203a",
                           "Club1 messages \u00b7 imported \u203a",
                       }));
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-list-import")), "Import another Telegram chat");
  // The fields are in declaration order: id, title, message count, seconds, in_cloud. "trip" was
  // saved with synced false, so its true comes from the index alone, and the 5 of "work" is 5999 /
  // 1000 rounded down.
  EXPECT_EQ(archive_rows(kTelegram), (std::vector<ArchiveRow>{{"trip", "Trip", 2, 1709650000, true},
                                                              {"work", "Work", 7, 5, true},
                                                              {"club", "Club", 1, 0, true}}))
      << "a local chat whose id is in the index is a cloud copy";
  // The lists are kept per source, so saving Telegram archives leaves WhatsApp empty.
  EXPECT_FALSE(archive_rows(ArchiveSource::WhatsApp).size());

  dom.click(*dom.find_by_attribute("data-archive-row", "work"));
  dom.click(*dom.find_by_id("archive-list-import"));
  // No upload was recorded for "work", so the id reaches the handler unchanged.
  EXPECT_EQ(opened, std::vector<std::string>{"work"});
  EXPECT_EQ(imports, 1);
}

TEST_F(ArchiveListViewTest, WithoutArchivesEachSourceInvitesAnImport) {
  for (ArchiveSource source : archives::kArchiveSources) {
    const std::string name(archives::source_name(source));
    SCOPED_TRACE(name);
    // The counter belongs to the fixture and would otherwise carry over from the source before.
    imports = 0;
    TestDom dom(ArchiveListView, props(source));
    const auto empty = dom.find_by_id("archive-list-empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(dom.text(*empty), "No archives yetImport chats from " + name +
                                    " to keep them here as a read-only archive.Import from " + name);
    // The empty screen replaces the list together with its import button, so the shared id
    // archive-list-import finds a single button here.
    EXPECT_EQ(dom.text(*dom.find_by_id("screen-archive-list")).find("Import another"), std::string::npos);
    EXPECT_TRUE(dom.find_by_text(name + " Archive"));
    dom.click(*dom.find_by_id("archive-list-import"));
    EXPECT_EQ(imports, 1);
  }
}

TEST_F(ArchiveListViewTest, TheTrashIconAsksFirstAndCancelOrTheBackdropCloses) {
  archives::save_archive_chats(kTelegram, {local_chat("trip", "Trip", 2)});
  TestDom dom(ArchiveListView, props());
  // The second id is that of the backdrop itself, so clicking it stands for a click outside the
  // card.
  for (const char* closer : {"archive-delete-cancel", "archive-delete-confirm"}) {
    SCOPED_TRACE(closer);
    dom.click(*dom.find_by_attribute("data-archive-delete", "trip"));
    dom.settle();
    // The trash button lies inside the row; had its click travelled on to the row, the id would
    // have been recorded here.
    EXPECT_TRUE(opened.empty()) << "the trash icon does not open the archive";
    const auto confirm = dom.find_by_id("archive-delete-confirm");
    ASSERT_TRUE(confirm);
    // The exact text also shows that no error line stands between the explanation and the buttons.
    EXPECT_EQ(
        dom.text(*confirm),
        "Delete archive?\u201cTrip\u201d will be removed from Tavik. The original export file on your device "
        "is untouched \u2014 you can re-import it anytime.CancelDelete");
    // A click inside the card stays there.
    dom.click(*dom.find_by_text("Delete archive?"));
    dom.settle();
    // Checked with ASSERT because the next step clicks an element inside the confirmation and
    // dereferences the lookup.
    ASSERT_TRUE(dom.find_by_id("archive-delete-confirm"));
    dom.click(*dom.find_by_id(closer));
    dom.settle();
    EXPECT_FALSE(dom.find_by_id("archive-delete-confirm"));
  }
  // Neither way of closing deleted anything.
  EXPECT_EQ(rows(dom).size(), 1u);
}

TEST_F(ArchiveListViewTest, ALocalDeleteEditsBothListsAndSendsNothing) {
  archives::save_archive_chats(kTelegram, {local_chat("trip", "Trip", 2), local_chat("club", "Club", 1)});
  // An unrelated cloud archive, there to show that a local delete leaves other index entries
  // alone.
  archives::save_cloud_archive_index(kTelegram, {cloud("work", "Work", 7, 0)});
  TestDom dom(ArchiveListView, props());
  dom.click(*dom.find_by_attribute("data-archive-delete", "trip"));
  dom.settle();
  dom.click(*dom.find_by_id("archive-delete-submit"));
  dom.settle();
  EXPECT_FALSE(dom.find_by_id("archive-delete-confirm"));
  // "club" and "work" remain, one from each list.
  EXPECT_EQ(rows(dom).size(), 2u);
  EXPECT_FALSE(dom.find_by_attribute("data-archive-row", "trip"));
  EXPECT_EQ(archives::load_archive_chats(kTelegram).size(), 1u);
  EXPECT_EQ(archives::load_cloud_archive_index(kTelegram).size(), 1u);
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(archive_requests("trip"), 0u);
}

TEST_F(ArchiveListViewTest, AFailedCloudDeleteKeepsTheRowAndSaysWhyThenAnotherPressDeletes) {
  archives::save_cloud_archive_index(kTelegram, {cloud("work", "Work", 7, 0)});
  // The service must hold the archive for the second press to delete it. The state path gives it
  // the id "work"; the "x" is just the id of the chat used to build the body.
  stand_in().put_state(
      "archives/work",
      nlohmann::json::parse(archives::archive_chat_to_json(local_chat("x", "Work", 1)).value()));
  // The fault applies to one request: the first delete gets the 500, and the second passes through
  // to the stored archive.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/archives/work"},
                        {"status", 500},
                        {"body", "boom"},
                        {"count", 1}});
  TestDom dom(ArchiveListView, props());
  dom.click(*dom.find_by_attribute("data-archive-delete", "work"));
  dom.settle();
  dom.click(*dom.find_by_id("archive-delete-submit"));
  ASSERT_TRUE(settle_until(dom, [&] { return dom.find_by_id("archive-delete-error").has_value(); }));
  // The status and the body of the reply both end up in the error line.
  EXPECT_EQ(dom.text(*dom.find_by_id("archive-delete-error")),
            "Couldn't delete from Tavik's cloud (HTTP 500: boom). Nothing was removed \u2014 try again.");
  EXPECT_TRUE(dom.find_by_id("archive-delete-confirm"));
  EXPECT_EQ(rows(dom).size(), 1u);

  // The confirmation is still open with its target set, so the same button can be pressed again
  // without going through the trash icon.
  dom.click(*dom.find_by_id("archive-delete-submit"));
  ASSERT_TRUE(settle_until(dom, [&] { return !dom.find_by_id("archive-delete-confirm"); }));
  EXPECT_TRUE(dom.find_by_id("archive-list-empty"));
  // One request for the failed press and one for the press that succeeded.
  EXPECT_EQ(archive_requests("work"), 2u);
  EXPECT_TRUE(archives::load_cloud_archive_index(kTelegram).empty());
}

TEST_F(ArchiveListViewTest, ACachedCloudCopyIsDeletedThroughTheServiceThenFromTheDevice) {
  // Each pass checks one of the two signs of a cloud copy without the other: first the chat's mark
  // with an empty index, then the id in the index with an unmarked chat.
  for (bool synced : {true, false}) {
    SCOPED_TRACE(synced ? "marked cloud_synced" : "its id in the index");
    // Stored anew in each pass, because the delete of the pass before removed it.
    stand_in().put_state(
        "archives/trip",
        nlohmann::json::parse(archives::archive_chat_to_json(local_chat("x", "Trip", 1)).value()));
    archives::save_archive_chats(kTelegram, {local_chat("trip", "Trip", 2, synced)});
    archives::save_cloud_archive_index(
        kTelegram, synced ? std::vector<CloudArchiveMeta>{} : std::vector{cloud("trip", "Trip", 2, 0)});
    // Both passes use the same path and their requests add up, so the check below compares with
    // the count so far rather than with 1.
    const std::size_t before = archive_requests("trip");
    TestDom dom(ArchiveListView, props());
    dom.click(*dom.find_by_attribute("data-archive-delete", "trip"));
    dom.settle();
    dom.click(*dom.find_by_id("archive-delete-submit"));
    ASSERT_TRUE(settle_until(dom, [&] { return !dom.find_by_id("archive-delete-confirm"); }));
    EXPECT_EQ(archive_requests("trip"), before + 1);
    // The device copy goes too, not just the archive at the service; otherwise the row would come
    // back as a local chat.
    EXPECT_TRUE(archives::load_archive_chats(kTelegram).empty());
    EXPECT_TRUE(archives::load_cloud_archive_index(kTelegram).empty());
    EXPECT_TRUE(dom.find_by_id("archive-list-empty"));
  }
}

TEST_F(ArchiveListViewTest, TheListNeedsNoMessagesToShowItsRows) {
  archives::save_archive_chats(kTelegram, {local_chat("trip", "Trip", 2)});
  // Removed before the screen is mounted, so the count of 2 in the row can only come from the
  // stored entry, not from counting messages.
  std::filesystem::remove_all(bodies_.path());  // the messages are unreadable now
  TestDom dom(ArchiveListView, props());
  EXPECT_EQ(rows(dom),
            std::vector<std::string>{"Trip2 messages \u00b7 imported 05 Mar 2024 14:46Only on this "
                                     "device \u00b7 not uploaded yet\u203a"});
}

TEST_F(ArchiveListViewTest, AnUploadThatEndsWhileTheListShowsMovesItsRowToTheCloudId) {
  archives::save_archive_chats(kTelegram, {local_chat("trip", "Trip", 2)});
  TestDom dom(ArchiveListView, props());
  // Kept from the first draw, so that the test can click the old row after the store has moved on.
  const auto stale = dom.find_by_attribute("data-archive-row", "trip");
  ASSERT_TRUE(stale);
  EXPECT_TRUE(dom.find_by_attribute("data-archive-device-only", "trip"));

  // What an upload does when it ends.
  archives::upsert_cloud_archive_index(kTelegram, cloud("cloud-3", "Trip", 2, 1709650000000));
  (*archive_cloud::ARCHIVE_UPLOADED_AS)["trip"] = "cloud-3";
  // Empties the device list, where "trip" was the one entry. Together with the index entry added
  // above, this leaves a single row, under the new id.
  archives::save_archive_entries(kTelegram, {});
  // There is no settle between the writes and this click, so the row drawn before is still there
  // with its old handler.
  dom.click(*stale);  // a tap that came before the list drew again
  EXPECT_EQ(opened, std::vector<std::string>{"cloud-3"});

  // The writes reach the screen through the watching tasks, so the new row appears only once those
  // have run and the screen is drawn again.
  ASSERT_TRUE(
      settle_until(dom, [&] { return dom.find_by_attribute("data-archive-row", "cloud-3").has_value(); }));
  EXPECT_FALSE(dom.find_by_attribute("data-archive-row", "trip"));
  EXPECT_FALSE(dom.find_by_attribute("data-archive-device-only", "cloud-3")) << "in the cloud now";
  dom.click(*dom.find_by_attribute("data-archive-row", "cloud-3"));
  // The first id came from the old row through the lookup, the second from the new row, whose id
  // has no later one and passes unchanged.
  EXPECT_EQ(opened, (std::vector<std::string>{"cloud-3", "cloud-3"}));
}

// 20,000 archives: the list has their whole height from the start, draws a
// few pages around the place it is scrolled to (the end included, as End or
// the scroll bar takes it), the same count wherever that is, and a list
// opened again (Back and return) is where the reader left it.
TEST_F(ArchiveListViewTest, AListOfTwentyThousandDrawsAFewPagesWhereverItIsScrolledAndKeepsItsPlace) {
  constexpr std::size_t kCount = 20'000;
  std::vector<CloudArchiveMeta> index;
  // The padded numbers make each id and title unique and equally long, such as "cloud-00050", so
  // rows can be found by number.
  for (std::size_t i = 0; i < kCount; ++i)
    index.push_back(cloud(fmt::format("cloud-{:05d}", i), fmt::format("Chat {:05d}", i), 3, 1000));
  archives::save_cloud_archive_index(kTelegram, index);
  // All rows are in the cloud, so each is 66 px high: 20,000 * 66 = 1,320,000 px.
  const double whole = kCount * kArchiveRowHeightPx;
  const auto spacer = [](TestDom& dom, const char* which) {
    const auto found = dom.find_by_attribute("data-archive-spacer", which);
    // Cuts the "px" from the style value to compare the height as a number.
    return std::stod(dom.style(*found, "height")->substr(0, dom.style(*found, "height")->size() - 2));
  };
  const auto scroll = [](TestDom& dom, double top) {
    // Sends the scroll data directly, since the test DOM has no layout to produce it.
    // scroll_height can be 0 because the screen's handler does not read it.
    dom.fire(*dom.find_by_id("archive-list-scroll"), "scroll",
             veltra::ScrollData{.scroll_top = top, .scroll_height = 0, .client_height = 850}, false);
    dom.settle();
  };
  {
    TestDom dom(ArchiveListView, props());
    // Before any scroll the range is the assumed 920 px plus the 600 px margin. 1,520 px ends in
    // row 23, so the first page is enough.
    EXPECT_EQ(rows(dom).size(), kArchiveListPage);
    EXPECT_EQ(spacer(dom, "above"), 0);
    EXPECT_EQ(spacer(dom, "below"), whole - kArchiveListPage * kArchiveRowHeightPx);
    scroll(dom, 1000);
    // The range is now 400 to 2,450 px, rows 6 to 37, still within the first page. The span is
    // equal and the place signal is not set.
    EXPECT_EQ(rows(dom).size(), kArchiveListPage) << "a scroll within the page draws nothing new";

    // The end, as End or the scroll bar takes it.
    scroll(dom, whole - 850);
    // The view ends exactly at the bottom of the list, so the margin below it has nothing left to
    // reach.
    EXPECT_TRUE(dom.find_by_attribute("data-archive-row", "cloud-19999"));
    EXPECT_FALSE(dom.find_by_attribute("data-archive-row", "cloud-00000"));
    EXPECT_LE(rows(dom).size(), 2 * kArchiveListPage);
    EXPECT_EQ(spacer(dom, "below"), 0);
    // Spacer and rows must add up to the full height; a difference would make the scroll bar jump
    // as pages change.
    EXPECT_EQ(spacer(dom, "above") + rows(dom).size() * kArchiveRowHeightPx, whole);

    // Row 3,000 draws what row 50 did.
    scroll(dom, 3'000 * kArchiveRowHeightPx);
    EXPECT_TRUE(dom.find_by_attribute("data-archive-row", "cloud-03000"));
    EXPECT_LE(rows(dom).size(), 2 * kArchiveListPage);
  }
  // The first screen ended with the block above, its signals with it. What this new one starts
  // from is the place kept for the source by the last scroll event.
  TestDom again(ArchiveListView, props());
  EXPECT_TRUE(again.find_by_attribute("data-archive-row", "cloud-03000")) << "back where the reader left it";
  // Shows that the new screen drew the kept place at once instead of starting with the first page.
  EXPECT_FALSE(again.find_by_attribute("data-archive-row", "cloud-00000"));
}

}  // namespace
}  // namespace tavik::archive_views
