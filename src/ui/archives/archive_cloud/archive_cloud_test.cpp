#include "src/ui/archives/archive_cloud/archive_cloud.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::archive_cloud {
namespace {

using archives::ArchiveChat;
using archives::ArchiveMessage;
using archives::ArchiveSource;
using nlohmann::json;

// Both the path the faults match and the path uploads() counts, so a scripted failure and its
// count speak of the same requests.
constexpr const char* kUpload = "/v1/archives/upload";
constexpr ArchiveSource kWhatsApp = ArchiveSource::WhatsApp;

// A global signal takes a function that makes its first value, not the value itself; these three
// serve the signals below.
std::uint64_t zero() { return 0; }
std::optional<std::string> none() { return std::nullopt; }
std::optional<ArchiveDeleteTarget> no_target() { return std::nullopt; }
// They play the list view's state that delete_cloud_archive writes to. Being globals they can
// outlive one test, so the test that counts refreshes sets REFRESH to 0 before it expects 1.
veltra::GlobalSignal<std::uint64_t> REFRESH{zero};
veltra::GlobalSignal<std::optional<ArchiveDeleteTarget>> DELETE_TARGET{no_target};
veltra::GlobalSignal<std::optional<std::string>> DELETE_ERROR{none};

// Four messages from three distinct senders (Ann twice), so an upload must report 4 messages and 3
// participants. With `synced` true the chat is a fetched copy, which the upload passes leave
// alone.
ArchiveChat chat(std::string id, bool synced = false) {
  ArchiveChat c;
  c.id = std::move(id);
  c.title = "Family";
  c.current_user = "Ann";
  c.imported_at = 1700000000;
  c.cloud_synced = synced;
  for (const char* sender : {"Ann", "Bob", "Ann", "System"}) {
    ArchiveMessage m;
    // The size is read before the push, so the ids run 1, 2, 3, 4.
    m.id = static_cast<std::uint32_t>(c.messages.size() + 1);
    m.sender = sender;
    m.body = "hi";
    // `sender` is a const char*, and == between two of those compares addresses; the string_view
    // makes it compare the text.
    m.is_system = std::string_view(sender) == "System";
    c.messages.push_back(std::move(m));
  }
  return c;
}

// Keeps the list's order, so a comparison with an expected vector also checks that entries were
// not moved.
std::vector<std::string> ids(const std::vector<ArchiveChat>& chats) {
  std::vector<std::string> out;
  for (const auto& c : chats) out.push_back(c.id);
  return out;
}

// Names rather than ids, because a test does not know beforehand which cloud id an upload will
// get.
std::vector<std::string> index_names(ArchiveSource source) {
  std::vector<std::string> out;
  for (const auto& m : archives::load_cloud_archive_index(source)) out.push_back(m.display_name);
  return out;
}

// Chats as an import hands them on: their bodies written, entries only.
std::vector<archives::ArchiveEntry> imported(const std::vector<ArchiveChat>& chats) {
  std::vector<archives::ArchiveEntry> entries;
  // value() throws when a body cannot be written, which ends the test here instead of letting it
  // fail later on a missing chat.
  for (const auto& c : chats)
    entries.push_back(archives::store_archive_body(archives::archive_body_folder(), c).value());
  return entries;
}

class ArchiveCloud : public api::StandInTest {
 protected:
  // Declared before folder_, which is initialised from it: members are initialised in the order of
  // their declaration.
  archives::testing::TemporaryBodyFolder bodies_;
  const std::filesystem::path folder_ = bodies_.path();

  // Sets no count, unlike the one-shot faults; the test that uses it resets the service before it
  // scripts another answer for the same path.
  static void list_answers(const std::string& body) {
    stand_in().add_fault(
        {{"service", "chat_api"}, {"method", "GET"}, {"path", "/v1/archives"}, {"body", body}});
  }

  // The stored JSON carries "other-id" on purpose: a fetch that kept the id found in the JSON, not
  // the one it asked for, would show up in the list under that name.
  static void put_cloud_archive(const std::string& id, const std::string& title) {
    ArchiveChat stored = chat("other-id");
    stored.title = title;
    stand_in().put_state("archives/" + id, json::parse(archives::archive_chat_to_json(stored).value()));
  }

  // The next list answers 300 ms late.
  static void delay_next_list() {
    // The delay opens a window in which the request has arrived but its answer has not, and a test
    // signs out or changes the index there.
    stand_in().add_fault({{"service", "chat_api"},
                          {"method", "GET"},
                          {"path", "/v1/archives"},
                          {"action", "delay"},
                          {"delay_ms", 300},
                          {"count", 1}});
  }

  // Counts requests that arrived, not uploads that succeeded: a refused or cut one counts too.
  static std::size_t uploads() { return stand_in().requests("chat_api", kUpload).size(); }
  // Only the next upload fails, so a second pass in the same test can succeed. A 500 leaves the
  // chat pending for that pass, while a 413 marks it too large and takes it out of later passes.
  static void fail_next_upload(int status = 500) {
    stand_in().add_fault({{"service", "chat_api"}, {"path", kUpload}, {"status", status}, {"count", 1}});
  }
};

TEST_F(ArchiveCloud, AnUploadedChatIsInTheIndexAndNotTheList) {
  run(upload_new_archives(kWhatsApp, imported({chat("family-1")})));
  EXPECT_TRUE(archives::load_archive_chats(kWhatsApp).empty());
  auto index = archives::load_cloud_archive_index(kWhatsApp);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].display_name, "Family");

  auto sent = stand_in().requests("chat_api", kUpload);
  ASSERT_EQ(sent.size(), 1u);
  // The body is JSON whose archive_json member is itself JSON text in a string, so it is decoded
  // twice: here, and again below, where the result must equal the chat that was imported.
  const json body = json::parse(sent[0].at("body_text").get<std::string>());
  EXPECT_EQ(body.at("participant_count"), 3) << "Ann, Bob and System";
  EXPECT_EQ(body.at("message_count"), 4);
  EXPECT_EQ(body.at("source"), "whatsapp");
  EXPECT_EQ(archives::archive_chat_from_json(body.at("archive_json").get<std::string>()).value(),
            chat("family-1"));
}

TEST_F(ArchiveCloud, AnUploadedChatOpensUnderItsCloudIdAndItsBodyFileGoes) {
  run(upload_new_archives(kWhatsApp, imported({chat("family-1")})));
  const auto index = archives::load_cloud_archive_index(kWhatsApp);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(current_archive_id("family-1"), index[0].id) << "a row drawn before the upload ended";
  // An id with no upload recorded comes back unchanged, so callers may pass any archive's id.
  EXPECT_EQ(current_archive_id("other"), "other");
  // A folder that was removed and one that is merely empty both count as cleaned up. The exists
  // test must come first, because is_empty throws for a missing path.
  EXPECT_TRUE(!std::filesystem::exists(folder_) || std::filesystem::is_empty(folder_));
}

// The pass the Log Out confirmation runs: what is pending goes up, a chat
// the service refused for its size is not offered again, and a fetched copy
// is left alone; a failure leaves the chat on this device for the next try.
TEST_F(ArchiveCloud, TheUploadPassSendsOnlyWhatIsPending) {
  archives::save_archive_chats(kWhatsApp, {chat("pending-1"), chat("copy", true)});
  // The too-large mark sits on the entry, so the list is read back as entries, gains a third one
  // that carries the mark, and is saved again together with the two it held.
  auto refused = archives::load_archive_entries(kWhatsApp);
  refused.push_back(archives::store_archive_body(folder_, chat("huge")).value());
  refused.back().too_large_for_cloud = true;
  archives::save_archive_entries(kWhatsApp, refused);
  archives::save_archive_chats(ArchiveSource::Telegram, {chat("pending-2")});

  // WhatsApp's turn comes before Telegram's, so the one failure meets "pending-1" and "pending-2"
  // goes through: two requests, one success.
  fail_next_upload();
  run(upload_unsynced_archives());
  EXPECT_EQ(uploads(), 2u);
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)),
            (std::vector<std::string>{"pending-1", "copy", "huge"}))
      << "the failed upload stays on this device";
  EXPECT_EQ(archives::load_archive_entries(ArchiveSource::Telegram).size(), 0u);
  // "pending-1" and "huge" exist only here; "copy" is cloud_synced and is not counted. Once
  // "pending-1" is uploaded below, "huge" alone is left and the count is 1.
  EXPECT_EQ(archives::device_only_archive_count(), 2u);

  run(upload_unsynced_archives());
  // The second pass adds one request, for "pending-1": 2 + 1 = 3. Offering "huge" or "copy" as
  // well would make it more.
  EXPECT_EQ(uploads(), 3u);
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), (std::vector<std::string>{"copy", "huge"}));
  EXPECT_EQ(archives::device_only_archive_count(), 1u);
}

TEST_F(ArchiveCloud, AnArchiveTheServiceRefusesForItsSizeIsMarkedSaidOnceAndNotRetried) {
  // A toast reaches the page as a script, so a fake document has to be installed before the upload
  // runs in order to catch it.
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed(page);
  fail_next_upload(413);
  run(upload_new_archives(kWhatsApp, imported({chat("huge")})));
  auto entries = archives::load_archive_entries(kWhatsApp);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].too_large_for_cloud);
  EXPECT_FALSE(entries[0].cloud_synced);
  ASSERT_NE(page.last(), nullptr);
  EXPECT_NE(page.last()->source().find("is too large for Tavik's cloud"), std::string::npos);
  // Taken after the toast was shown, so that an unchanged count after two more syncs proves
  // neither of them repeated it.
  const auto scripts = page.scripts().size();

  run(sync_unsynced_archives());
  run(sync_unsynced_archives());
  EXPECT_EQ(uploads(), 1u) << "not offered to the service again";
  EXPECT_EQ(page.scripts().size(), scripts) << "said once";
  EXPECT_EQ(archives::load_archive_chats(kWhatsApp).at(0).messages.size(), 4u) << "kept on this device";
}

TEST_F(ArchiveCloud, ASyncMovesAnEarlierVersionsInlineMessagesToABodyFile) {
  ArchiveChat old = chat("old");
  old.messages[0].body = "kept word for word";
  // Writes the encoded list straight to the store, messages inline. Saving through
  // save_archive_chats would not set up the state that the sync has to convert.
  app_client_store::set_encoded_value(archives::archive_list_key(kWhatsApp),
                                      archives::encode_archive_chats({old}));
  // The upload has to fail: a success would take the entry out of the list and remove its body
  // file, leaving nothing to check.
  fail_next_upload();
  run(sync_unsynced_archives());
  const auto entries = archives::load_archive_entries(kWhatsApp);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].body_file.empty());
  // Searches the raw stored bytes, because a loaded chat shows its messages whether they come from
  // the list or from a body file.
  EXPECT_EQ(app_client_store::stored_bytes(archives::archive_list_key(kWhatsApp))->find("kept word for word"),
            std::string::npos)
      << "the next start reads no message with the store";
  // Loading puts the entry and its body file together again, and the result must equal the whole
  // chat, so moving the messages lost nothing.
  EXPECT_EQ(archives::load_archive_chats(kWhatsApp), std::vector<ArchiveChat>{old});
  EXPECT_EQ(bodies_.files(), 1u);
}

TEST_F(ArchiveCloud, AFailedUploadStaysLocalUntilTheNextSync) {
  fail_next_upload();
  ArchiveChat broken = chat("broken");
  // The byte ff occurs in no valid UTF-8 text, so no upload body can be made for this chat and no
  // request goes out. The one scripted failure is therefore spent on "family-1". The space after
  // ff also ends the hex escape.
  broken.title = "not \xff UTF-8";
  run(upload_new_archives(kWhatsApp, imported({chat("family-1"), broken})));
  auto kept = archives::load_archive_chats(kWhatsApp);
  EXPECT_EQ(ids(kept), (std::vector<std::string>{"family-1", "broken"}));
  for (const auto& c : kept) EXPECT_FALSE(c.cloud_synced);
  EXPECT_EQ(uploads(), 1u) << "a chat that cannot be written as JSON is not sent";

  // A synced chat is the only entry of its source, so the sync has nothing to upload there; this
  // shows the list is written back all the same.
  archives::save_archive_chats(ArchiveSource::Telegram, {chat("cached", true)});
  run(sync_unsynced_archives());
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), std::vector<std::string>{"broken"});
  EXPECT_EQ(index_names(kWhatsApp), std::vector<std::string>{"Family"});
  EXPECT_EQ(ids(archives::load_archive_chats(ArchiveSource::Telegram)), std::vector<std::string>{"cached"});
  // One request from the import and one from the sync, both for "family-1". "broken" is tried
  // again by the sync but again fails before anything is sent.
  EXPECT_EQ(uploads(), 2u) << "the cached copy is not uploaded again";
  EXPECT_TRUE(app_client_store::stored_bytes("app.chat.archives.telegram")) << "written even unchanged";
  EXPECT_FALSE(app_client_store::stored_bytes("app.chat.archives.wechat")) << "an empty source is skipped";
}

// The service kept the archive but its answer was cut: the retry at the next
// start names the same archive and ends with one cloud copy and one row.
TEST_F(ArchiveCloud, ARetryAfterACutUploadAnswerKeepsOneCloudCopy) {
  // What other tests uploaded stays with the stand-in (and their leftover
  // tasks may still change it), so only the copies of this archive's own id
  // count; the id is new to it.
  const auto copies_of = [](const std::string& own_id) {
    std::size_t copies = 0;
    for (const auto& kept : stand_in().get_state("archives").at("archives")) {
      // An archive may come without an own_id, or with one that is not a string, so the iterator
      // is tested before it is read and the type before the comparison.
      const auto id = kept.find("own_id");
      copies += id != kept.end() && id->is_string() && *id == own_id ? 1 : 0;
    }
    return copies;
  };
  // Starting from none, the single copy expected at the end can only come from this test's two
  // uploads.
  ASSERT_EQ(copies_of("cut-1"), 0u);
  // The service handles the request and stores the archive, but only the first 5 bytes of its
  // answer arrive. That is not complete JSON, so to the client the upload has failed.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", kUpload},
                        {"action", "truncate"},
                        {"truncate_after", 5},
                        {"count", 1}});
  run(upload_new_archives(kWhatsApp, imported({chat("cut-1")})));
  // With no readable answer there is no cloud id to index, so the chat must stay in the local
  // list; that is what makes the next sync send it again.
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), std::vector<std::string>{"cut-1"});
  EXPECT_TRUE(archives::load_cloud_archive_index(kWhatsApp).empty());

  run(sync_unsynced_archives());
  EXPECT_EQ(uploads(), 2u);
  EXPECT_TRUE(archives::load_archive_chats(kWhatsApp).empty());
  EXPECT_EQ(index_names(kWhatsApp), std::vector<std::string>{"Family"});
  // Two requests but one copy: the retry carries the same own id, by which the service recognises
  // the archive it already holds.
  EXPECT_EQ(copies_of("cut-1"), 1u);
}

// A service that de-duplicates nothing keeps the cut upload and its retry
// as two copies and lists both: the index, and so the list view, holds one.
TEST_F(ArchiveCloud, TwoCopiesOfOneUploadFromADuplicatingServiceAreIndexedOnce) {
  // Other tests' archives stay with the stand-in: this one has a title of
  // its own.
  ArchiveChat twice = chat("twice-1");
  twice.title = "Twice";
  // std::count returns a signed number, hence the comparisons with 1 and not 1u.
  const auto indexed = [] {
    const auto names = index_names(kWhatsApp);
    return std::count(names.begin(), names.end(), "Twice");
  };
  // The switch is part of the service's state, so it is turned off right after each sync, before
  // an assertion can end the test and leave it on for others.
  const auto duplicating = [](bool on) {
    stand_in().put_state("archive-service", {{"keep_duplicates", on}});
  };
  duplicating(true);
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", kUpload},
                        {"action", "truncate"},
                        {"truncate_after", 5},
                        {"count", 1}});
  run(upload_new_archives(kWhatsApp, imported({twice})));
  run(sync_unsynced_archives());
  duplicating(false);
  std::vector<std::string> copies;
  for (const auto& kept : stand_in().get_state("archives").at("archives")) {
    // The default is a JSON null, which simply compares unequal to the text, so archives without
    // an own_id are passed over without an error.
    if (kept.value("own_id", nlohmann::json()) == "twice-1") copies.push_back(kept.at("id"));
  }
  EXPECT_EQ(copies.size(), 2u) << "the service kept both";
  const auto sent = stand_in().requests("chat_api", kUpload);
  ASSERT_EQ(sent.size(), 2u);
  // The key is "archive:" followed by the chat's own id, so the first try and its retry send the
  // same one even though this service ignores it.
  for (const auto& upload : sent)
    EXPECT_EQ(tavik::testing::StandIn::header(upload, "idempotency-key"), "archive:twice-1");

  EXPECT_EQ(indexed(), 1);
  run(list_account_cloud_archives());
  EXPECT_EQ(indexed(), 1) << "the listed copy is the same upload";

  // A copy the list brought in before the retry answered gives way to the
  // retry's.
  auto index = archives::load_cloud_archive_index(kWhatsApp);
  // Drops the rows whose id is not that of the service's first copy, those the list brought from
  // other tests among them, so that the size of 1 checked at the end counts this upload alone.
  std::erase_if(index, [&](const archives::CloudArchiveMeta& meta) { return meta.id != copies.at(0); });
  archives::save_cloud_archive_index(kWhatsApp, index);
  // Puts the chat back as pending, so the sync uploads it once more under the same own id.
  archives::save_archive_chats(kWhatsApp, {twice});
  duplicating(true);
  run(sync_unsynced_archives());
  duplicating(false);
  EXPECT_EQ(indexed(), 1);
  EXPECT_EQ(archives::load_cloud_archive_index(kWhatsApp).size(), 1u);
}

TEST_F(ArchiveCloud, TheAccountsCloudArchivesAreListedIntoTheirIndexes) {
  // Signed in again on a device that kept nothing: the list brings each
  // archive back to its source's index; one already there keeps its place,
  // an id the answer repeats is added once, a source this program does not
  // read is left out.
  archives::upsert_cloud_archive_index(
      kWhatsApp,
      archives::cloud_archive_meta_from_json(R"({"id":"cloud-1","source":"whatsapp","display_name":"Kept",)"
                                             R"("participant_count":2,"message_count":3,"byte_size":10,)"
                                             R"("created_at_ms":1000})")
          .value());
  list_answers(R"({"archives":[)"
               R"({"id":"cloud-2","source":"whatsapp","display_name":"Family","participant_count":3,)"
               R"("message_count":4,"byte_size":20,"created_at_ms":2000},)"
               R"({"id":"cloud-1","source":"whatsapp","display_name":"Renamed","participant_count":2,)"
               R"("message_count":3,"byte_size":10,"created_at_ms":1000},)"
               R"({"id":"cloud-3","source":"telegram","display_name":"Trip","participant_count":2,)"
               R"("message_count":9,"byte_size":30,"created_at_ms":3000},)"
               R"({"id":"cloud-4","source":"signal","display_name":"Other","participant_count":1,)"
               R"("message_count":1,"byte_size":5,"created_at_ms":4000},)"
               R"({"id":"cloud-2","source":"whatsapp","display_name":"Family again","participant_count":3,)"
               R"("message_count":4,"byte_size":20,"created_at_ms":2000}]})");
  run(list_account_cloud_archives());
  // "cloud-1" was there already and stays "Kept", not "Renamed". "cloud-2" is added as "Family",
  // and its repeat as "Family again" is ignored. "cloud-3" goes to Telegram's index, and "cloud-4"
  // names a source with no index.
  EXPECT_EQ(index_names(kWhatsApp), (std::vector<std::string>{"Kept", "Family"}));
  EXPECT_EQ(index_names(ArchiveSource::Telegram), std::vector<std::string>{"Trip"});
  EXPECT_TRUE(index_names(ArchiveSource::WeChat).empty());
  EXPECT_TRUE(archives::has_archives(ArchiveSource::Telegram)) << "the archive list opens, not the import";

  // A failed list changes nothing.
  stand_in().reset();
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "GET"}, {"path", "/v1/archives"}, {"status", 500}});
  run(sync_unsynced_archives());
  EXPECT_EQ(index_names(kWhatsApp), (std::vector<std::string>{"Kept", "Family"}));
}

TEST_F(ArchiveCloud, ChangesMadeWhileASyncWaitsSurvive) {
  archives::save_archive_chats(kWhatsApp, {chat("slow"), chat("deleted"), chat("local-copy", true)});
  // Two one-shot faults on one path: the sync's first upload takes the delay, and the next upload,
  // whoever sends it, takes the 500.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", kUpload}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  fail_next_upload();  // the import's own upload
  bool synced = false;
  // The coroutine sets a local of this test through a reference, so the test waits for `synced`
  // before it ends.
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await sync_unsynced_archives();
    synced = true;
  });
  // Once the request has arrived, "slow" is marked in flight and the sync is waiting on the
  // network; changing the list any earlier would not test a write made during that wait.
  ASSERT_TRUE(veltra::testing::run_until([] { return uploads() == 1; }));
  // Saving replaces the source's whole list, so this removes "deleted" and "local-copy" while the
  // sync still has "deleted" ahead of it.
  archives::save_archive_chats(kWhatsApp, {chat("slow")});  // the user deletes two chats
  run(upload_new_archives(kWhatsApp, imported({chat("imported")})));
  // The sync is still sending "slow": the import did not send it again.
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), (std::vector<std::string>{"slow", "imported"}));
  ASSERT_TRUE(veltra::testing::run_until([&] { return synced; }));
  // The sync removed only "slow", the entry it had uploaded. Had it written back the list it
  // started from, "deleted" and "local-copy" would have returned and "imported" would be lost.
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), std::vector<std::string>{"imported"});
  // The two are "slow" from the sync and "imported" from the import. The sync does not try
  // "imported" again either: that chat was added after the pass had begun.
  EXPECT_EQ(uploads(), 2u) << "the chat deleted meanwhile is not sent";
}

TEST_F(ArchiveCloud, ATaskDestroyedMidUploadLeavesTheRestLocal) {
  // An answer that does not come keeps the task suspended, so the only way it ends here is by
  // being destroyed with its scope.
  stand_in().add_fault({{"service", "chat_api"}, {"path", kUpload}, {"action", "hang"}, {"count", 1}});
  {
    veltra::TaskScope scope;
    scope.spawn(upload_new_archives(kWhatsApp, imported({chat("first"), chat("second")})));
    ASSERT_TRUE(veltra::testing::run_until([] { return uploads() == 1; }));
  }
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), (std::vector<std::string>{"first", "second"}));
  // The in-flight mark must go with the task. If it stayed, later syncs would skip "first" as
  // being uploaded by someone else, and it would not reach the cloud.
  EXPECT_TRUE(ARCHIVE_UPLOADS_IN_FLIGHT->empty());
  run(sync_unsynced_archives());
  EXPECT_TRUE(archives::load_archive_chats(kWhatsApp).empty());
  EXPECT_EQ(index_names(kWhatsApp), (std::vector<std::string>{"Family", "Family"}));
}

// A sign-out while an import's chats go up one at a time: the next account
// gets none of them, neither in the cloud nor in its store.
TEST_F(ArchiveCloud, UploadsStopWhenTheSessionThatImportedThemEnds) {
  // The 400 ms hold back the first chat's answer until the next account is signed in, so the task
  // resumes in a session that is not its own.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", kUpload}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  bool done = false;
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await upload_new_archives(kWhatsApp, imported({chat("first"), chat("second")}));
    done = true;
  });
  ASSERT_TRUE(veltra::testing::run_until([] { return uploads() == 1; }));
  // The end of the session is recorded before the next sign-in, in that order, as the running task
  // has to find that its session is over when the answer arrives.
  models::count_session_end();
  models::bump_session_epoch();
  local_store::testing::sign_in_as("tavikaccountid9", "next-token");
  // Waiting for the task's end matters for the checks too: before the answer came in, an empty
  // index would prove nothing.
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  EXPECT_EQ(uploads(), 1u) << "the second chat is not sent with the next account's token";
  EXPECT_TRUE(archives::load_cloud_archive_index(kWhatsApp).empty())
      << "the first one's answer is not stored";
}

// The list answered after a sign-out was the earlier account's: the next
// account's index gets none of it.
TEST_F(ArchiveCloud, AListAnsweredAfterTheSessionEndedStoresNothing) {
  delay_next_list();
  // Gives the account an archive in the cloud, so that the delayed answer has something in it. The
  // upload goes to another path and does not use up the delay.
  run(upload_new_archives(kWhatsApp, imported({chat("mine")})));
  // Empties the index again, so that a row found at the end can only have come from the late
  // answer.
  archives::save_cloud_archive_index(kWhatsApp, {});
  bool done = false;
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await list_account_cloud_archives();
    done = true;
  });
  // The list must have been asked for under the first account before the session changes;
  // otherwise the request would belong to the second one.
  ASSERT_TRUE(
      veltra::testing::run_until([] { return !stand_in().requests("chat_api", "/v1/archives").empty(); }));
  models::count_session_end();
  models::bump_session_epoch();
  local_store::testing::sign_in_as("tavikaccountid9", "next-token");
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  for (ArchiveSource source : archives::kArchiveSources) EXPECT_TRUE(index_names(source).empty());
}

TEST_F(ArchiveCloud, AFetchKeepsTheRequestedIdAndReplacesAnEarlierCopy) {
  put_cloud_archive("cloud-7", "From the cloud");
  archives::save_archive_chats(kWhatsApp, {chat("local")});
  run(fetch_cloud_archive("cloud-7", kWhatsApp));
  // The second fetch finds a copy with the same id and must replace it: one "cloud-7" is left,
  // still after "local".
  run(fetch_cloud_archive("cloud-7", kWhatsApp));
  auto chats = archives::load_archive_chats(kWhatsApp);
  ASSERT_EQ(ids(chats), (std::vector<std::string>{"local", "cloud-7"}));
  EXPECT_TRUE(chats[1].cloud_synced);
  EXPECT_EQ(chats[1].title, "From the cloud");
  EXPECT_TRUE(app_client_store::get_value<store::I64Value>("app.chat.last_opened.archive-chat:cloud-7"));
  // One file for "local" and one for the present copy of "cloud-7"; a third would be the body of
  // the copy that was replaced.
  EXPECT_EQ(bodies_.files(), 2u) << "the earlier copy's body went with it";

  run(fetch_cloud_archive("missing", kWhatsApp));
  EXPECT_EQ(archives::load_archive_chats(kWhatsApp).size(), 2u) << "a failed fetch changes nothing";
  EXPECT_EQ(bodies_.files(), 2u);
  // The id has to leave the set after a failed fetch as well, or later fetches of that archive
  // would do nothing.
  EXPECT_TRUE(ARCHIVE_FETCHES_IN_FLIGHT->empty());
}

// Views that open an archive while its fetch runs (one closed, one reopened)
// share that fetch: one request, one parse, one body stored under the entry.
TEST_F(ArchiveCloud, OneFetchPerArchiveAtATimeWhoeverAsks) {
  put_cloud_archive("cloud-7", "From the cloud");
  put_cloud_archive("cloud-8", "Another");
  // Holds back "cloud-7" alone, so that the third ask below comes while its request is still
  // unanswered.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/archives/cloud-7"},
                        {"action", "delay"},
                        {"delay_ms", 300},
                        {"count", 1}});
  const auto requests = [](const char* id) {
    return stand_in().requests("chat_api", std::string("/v1/archives/") + id).size();
  };
  // The first two asks come before a request is seen at the service and the third after it; all
  // three must end in one request.
  start_cloud_archive_fetch("cloud-7", kWhatsApp);
  start_cloud_archive_fetch("cloud-7", kWhatsApp);
  ASSERT_TRUE(veltra::testing::run_until([&] { return requests("cloud-7") == 1; }));
  start_cloud_archive_fetch("cloud-7", kWhatsApp);
  start_cloud_archive_fetch("cloud-8", kWhatsApp);  // another archive is not held up
  ASSERT_TRUE(
      veltra::testing::run_until([] { return archives::load_archive_entries(kWhatsApp).size() == 2; }));
  // A fetch stores its archive before it leaves the set, so this second wait makes sure both tasks
  // are through before requests and files are counted.
  ASSERT_TRUE(veltra::testing::run_until([] { return ARCHIVE_FETCHES_IN_FLIGHT->empty(); }));
  EXPECT_EQ(requests("cloud-7"), 1u);
  EXPECT_EQ(requests("cloud-8"), 1u);
  EXPECT_EQ(bodies_.files(), 2u);
}

// A run that ended mid-import or mid-fetch left body files no entry names;
// the next start removes them, and keeps what this run is writing.
TEST_F(ArchiveCloud, AStartRemovesBodiesNoEntryNamesFromAnEarlierRun) {
  const auto folder = archives::archive_body_folder();
  auto kept = archives::store_archive_body(folder, chat("kept", true)).value();
  kept.source = kWhatsApp;
  // Marked as synced so that the sync does not upload it: a successful upload would remove the
  // entry and its body, and the file could not be checked.
  kept.cloud_synced = true;
  archives::save_archive_entries(kWhatsApp, {kept});
  // Writes a body file and returns its name without making an entry, which is how a run cut short
  // between the two steps leaves things.
  const std::string left = archives::write_archive_body(folder, chat("left").messages).value();
  const std::string writing = archives::write_archive_body(folder, chat("writing").messages).value();
  // Age tells a leftover from a body now being written: "left" is set back an hour while "writing"
  // keeps its fresh time. last_write_time takes time points of this clock, not of system_clock.
  const auto earlier = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(folder / kept.body_file, earlier);
  std::filesystem::last_write_time(folder / left, earlier);
  // The temporary stream closes at the end of the statement, so its text is on disk before the
  // file's time is set back; a later flush would make the file new again.
  std::ofstream(folder / "notes.txt") << "not a body";
  std::filesystem::last_write_time(folder / "notes.txt", earlier);

  run(sync_unsynced_archives());
  EXPECT_TRUE(std::filesystem::exists(folder / kept.body_file));
  EXPECT_FALSE(std::filesystem::exists(folder / left));
  EXPECT_TRUE(std::filesystem::exists(folder / writing)) << "an import of this run may name it yet";
  // As old as "left" and named by no entry, yet kept: age alone does not make a file in this
  // folder a body to remove.
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  EXPECT_EQ(archives::load_archive_chats(kWhatsApp).at(0).messages.size(), 4u);
}

TEST_F(ArchiveCloud, ADeleteDropsTheIndexEntryOrShowsWhyNot) {
  run(upload_new_archives(kWhatsApp, imported({chat("a")})));
  auto index = archives::load_cloud_archive_index(kWhatsApp);
  ASSERT_EQ(index.size(), 1u);
  const std::string id = index[0].id;
  // A copy fetched to this device goes with the cloud copy.
  ArchiveChat fetched = chat(id, true);
  // "kept" is pending and was never in the cloud, while the other entry carries the cloud id; the
  // delete may drop only the second.
  archives::save_archive_chats(kWhatsApp, {chat("kept"), fetched});
  REFRESH.signal().set(0);
  const ArchiveDeleteTarget target{.id = id, .title = "Family", .in_cloud = true};
  DELETE_TARGET.signal().set(target);

  // The fault names this archive's own path, so a request for the list at /v1/archives is still
  // answered and the delete itself is what fails.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/archives/" + id}, {"status", 500}, {"count", 1}});
  run(delete_cloud_archive(id, kWhatsApp, DELETE_TARGET.signal(), DELETE_ERROR.signal(), REFRESH.signal()));
  EXPECT_EQ(DELETE_ERROR.peek(), "HTTP 500");
  // The target stays set after a failure, and the index and both local entries are as before, so
  // the same call can be made again, as happens next.
  EXPECT_EQ(DELETE_TARGET.peek(), target);
  EXPECT_EQ(archives::load_cloud_archive_index(kWhatsApp).size(), 1u);
  EXPECT_EQ(archives::load_archive_chats(kWhatsApp).size(), 2u);

  run(delete_cloud_archive(id, kWhatsApp, DELETE_TARGET.signal(), DELETE_ERROR.signal(), REFRESH.signal()));
  EXPECT_EQ(DELETE_ERROR.peek(), std::nullopt);
  EXPECT_EQ(DELETE_TARGET.peek(), std::nullopt);
  // Two calls but one bump from 0: the failed one did not ask the list view to draw again.
  EXPECT_EQ(REFRESH.peek(), 1u);
  EXPECT_TRUE(archives::load_cloud_archive_index(kWhatsApp).empty());
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), (std::vector<std::string>{"kept"}));
}

// The same export imported twice (here, or on another device, or by an
// earlier version) is two cloud copies shown as one row: Delete removes
// both, and a copy already gone counts as deleted. An archive of another
// name stays.
TEST_F(ArchiveCloud, ADeleteRemovesEveryCloudCopyItsRowStandsFor) {
  ArchiveChat first = chat("same-export-1");
  ArchiveChat second = chat("same-export-2");
  ArchiveChat other = chat("other-export-1");
  first.title = second.title = "Same export";
  other.title = "Other export";
  run(upload_new_archives(kWhatsApp, imported({first, other})));
  run(upload_new_archives(kWhatsApp, imported({second})));
  const auto copies = [] {
    std::vector<std::string> out;
    for (const auto& kept : stand_in().get_state("archives").at("archives")) {
      const auto own = kept.value("own_id", nlohmann::json());
      // The suffix picks out "same-export-1" and "other-export-1", and the next line
      // "same-export-2", so archives that other tests left with the service are not counted.
      if (own.is_string() && own.get<std::string>().ends_with("export-1")) out.push_back(own);
      if (own.is_string() && own.get<std::string>() == "same-export-2") out.push_back(own);
    }
    return out;
  };
  ASSERT_EQ(copies().size(), 3u);
  auto index = archives::load_cloud_archive_index(kWhatsApp);
  // Three cloud copies but two rows: the second "Same export" took the place of the first one's
  // row and stands at the end, after "Other export". The row deleted below is therefore the one at
  // index 1.
  ASSERT_EQ(index_names(kWhatsApp), (std::vector<std::string>{"Other export", "Same export"}));
  const std::string row = index.at(1).id;

  DELETE_TARGET.signal().set(ArchiveDeleteTarget{.id = row, .title = "Same export", .in_cloud = true});
  run(delete_cloud_archive(row, kWhatsApp, DELETE_TARGET.signal(), DELETE_ERROR.signal(), REFRESH.signal()));
  EXPECT_EQ(DELETE_ERROR.peek(), std::nullopt);
  EXPECT_EQ(DELETE_TARGET.peek(), std::nullopt);
  // The call was given one id, yet "same-export-1" and "same-export-2" are both gone from the
  // service.
  EXPECT_EQ(copies(), std::vector<std::string>{"other-export-1"});
  EXPECT_EQ(index_names(kWhatsApp), std::vector<std::string>{"Other export"});

  // Deleted on another device meanwhile: the row's delete finds it gone.
  const std::string gone = archives::load_cloud_archive_index(kWhatsApp).at(0).id;
  // Sends the bare request instead of running the delete task, so the archive leaves the service
  // while its row stays in the index, as after a delete on another device.
  ASSERT_TRUE(run(archives_api::delete_cloud_archive_request(gone)));
  DELETE_TARGET.signal().set(ArchiveDeleteTarget{.id = gone, .title = "Other export", .in_cloud = true});
  run(delete_cloud_archive(gone, kWhatsApp, DELETE_TARGET.signal(), DELETE_ERROR.signal(), REFRESH.signal()));
  EXPECT_EQ(DELETE_ERROR.peek(), std::nullopt);
  EXPECT_TRUE(archives::load_cloud_archive_index(kWhatsApp).empty());

  // A list that fails leaves everything as it was, and says why.
  run(upload_new_archives(kWhatsApp, imported({first})));
  const std::string again = archives::load_cloud_archive_index(kWhatsApp).at(0).id;
  // This fault meets the list, not the delete: the task asks for the list to find the copies a row
  // stands for, and when that fails the row must stay.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "GET"}, {"path", "/v1/archives"}, {"status", 503}, {"count", 1}});
  run(delete_cloud_archive(again, kWhatsApp, DELETE_TARGET.signal(), DELETE_ERROR.signal(),
                           REFRESH.signal()));
  EXPECT_EQ(DELETE_ERROR.peek(), "HTTP 503");
  EXPECT_EQ(archives::load_cloud_archive_index(kWhatsApp).size(), 1u);
}

// Another device deleted an archive: the next list takes it out of the
// index and drops a copy of it fetched here; what was uploaded after the
// list was asked for stays.
TEST_F(ArchiveCloud, AnArchiveDeletedElsewhereLeavesAtTheNextList) {
  ArchiveChat kept = chat("kept-here");
  ArchiveChat deleted = chat("deleted-elsewhere");
  kept.title = "Kept";
  deleted.title = "Deleted elsewhere";
  run(upload_new_archives(kWhatsApp, imported({kept, deleted})));
  const auto index = archives::load_cloud_archive_index(kWhatsApp);
  ASSERT_EQ(index.size(), 2u);
  const std::string gone = index.at(1).id;
  // The first entry is a fetched copy of the archive about to vanish, the second a chat that was
  // never uploaded. Only the first may go when the list comes in.
  archives::save_archive_chats(kWhatsApp, {chat(gone, true), chat("device-only")});
  ASSERT_TRUE(run(archives_api::delete_cloud_archive_request(gone)));

  // An upload that ends while the list is on its way is not in its answer.
  delay_next_list();
  // Counts the list requests made so far, so the wait below ends on the one this test sends and
  // not on an earlier one.
  const std::size_t lists = stand_in().requests("chat_api", "/v1/archives").size();
  veltra::TaskScope scope;
  scope.spawn(list_account_cloud_archives());
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return stand_in().requests("chat_api", "/v1/archives").size() > lists; }));
  // Adds a row after the list was asked for, as an upload ending meanwhile would. The answer does
  // not name "just-uploaded", and the task must not take that for a delete on another device.
  archives::upsert_cloud_archive_index(
      kWhatsApp, archives::cloud_archive_meta_from_json(
                     R"({"id":"just-uploaded","source":"whatsapp","display_name":"Just uploaded",)"
                     R"("participant_count":2,"message_count":3,"byte_size":10,"created_at_ms":1000})")
                     .value());
  // Counts by name instead of comparing the whole index, which may also hold rows for archives of
  // other tests.
  const auto named = [](const char* name) {
    return std::ranges::count(index_names(kWhatsApp), std::string(name));
  };
  // Other tests' archives stay with the stand-in, and the list brings them.
  ASSERT_TRUE(veltra::testing::run_until([&] { return named("Deleted elsewhere") == 0; }));
  EXPECT_EQ(named("Kept"), 1);
  EXPECT_EQ(named("Just uploaded"), 1);
  // The fetched copy went with its cloud archive. "device-only" is missing from the list too, but
  // it was never synced, so its absence there says nothing about it.
  EXPECT_EQ(ids(archives::load_archive_chats(kWhatsApp)), std::vector<std::string>{"device-only"});
}

}  // namespace
}  // namespace tavik::archive_cloud
