/*
 * Drives the real ticket composer and the attachment views on a simulated DOM, with the page's
 * media operations replaced by coroutines that answer from a FakePage. Host copies the composer's
 * signals into variables of this namespace, so a test clicks in the DOM and then reads or sets the
 * staged list directly. A fake upload takes 100 virtual milliseconds, so it stays in progress
 * until the test advances the clock. The second fixture mounts single views of delivered and
 * pending attachments and reads the file viewer's request after a click.
 */
#include "src/ui/settings/support_tickets/ticket_attachments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_view/av1_fallback_video/testing/offline_clips.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/settings/support_tickets/ticket_attachment_views.h"
#include "src/ui/settings/support_tickets/ticket_composer.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/time.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/hooks.h"

namespace tavik::support_tickets {
namespace {

using veltra::testing::TestDom;

// 64 characters, the same length as the run of 'b' that stands for another file's hash below, so
// those cases are refused for their content and not for their length.
const std::string kHash = std::string(60, 'a') + "0f19";
// The hash is a segment of the path, which lets an address be checked against the hash that comes
// with it. The first 18 characters are the scheme and host, so substr(18) leaves the path from its
// leading slash.
const std::string kBlob =
    "https://media.test/v1/media/blob/generations/" + kHash + "/123e4567-e89b-42d3-a456-426614174000";

// Pads on the left with zeros to 32 characters: 7 becomes 31 zeros and a 7, 900 becomes 29 zeros
// and 900.
std::string id_of(int n) {
  std::string id = std::to_string(n);
  return std::string(32 - id.size(), '0') + id;
}

media_upload::PendingAttachment picked_file(int n, std::string mime = "image/png") {
  media_upload::PendingAttachment file;
  file.id = id_of(n);
  file.mime = std::move(mime);
  file.file_name = "f" + std::to_string(n);
  file.byte_size = 100;
  return file;
}

// What the fake page does and what it was asked.
struct FakePage {
  // A vector is a finished pick, and it starts as one without files; a test assigns
  // std::unexpected with a reason to make the picker fail.
  media_upload::StagedFiles picked = std::vector<media_upload::PendingAttachment>{};
  std::vector<std::string> accepts;
  // Answers by staged id; an id without one uploads to kBlob.
  std::map<std::string, std::vector<media_upload::UploadResult>> answers;
  // In the order the uploads started, retries included. An entry is added before the wait, so the
  // size counts uploads begun, not finished.
  std::vector<std::pair<std::string, bool>> prepared;
  std::vector<std::string> deleted;
  // Uploads now inside their 100 ms wait; most_running keeps the highest value seen and so shows
  // whether two ever overlapped.
  int running = 0;
  int most_running = 0;
};

// The operations are free functions, so they reach the running test's FakePage through this
// pointer. It is set from SetUp to TearDown and null otherwise.
FakePage* page = nullptr;

// Hands out a copy, so every further pick gives the same files until the test assigns picked
// again.
veltra::Task<media_upload::StagedFiles> fake_stage(std::string accept) {
  page->accepts.push_back(std::move(accept));
  co_return page->picked;
}

// Records and counts the call before it first suspends, so a test can see a started upload without
// moving the clock. Queued answers are used up one per call: with two failures queued for an id,
// its first and second uploads fail and the third succeeds with kBlob.
veltra::Task<media_upload::UploadResult> fake_prepare(std::string id, bool compress) {
  page->prepared.emplace_back(id, compress);
  page->most_running = std::max(page->most_running, ++page->running);
  co_await veltra::sleep(100);
  --page->running;
  // Looked up after the wait, so an answer queued while the upload runs still counts. An id
  // without answers gets an empty queue here, which means success.
  auto& queued = page->answers[id];
  if (queued.empty()) co_return media_upload::UploadedMedia{kBlob, kHash};
  // Copied out first, because the erase ends the life of the element that front() refers to.
  media_upload::UploadResult answer = queued.front();
  queued.erase(queued.begin());
  co_return answer;
}

// Discards run in a task that outlives its caller, so the pointer is tested here before the id is
// recorded.
veltra::Task<void> fake_delete(std::string id) {
  if (page) page->deleted.push_back(std::move(id));
  co_return;
}

media_upload::UploadResult failed(std::string code) {
  return std::unexpected(media_upload::UploadFailure{code, std::nullopt});
}

// Handles to the signals of the mounted composer, empty until Host has rendered once. They are
// dereferenced without a test, so use them only while the fixture's DOM is up.
std::optional<veltra::Signal<Attachments>> staged;
std::optional<veltra::Signal<std::string>> text;
std::optional<veltra::Signal<bool>> menu;
// Counts the composer's on_send calls; SetUp puts it back to zero because it outlives each test.
int sends = 0;

// Creates the three signals as an owner of the composer would and publishes them on each render.
// The composer gets the same handles, so a set from a test shows in the DOM after the next render.
veltra::Element Host() {
  auto list = veltra::use_signal([] { return Attachments(); });
  auto typed = veltra::use_signal([] { return std::string(); });
  auto open = veltra::use_signal([] { return false; });
  staged = list;
  text = typed;
  menu = open;
  return veltra::component(TicketComposer, {.composer_id = "new",
                                            .placeholder = "Message support",
                                            .text = typed,
                                            .staged = list,
                                            .menu_open = open,
                                            .on_send = [] { ++sends; },
                                            .show_strip = true});
}

class TicketAttachmentsTest : public ::testing::Test {
 protected:
  // The fakes are in place before the composer mounts, so no operation of it can reach the real
  // page.
  void SetUp() override {
    page = &page_;
    sends = 0;
    testing::set_ticket_media_ops({.stage = fake_stage, .prepare = fake_prepare, .delete_raw = fake_delete});
    dom_.emplace(Host);
  }
  // The order matters: the composer is unmounted first, then the tasks it spawned run out while
  // the fakes and page_ still stand, and only then are the operations restored and the pointer
  // cleared. Clearing page earlier would leave a late fake_prepare with a null pointer.
  void TearDown() override {
    dom_.reset();
    veltra::testing::run_until_idle();
    staged.reset();
    text.reset();
    menu.reset();
    file_viewer::close_file_viewer();
    testing::reset_ticket_media_ops();
    page = nullptr;
  }

  // Stages entries as a finished pick leaves them.
  void seed(int count) {
    // Replaces the whole list. The ids start at 900, so they never equal those of picked files,
    // which the tests number from 1.
    Attachments entries;
    for (int n = 0; n < count; ++n) {
      PendingTicketAttachment entry;
      entry.id = id_of(900 + n);
      entry.mime = "image/png";
      entry.name = "seeded";
      // A default record is enough: an entry is ready once it has any record and neither a status
      // nor an upload in progress, so seeded entries take up room without being uploaded.
      entry.uploaded = wire::TicketAttachment();
      entries.push_back(entry);
    }
    staged->set(entries);
    dom_->settle();
  }
  // Goes through the DOM like a user. The first click toggles the menu, so it must be closed
  // beforehand and the list below its limit; otherwise the tile is not there and the lookup has
  // nothing to dereference. On return the files are staged and the first upload is running.
  void pick(PickMode mode) {
    dom_->click(*dom_->find_by_attribute("data-ticket-attach", "new"));
    dom_->click(*dom_->find_by_attribute("data-ticket-attach-entry",
                                         mode == PickMode::Media ? "Photo/Video" : "File"));
  }
  // Lets every upload of the pick finish on the virtual clock.
  void finish_uploads() {
    // Stops as soon as nothing runs and gives up after 40 steps, 4 virtual seconds, so a stuck
    // upload fails the checks that follow instead of hanging. Seven files in a row take seven
    // steps, since the next one starts within the step that ends the last.
    for (int i = 0; i < 40 && page_.running > 0; ++i) dom_->advance(100);
  }
  // Counts the scripts the document was given that contain the text. Scripts add up over the whole
  // test, so an expected count includes earlier picks.
  int toasts(std::string_view text) {
    int n = 0;
    for (const auto& script : dom_->document().scripts()) {
      if (script->source().find(text) != std::string::npos) ++n;
    }
    return n;
  }
  // Use at once and ask again after a change, because the reference points into the current list.
  // An index past the end throws.
  const PendingTicketAttachment& entry(std::size_t i) { return staged->peek().at(i); }
  // The line sits two levels below the tile, inside the column beside the icon, so only
  // grandchildren are searched. Empty means that the tile or its line is not shown.
  std::optional<std::string> line_of(const std::string& id) {
    auto tile = dom_->find_by_attribute("data-ticket-staged", id);
    if (!tile) return std::nullopt;
    for (const auto* child : veltra::testing::element_children(dom_->node(*tile))) {
      for (const auto* line : veltra::testing::element_children(*child)) {
        if (line->attribute("data-ticket-staged-line")) return dom_->text(line->id());
      }
    }
    return std::nullopt;
  }

  // Makes media.test the media host, the one in kBlob; addresses on other hosts are refused.
  api::testing::ScopedServiceHosts hosts_{
      config::ServiceHosts{"chat.test", "accounts.test", "media.test", std::nullopt, std::nullopt}};
  FakePage page_;
  std::optional<TestDom> dom_;
};

// Three seeded entries leave room for seven of the twelve files: 1 to 7 are kept and 8 to 12 lose
// their staged bytes, with one message for all five.
TEST_F(TicketAttachmentsTest, APickPastTenKeepsTheFirstAndDeletesTheRest) {
  seed(3);
  std::vector<media_upload::PendingAttachment> files;
  for (int n = 1; n <= 12; ++n) files.push_back(picked_file(n));
  page_.picked = files;
  pick(PickMode::Media);
  EXPECT_FALSE(menu->peek()) << "a tile closes the menu";
  EXPECT_EQ(page_.accepts, std::vector<std::string>{"image/*,video/*"});
  ASSERT_EQ(staged->peek().size(), 10u);
  // The seeds hold indexes 0 to 2, so file 1 is at 3 and file 7 at 9.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(entry(2 + n).id, id_of(n));
  EXPECT_EQ(page_.deleted, (std::vector<std::string>{id_of(8), id_of(9), id_of(10), id_of(11), id_of(12)}));
  EXPECT_EQ(toasts("You can attach up to 10 files."), 1);
  finish_uploads();
  // One after another, in list order, compressed as photos.
  EXPECT_EQ(page_.most_running, 1);
  ASSERT_EQ(page_.prepared.size(), 7u);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(page_.prepared[n - 1], std::make_pair(id_of(n), true));
  EXPECT_TRUE(
      std::all_of(staged->peek().begin(), staged->peek().end(), [](const auto& e) { return e.ready(); }));

  // At ten the attach button is dim and opens nothing.
  const auto button = *dom_->find_by_attribute("data-ticket-attach", "new");
  // The dimming is only style, so the click has to be tried as well: the handler itself must
  // refuse to open the menu.
  EXPECT_EQ(dom_->style(button, "opacity"), "0.45");
  dom_->click(button);
  EXPECT_FALSE(menu->peek());
  EXPECT_FALSE(dom_->find_by_attribute("data-ticket-attach-menu", "new"));
}

// Only the reason "cancelled" stays silent. The second failure shows the message once, and neither
// of them stages anything.
TEST_F(TicketAttachmentsTest, PickerFailuresAndAFilePick) {
  page_.picked = std::unexpected(std::string("cancelled"));
  pick(PickMode::Media);
  EXPECT_EQ(toasts("Couldn't open that attachment."), 0);
  page_.picked = std::unexpected(std::string("idb_open_timeout"));
  pick(PickMode::File);
  EXPECT_EQ(toasts("Couldn't open that attachment."), 1);
  EXPECT_TRUE(staged->peek().empty());

  // A file pick takes any file, uncompressed; a blank name is the word for the type.
  media_upload::PendingAttachment blank = picked_file(1, "application/octet-stream");
  blank.file_name = "";
  // 2^63 is one more than a signed 64-bit size can hold. The entry and its uploaded record must
  // both show the largest signed value, not a negative one.
  blank.byte_size = std::uint64_t{1} << 63;
  page_.picked = std::vector{blank};
  pick(PickMode::File);
  EXPECT_EQ(page_.accepts.back(), "");
  ASSERT_EQ(staged->peek().size(), 1u);
  EXPECT_EQ(entry(0).name, "File");
  EXPECT_EQ(entry(0).byte_size, std::numeric_limits<std::int64_t>::max());
  // The fake's 100 ms have not passed yet, so this sees the entry in the middle of its upload.
  EXPECT_TRUE(entry(0).uploading);
  EXPECT_EQ(line_of(id_of(1)), "Uploading\u2026");
  finish_uploads();
  EXPECT_EQ(page_.prepared, (std::vector<std::pair<std::string, bool>>{{id_of(1), false}}));
  ASSERT_TRUE(entry(0).uploaded);
  EXPECT_EQ(entry(0).uploaded->size(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(entry(0).uploaded->kind(), "file");
}

// Runs one file per case through a pick and checks the entry, its record and its tile. The status
// gives the text and the red border, while waiting alone decides on Retry: a file that is too
// large gets no Retry, a network failure or timeout does. An answer whose address is not a blob
// address, or whose hash differs from the one in the address, counts as a failure that can be
// tried again.
TEST_F(TicketAttachmentsTest, UploadOutcomes) {
  const struct {
    std::string mime;
    std::optional<media_upload::UploadResult> answer;  // none: uploaded to kBlob
    std::optional<std::string> status;
    bool waiting;
    std::string kind;  // of the uploaded record, "" when none
  } cases[] = {
      {"image/png", std::nullopt, std::nullopt, false, "image"},
      {"video/mp4", std::nullopt, std::nullopt, false, "video"},
      {"application/pdf", std::nullopt, std::nullopt, false, "file"},
      {"image/png", failed("media_too_large"), "Upload failed \u2014 file too large", false, ""},
      {"image/png", failed("presign_http_403"), "Upload failed \u2014 not allowed", false, ""},
      {"image/png", failed("presign_network: connection refused"), "Waiting for connection", true, ""},
      {"image/png", failed("upload_eval_timeout"), "Waiting for connection", true, ""},
      {"image/png", media_upload::UploadedMedia{"javascript:alert(1)", kHash},
       "Upload response was invalid. Tap Retry.", true, ""},
      {"image/png", media_upload::UploadedMedia{kBlob, std::string(64, 'b')},
       "Upload response was invalid. Tap Retry.", true, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mime + " " + c.status.value_or("uploaded"));
    ++n;
    // Cases without an answer queue nothing and so take the fake's default success. Each case has
    // its own id, so no answer reaches a later one.
    if (c.answer) page_.answers[id_of(n)] = {*c.answer};
    page_.picked = std::vector{picked_file(n, c.mime)};
    // Emptied so that entry(0) is this case's file and the size check can ask for exactly one.
    staged->set({});
    pick(PickMode::File);
    finish_uploads();
    ASSERT_EQ(staged->peek().size(), 1u);
    EXPECT_FALSE(entry(0).uploading);
    EXPECT_EQ(entry(0).status, c.status);
    EXPECT_EQ(entry(0).waiting, c.waiting);
    EXPECT_EQ(entry(0).uploaded.has_value(), !c.kind.empty());
    if (entry(0).uploaded) {
      EXPECT_EQ(entry(0).uploaded->url(), kBlob);
      EXPECT_EQ(entry(0).uploaded->kind(), c.kind);
      EXPECT_EQ(entry(0).uploaded->mime(), c.mime);
      EXPECT_EQ(entry(0).uploaded->content_hash(), kHash);
      EXPECT_EQ(entry(0).uploaded->name(), "f" + std::to_string(n));
    }
    // A failed entry: red border and red line; Retry only while it waits.
    const auto tile = *dom_->find_by_attribute("data-ticket-staged", id_of(n));
    EXPECT_EQ(dom_->style(tile, "border").value_or("").find("#FF3B30") != std::string::npos,
              c.status.has_value());
    EXPECT_EQ(dom_->find_by_attribute("data-ticket-staged-retry", id_of(n)).has_value(), c.waiting);
  }
}

TEST_F(TicketAttachmentsTest, RetriesOfTheUserAndTheFourSecondPass) {
  // File 1 fails in the pick's own upload and again after the user's Retry; its third upload,
  // started by the pass, finds the queue empty and succeeds. File 2 fails for good, so it must
  // never go again.
  page_.answers[id_of(1)] = {failed("put_network"), failed("put_network")};
  page_.answers[id_of(2)] = {failed("media_too_large")};
  page_.picked = std::vector{picked_file(1), picked_file(2)};
  pick(PickMode::Media);
  finish_uploads();
  ASSERT_EQ(page_.prepared.size(), 2u);
  EXPECT_EQ(entry(0).status, std::string(kWaitingForConnection));

  // The user's Retry: the status goes while it uploads, and comes back.
  dom_->click(*dom_->find_by_attribute("data-ticket-staged-retry", id_of(1)));
  // Checked before the clock moves: Retry has to clear the old status at the start of the upload,
  // not when it ends.
  EXPECT_TRUE(entry(0).uploading);
  EXPECT_FALSE(entry(0).status);
  finish_uploads();
  ASSERT_EQ(page_.prepared.size(), 3u);
  EXPECT_EQ(entry(0).status, std::string(kWaitingForConnection));

  TicketsState s;
  s.new_attachments = *staged;
  s.reply_attachments = *staged;  // the pass reads both lists; one serves here
  // The pass loops for as long as its owner lives. This scope ends with the test body, before
  // TearDown runs the remaining tasks until idle.
  veltra::TaskScope scope;
  scope.spawn(upload_ticket_attachments(s));
  // One full interval brings the first pass. Only the waiting entry goes, as the fourth upload;
  // the other has a status but no waiting mark.
  dom_->advance(kAttachmentRetryMs);
  finish_uploads();
  ASSERT_EQ(page_.prepared.size(), 4u);
  EXPECT_EQ(page_.prepared[3].first, id_of(1));
  EXPECT_TRUE(entry(0).ready());
  EXPECT_EQ(entry(1).status, "Upload failed \u2014 file too large");
  // Three more intervals, 12 seconds, in which neither the finished entry nor the described
  // failure may start an upload.
  dom_->advance(3 * kAttachmentRetryMs);
  EXPECT_EQ(page_.prepared.size(), 4u) << "a described failure waits for the user";

  // An uploaded entry that was marked waiting (its send failed) only loses its marks.
  staged->with_mut([](Attachments& all) {
    // Puts the marks on an entry that already has its record. The pass must clear them without a
    // fifth upload, which would send the same bytes twice.
    all[0].status = std::string(kWaitingForConnection);
    all[0].waiting = true;
  });
  dom_->advance(kAttachmentRetryMs);
  EXPECT_EQ(page_.prepared.size(), 4u);
  EXPECT_TRUE(entry(0).ready());
}

// Each pick uploads its own files in order, but two picks can overlap: file 1 runs, file 3 joins
// it from the second pick, and file 2 starts only when file 1 is through. That makes three uploads
// and at most two at once.
TEST_F(TicketAttachmentsTest, RemoveDuringAnUploadLeavesNothingBehind) {
  page_.picked = std::vector{picked_file(1), picked_file(2)};
  pick(PickMode::Media);
  ASSERT_EQ(page_.running, 1);
  // A second pick meanwhile uploads at once: each upload has its own slot in the page.
  page_.picked = std::vector{picked_file(3)};
  pick(PickMode::File);
  EXPECT_TRUE(entry(2).uploading);
  EXPECT_EQ(page_.running, 2);
  // Removes the entry while its upload is still in its wait. The staged bytes go at once, and the
  // answer that arrives later must find no entry with this id and change nothing.
  dom_->click(*dom_->find_by_attribute("data-ticket-staged-remove", id_of(1)));
  EXPECT_EQ(page_.deleted, std::vector<std::string>{id_of(1)});
  finish_uploads();
  ASSERT_EQ(staged->peek().size(), 2u);
  EXPECT_EQ(entry(0).id, id_of(2));
  EXPECT_TRUE(entry(0).ready());
  EXPECT_TRUE(entry(1).ready());
  EXPECT_EQ(page_.most_running, 2);
  EXPECT_EQ(page_.prepared.size(), 3u);
}

// Text is present from the start, so each refusal here comes from the entry: first because it is
// uploading, then because it shows a status. Removing it frees the send.
TEST_F(TicketAttachmentsTest, SendingWaitsForEveryEntry) {
  text->set("Please help");
  page_.answers[id_of(1)] = {failed("media_too_large")};
  page_.picked = std::vector{picked_file(1)};
  pick(PickMode::Media);
  // Looks the button up on each call, since a render in between may have replaced it.
  const auto send = [&] { dom_->click(*dom_->find_by_attribute("data-ticket-send", "new")); };
  send();
  EXPECT_EQ(sends, 0) << "while uploading";
  finish_uploads();
  send();
  EXPECT_EQ(sends, 0) << "while an entry shows a status";
  dom_->click(*dom_->find_by_attribute("data-ticket-staged-remove", id_of(1)));
  send();
  EXPECT_EQ(sends, 1);

  // Uploaded alone is enough; a disabled composer never sends.
  Attachments uploaded(1);
  // An empty record counts, because the rule asks only whether there is one.
  uploaded[0].uploaded = wire::TicketAttachment();
  EXPECT_TRUE(ticket_send_allowed("", uploaded, false));
  EXPECT_FALSE(ticket_send_allowed("", {}, false));
  EXPECT_FALSE(ticket_send_allowed("hi", uploaded, true));
}

// Shows that the limit counts characters and not bytes or UTF-16 units. 4095 two-byte letters and
// one four-byte emoji make exactly 4096 characters in 8194 bytes, so the emoji stays whole and
// "tail" goes; in UTF-16 units the emoji would already end at 4097.
TEST_F(TicketAttachmentsTest, PastedTextIsCutToItsFirst4096Characters) {
  const auto field = *dom_->find_by_attribute("data-ticket-field", "new");
  EXPECT_EQ(dom_->attribute(field, "maxlength"), "4096");
  std::string pasted;
  for (int i = 0; i < 4095; ++i) pasted += "\u00E9";  // two bytes, one character
  dom_->input(field, pasted + "\U0001F600" + "tail");
  EXPECT_EQ(text->peek(), pasted + "\U0001F600");
  dom_->input(field, "short");
  EXPECT_EQ(text->peek(), "short");
}

// The icon follows the type even when the upload failed, as it does for the first file here.
TEST_F(TicketAttachmentsTest, TheStripShowsTheIconByType) {
  page_.picked =
      std::vector{picked_file(1, "image/jpeg"), picked_file(2, "video/mp4"), picked_file(3, "text/plain")};
  page_.answers[id_of(1)] = {failed("x_network")};
  pick(PickMode::File);
  finish_uploads();
  std::vector<std::string> icons;
  for (int n = 1; n <= 3; ++n) {
    const auto tile = *dom_->find_by_attribute("data-ticket-staged", id_of(n));
    // The icon is the tile's first child; the name and status column comes after it.
    icons.push_back(dom_->text(veltra::testing::element_children(dom_->node(tile)).front()->id()));
  }
  EXPECT_EQ(icons, (std::vector<std::string>{"\U0001F5BC\uFE0F", "\u25B6", "\U0001F4CE"}));
  EXPECT_EQ(line_of(id_of(1)), "Waiting for connection");
}

// The hash is kHash whatever the address, so an address with another hash in its path does not
// match its own record. The size of 2048 is what the chip shows as 2.0 KB.
wire::TicketAttachment attachment(std::string url, std::string kind, std::string mime,
                                  std::string name = "a") {
  wire::TicketAttachment a;
  a.set_url(std::move(url));
  a.set_kind(std::move(kind));
  a.set_mime(std::move(mime));
  a.set_name(std::move(name));
  a.set_size(2048);
  a.set_content_hash(kHash);
  return a;
}

class TicketAttachmentViewsTest : public ::testing::Test {
 protected:
  // The viewer's request is a global signal that would carry over into the next test. Tasks run
  // out first, so none can set it again after the reset.
  void TearDown() override {
    veltra::testing::run_until_idle();
    veltra::reset_all_global_signals();
  }

  api::testing::ScopedServiceHosts hosts_{
      config::ServiceHosts{"chat.test", "accounts.test", "media.test", std::nullopt, std::nullopt}};
  chat_view::av1_fallback_video::testing::OfflineClips clips_;
};

// The kind or the type can make an attachment a picture, and an address without its host is
// completed to the full one. An address that is refused falls back to the file chip whatever the
// kind: the address stays out of the markup and a click opens nothing.
TEST_F(TicketAttachmentViewsTest, EachKindShowsInlineFromTheBlobAddressOnly) {
  const struct {
    const char* what;
    wire::TicketAttachment a;
    std::string shown;                  // its data-ticket-attachment
    std::optional<std::string> opened;  // the viewer's URL after a click
  } cases[] = {
      {"image by kind", attachment(kBlob, "image", "application/octet-stream"), "image", kBlob},
      {"image by mime", attachment(kBlob, "file", "image/png"), "image", kBlob},
      {"the host may be left out", attachment(kBlob.substr(18), "image", "image/png"), "image", kBlob},
      {"video", attachment(kBlob, "video", "video/mp4"), "video", std::nullopt},
      {"av1", attachment(kBlob, "video", "video/av1"), "av1", std::nullopt},
      {"file", attachment(kBlob, "file", "application/pdf"), "file", kBlob},
      {"javascript:", attachment("javascript:alert(1)", "image", "image/png"), "file", std::nullopt},
      {"http:", attachment("http://media.test" + kBlob.substr(18), "image", "image/png"), "file",
       std::nullopt},
      {"another host", attachment("https://evil.test" + kBlob.substr(18), "video", "video/mp4"), "file",
       std::nullopt},
      {"another content's blob",
       attachment("https://media.test/v1/media/blob/generations/" + std::string(64, 'b') +
                      "/123e4567-e89b-42d3-a456-426614174000",
                  "file", "application/pdf"),
       "file", std::nullopt},
      {"a blob: address", attachment("blob:https://media.test/x", "image", "image/png"), "file",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Closes what the last case opened; otherwise a case that expects no request would still see
    // the earlier address.
    file_viewer::close_file_viewer();
    TestDom dom(TicketAttachmentView, {c.a});
    const auto node = dom.find_by_attribute("data-ticket-attachment", c.shown);
    ASSERT_TRUE(node) << dom.html();
    EXPECT_EQ(dom.html().find("javascript:"), std::string::npos);
    EXPECT_EQ(dom.html().find("evil.test"), std::string::npos);
    if (c.shown == "image" || c.shown == "video") EXPECT_EQ(dom.attribute(*node, "src"), kBlob);
    dom.click(*node);
    const auto& open = file_viewer::FILE_VIEWER_REQUEST.peek();
    EXPECT_EQ(open ? std::optional(open->url) : std::nullopt, c.opened);
  }
  // Exactly one address, since a single case has the av1 type. The other video goes straight into
  // its element's src.
  EXPECT_EQ(clips_.asked(), std::vector<std::string>{kBlob}) << "the av1 clip plays from the blob address";
}

TEST_F(TicketAttachmentViewsTest, PictureChipAndVideoAttributes) {
  // With an empty name the view uses "Photo", both as the alt text and as the name it passes to
  // the viewer.
  TestDom picture(TicketAttachmentView, {attachment(kBlob, "image", "image/png", "")});
  const auto img = *picture.find_by_attribute("data-ticket-attachment", "image");
  EXPECT_EQ(picture.attribute(img, "data-app-orig"), kBlob);
  EXPECT_EQ(picture.attribute(img, "alt"), "Photo");
  EXPECT_EQ(picture.attribute(img, "loading"), "lazy");
  picture.click(img);
  EXPECT_EQ(file_viewer::FILE_VIEWER_REQUEST.peek(),
            (file_viewer::FileViewerRequest{kBlob, "image/png", "Photo"}));

  TestDom chip(TicketAttachmentView, {attachment(kBlob, "file", "application/pdf", "report.pdf")});
  // The text is icon, name and size run together, because the gaps between them are layout and not
  // characters.
  EXPECT_EQ(chip.text(*chip.find_by_attribute("data-ticket-attachment", "file")),
            "\U0001F4CEreport.pdf2.0 KB");

  TestDom clip(TicketAttachmentView, {attachment(kBlob, "video", "video/mp4")});
  const auto v = *clip.find_by_attribute("data-ticket-attachment", "video");
  EXPECT_TRUE(clip.attribute(v, "controls"));
  EXPECT_TRUE(clip.attribute(v, "playsinline"));
  EXPECT_EQ(clip.attribute(v, "preload"), "metadata");
}

// A preview shows only when the type is a picture and the address is a blob: one. The second case
// fails on the address, the third on the type. An entry without a status reads as waiting for a
// connection.
TEST_F(TicketAttachmentViewsTest, APendingReplyShowsItsStatusAndOnlyABlobPreview) {
  const struct {
    std::string mime;
    std::optional<std::string> preview, status;
    bool picture;
    std::string line;
  } cases[] = {
      {"image/png", "blob:tavik://app/1", std::nullopt, true, "\u25F7 Waiting for connection"},
      {"image/png", "https://evil.test/x.png", "Upload failed \u2014 file too large", false,
       "\u25F7 Upload failed \u2014 file too large"},
      {"application/pdf", "blob:tavik://app/2", std::nullopt, false, "\u25F7 Waiting for connection"},
  };
  for (const auto& c : cases) {
    PendingTicketAttachment entry;
    entry.id = "p1";
    entry.name = "shot.png";
    entry.mime = c.mime;
    entry.preview_url = c.preview;
    entry.status = c.status;
    TestDom dom(PendingTicketAttachmentView, {entry, "me"});
    const auto preview = dom.find_by_attribute("data-ticket-pending-preview", "");
    EXPECT_EQ(preview.has_value(), c.picture) << c.mime;
    if (preview) EXPECT_EQ(dom.attribute(*preview, "src"), c.preview);
    EXPECT_EQ(dom.html().find("evil.test"), std::string::npos);
    EXPECT_EQ(dom.text(*dom.find_by_attribute("data-ticket-pending-status", "")), c.line);
  }
}

}  // namespace
}  // namespace tavik::support_tickets
