#include "src/ui/chat_export/export_task/export_task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "src/media/sign_out_wipe.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/chat_export/document/export_document.h"
#include "src/ui/chat_export/export_progress.h"
#include "src/ui/chat_history_api/testing/history_fixture.h"
#include "src/ui/chat_local/chat_cache.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::chat_export {
namespace {

using nlohmann::json;

constexpr const char* kChat = "app-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kOther = "app-dm:tavikaccountid7-tavikaccountid8";

// Toasts and saved files both reach the page as scripts, so the fixture reads them back from
// page_. page_ is declared before installed_, which refers to it and so must be destroyed first.
class ExportTask : public api::HistoryTest {
 protected:
  void TearDown() override {
    // Tasks are cancelled before the signals are emptied, so a resume loop still alive cannot set
    // a request again. The signals are global and would otherwise carry over into the next test.
    scope_.cancel_all();
    EXPORT_RUNNING.set(std::nullopt);
    EXPORT_REQUEST.set(std::nullopt);
    api::HistoryTest::TearDown();
  }

  // `count` rows a minute apart, the newest an hour old; every third is ours.
  json rows(int count, int first_sequence = 0) const {
    json all = json::array();
    for (int i = 0; i < count; ++i) {
      const int n = first_sequence + i;
      // With a count of 250, message 0 gets an age of 18'600 s and message 249 one of 3'660 s, so
      // a higher number is a later message. first_sequence shifts the numbers, not the ages.
      all.push_back(row(id_aged(3600 + (count - i) * 60, n), "message " + std::to_string(n),
                        n % 3 == 0 ? "tavikaccountid7" : "tavikaccountid9"));
    }
    return all;
  }

  // Runs what the shell's effect would, and lets the export end.
  void start_and_finish() {
    // If nothing was requested, EXPORT_RUNNING is empty from the start and the wait ends at once.
    // A failed ASSERT_TRUE leaves only this helper, and the test goes on.
    start_requested_export();
    ASSERT_TRUE(veltra::testing::run_until([] { return !EXPORT_RUNNING.peek(); }, std::chrono::seconds(30)));
    veltra::testing::run_until_idle();
  }

  // The save scripts evaluated, each as its document and file name.
  std::vector<std::pair<std::string, std::string>> saved_files() const {
    std::vector<std::pair<std::string, std::string>> files;
    const std::string doc_intro = "const __exportDoc = ";
    const std::string name_intro = ";\nconst __exportName = ";
    for (const auto& script : page_.scripts()) {
      const std::string& source = script->source();
      if (!source.starts_with(doc_intro)) continue;
      // name_intro contains a raw line break, which a JSON string writes as an escape, so it
      // cannot match inside the document text.
      const auto name_at = source.find(name_intro);
      const auto name_end = source.find(";\n", name_at + name_intro.size());
      files.emplace_back(
          json::parse(source.substr(doc_intro.size(), name_at - doc_intro.size())),
          json::parse(source.substr(name_at + name_intro.size(), name_end - name_at - name_intro.size())));
    }
    return files;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const auto& script : page_.scripts()) {
      // Compared in JSON's quoted form, as it appears in the script. Only these two texts are
      // looked for; the failure toast is counted by its own test.
      for (std::string_view text : {kPreparingExportToast, kExportTooLargeToast})
        if (script->source().find(json(text).dump()) != std::string::npos) texts.emplace_back(text);
    }
    return texts;
  }
  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // Both the record's and the messages' key start with this, so an empty list means neither is
  // left.
  static std::vector<std::string> export_keys() { return app_client_store::keys_with_prefix("chat.export."); }

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::TaskScope scope_;
};

TEST_F(ExportTask, AWholeHistoryBecomesOneFileWithoutLaterMessagesAndKeepsTheChatsUnsentLine) {
  json all = rows(250);
  // Given an age of -120 s, two minutes ahead, so it lies past the bound that the request sets.
  all.push_back(row(id_aged(-120), "sent after the request"));
  seed(kChat, all);
  wire::ChatMessage unsent;
  unsent.set_id(1);
  unsent.set_text("not sent yet");
  unsent.set_client_nonce("00000000000000000000000000000001");
  unsent.set_is_outgoing(true);
  unsent.set_sent_at_ts(veltra::wall_clock_unix_ms() / 1000);
  chat_local::save_chat_messages_local(kChat, chat_local::SharedMessages({unsent}));

  request_chat_export(kChat, "Casey <3");
  EXPECT_EQ(EXPORT_REQUEST.peek(), kChat);
  start_and_finish();

  const auto files = saved_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].second, "Casey__3-tavik-chat.html");
  EXPECT_EQ(count(files[0].first, "<div class=\"row "), 250u);
  // Ours are the numbers divisible by 3: 0, 3, up to 249, which makes 84 of 250.
  EXPECT_EQ(count(files[0].first, "<div class=\"row out\""), 84u);
  EXPECT_EQ(files[0].first.find("sent after the request"), std::string::npos);
  EXPECT_LT(files[0].first.find(">message 0<"), files[0].first.find(">message 249<")) << "oldest first";
  EXPECT_NE(files[0].first.find("<div class=\"who\">Casey &lt;3</div>"), std::string::npos);
  // 251 rows at 100 a page: 100, 100 and 51.
  EXPECT_EQ(history_queries().size(), 3u);
  EXPECT_EQ(toasts(), std::vector<std::string>{std::string(kPreparingExportToast)});
  EXPECT_TRUE(export_keys().empty());
  EXPECT_FALSE(EXPORT_PROGRESS.peek().contains(kChat));

  const auto local = chat_local::load_cached_chat_messages(kChat);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->size(), 251u) << "the exported rows and the unsent line";
  EXPECT_TRUE(std::any_of(local->begin(), local->end(),
                          [](const wire::ChatMessage& m) { return m.text() == "not sent yet"; }));
}

TEST_F(ExportTask, AQuitAfterThreePagesResumesAtTheFourthWithinTwentySecondsAndExportsEachMessageOnce) {
  seed(kChat, rows(450));
  request_chat_export(kChat, "Casey");
  start_requested_export();
  ASSERT_TRUE(veltra::testing::run_until(
      [] {
        const auto progress = load_export_progress(kChat);
        return progress && progress->collected() >= 300;
      },
      std::chrono::seconds(30)));
  // The program quits: its tasks end and its memory is gone.
  veltra::end_all_tasks();
  const auto stored = load_export_progress(kChat);
  ASSERT_TRUE(stored && stored->has_cursor());
  EXPECT_EQ(stored->collected(), 300u);
  // Only the store survives. EXPORT_RUNNING has to be emptied as well, or the scan would take the
  // ended export for a running one.
  veltra::reset_all_global_signals();
  const std::size_t asked = history_queries().size();

  scope_.spawn(resume_chat_exports());
  veltra::testing::run_until_idle();
  EXPECT_EQ(EXPORT_REQUEST.peek(), kChat) << "the first scan runs at once";
  start_and_finish();
  const auto queries = history_queries();
  ASSERT_GT(queries.size(), asked);
  EXPECT_THAT(queries[asked], ::testing::HasSubstr("before=" + std::to_string(stored->cursor())));
  const auto files = saved_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(count(files[0].first, "<div class=\"row "), 450u);
  // The first run stored the newest 300, messages 150 to 449, so 150 and 149 are the two sides of
  // the resume point, and 0 and 449 the ends.
  for (int n : {0, 149, 150, 449})
    EXPECT_EQ(count(files[0].first, ">message " + std::to_string(n) + "<"), 1u) << n;
}

TEST_F(ExportTask, ACursorThatDoesNotMoveBackEndsThePaging) {
  json body = {{"repeat_cursor", true}};
  seed(kChat, rows(350), body);
  request_chat_export(kChat, "Casey");
  start_and_finish();
  // The first page's cursor is taken because there is none before it; the second page's is not
  // lower, so paging ends after its rows are kept, 200 of 350.
  EXPECT_EQ(history_queries().size(), 2u);
  const auto files = saved_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(count(files[0].first, "<div class=\"row "), 200u);
}

TEST_F(ExportTask, TheScanSkipsFailedRecordsAndWaitsForTheRunningExport) {
  ExportProgress failed;
  failed.set_peer_name("A");
  failed.set_failed(true);
  save_export_progress(kChat, failed);
  scan_export_keys();
  EXPECT_FALSE(EXPORT_REQUEST.peek()) << "a failed export is never resumed";

  ExportProgress waiting;
  waiting.set_peer_name("B");
  save_export_progress(kOther, waiting);
  EXPORT_RUNNING.set("elsewhere");
  scan_export_keys();
  EXPECT_FALSE(EXPORT_REQUEST.peek()) << "one export at a time";
  EXPORT_RUNNING.set(std::nullopt);
  scan_export_keys();
  EXPECT_EQ(EXPORT_REQUEST.peek(), kOther);
}

TEST_F(ExportTask, TwoChatsExportOneAtATimeAndTheSecondStartsOnTheNextScan) {
  seed(kChat, rows(150));
  seed(kOther, rows(20));
  request_chat_export(kChat, "A");
  start_requested_export();
  scope_.spawn(resume_chat_exports());  // its first scan finds A running
  request_chat_export(kOther, "B");
  // Takes B's request and drops it because A runs; only the stored record remains for the scan to
  // find.
  start_requested_export();
  EXPECT_EQ(EXPORT_RUNNING.peek(), kChat);
  EXPECT_FALSE(EXPORT_REQUEST.peek()) << "taken and dropped";
  ASSERT_TRUE(load_export_progress(kOther)) << "its record waits";
  ASSERT_TRUE(veltra::testing::run_until([] { return !EXPORT_RUNNING.peek(); }, std::chrono::seconds(30)));
  EXPECT_EQ(saved_files().size(), 1u);

  // One millisecond short of the period the loop still sleeps; the next one wakes it.
  clock_.advance(kExportResumePeriodMs - 1);
  veltra::testing::run_until_idle();
  EXPECT_FALSE(EXPORT_REQUEST.peek());
  clock_.advance(1);
  veltra::testing::run_until_idle();
  EXPECT_EQ(EXPORT_REQUEST.peek(), kOther) << "the scan every 20 s";
  start_and_finish();
  const auto files = saved_files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].second, "B-tavik-chat.html");
  EXPECT_EQ(count(files[1].first, "<div class=\"row "), 20u);
}

TEST_F(ExportTask, ThePagesResumeMessageScansAndTheListenerEndsWithItsChannel) {
  ExportProgress waiting;
  waiting.set_peer_name("B");
  save_export_progress(kOther, waiting);
  EXPORT_RUNNING.set("elsewhere");
  const std::size_t tasks = veltra::testing::live_task_count();
  scope_.spawn(export_resume_listener());
  veltra::testing::run_until_idle();
  auto script = page_.last();
  ASSERT_TRUE(script);
  EXPECT_THAT(script->source(), ::testing::HasSubstr("\"__exportResumeWired\""));
  // With an export running the message is received and the scan does nothing; the same message
  // below, once EXPORT_RUNNING is empty, brings the request.
  script->page_send("resume");
  veltra::testing::run_until_idle();
  EXPECT_FALSE(EXPORT_REQUEST.peek()) << "nothing while one runs";
  EXPORT_RUNNING.set(std::nullopt);
  script->page_send("resume");
  veltra::testing::run_until_idle();
  EXPECT_EQ(EXPORT_REQUEST.peek(), kOther);
  script->page_drop();
  veltra::testing::run_until_idle();
  // Dropping the page's side makes recv return nothing, and the listener returns, so the count is
  // back where it was before the spawn.
  EXPECT_EQ(veltra::testing::live_task_count(), tasks);
}

TEST_F(ExportTask, SigningOutMidExportStopsItWithoutAFileOrRecords) {
  seed(kChat, rows(250));
  request_chat_export(kChat, "Casey");
  // The delay keeps the first page in flight while the account signs out, so the task wakes to a
  // moved epoch.
  stand_in().add_fault({{"service", "chat_api"},
                        {"method", "GET"},
                        {"path", "/v1/messages"},
                        {"action", "delay"},
                        {"delay_ms", 400},
                        {"count", 3}});
  const std::size_t tasks = veltra::testing::live_task_count();
  start_requested_export();
  veltra::testing::run_until_idle();
  ASSERT_EQ(EXPORT_RUNNING.peek(), kChat);

  media::sign_out_wipe();
  EXPECT_FALSE(EXPORT_RUNNING.peek());
  EXPECT_TRUE(export_keys().empty());
  // The page in flight comes back to an export that is no longer wanted.
  ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks; },
                                         std::chrono::seconds(30)));
  EXPECT_TRUE(saved_files().empty());
  // The late page must be thrown away at the epoch check after the fetch; saving it would create
  // both keys again.
  EXPECT_TRUE(export_keys().empty()) << "nothing written after the wipe";
  EXPECT_FALSE(EXPORT_RUNNING.peek());
  // One request, although the delay was set for three: the task asked for no second page.
  EXPECT_EQ(history_queries().size(), 1u);
}

TEST_F(ExportTask, ADocumentOverTheLimitEndsWithTheToastAndNoFile) {
  // Each of these characters takes four bytes once escaped for HTML, so 9'000'000 of them grow to
  // 36'000'000 bytes.
  seed(kChat, json::array({row(id_aged(7200, 1), std::string(4'500'000, '<')),
                           row(id_aged(7100, 2), std::string(4'500'000, '<'))}));
  request_chat_export(kChat, "Casey");
  start_and_finish();
  EXPECT_TRUE(saved_files().empty());
  EXPECT_EQ(toasts(), (std::vector<std::string>{std::string(kPreparingExportToast),
                                                std::string(kExportTooLargeToast)}));
  EXPECT_TRUE(export_keys().empty());
}

TEST_F(ExportTask, AFailedPageKeepsTheRecordsForTheNextScan) {
  seed(kChat, rows(150));
  refuse_history(503, json::object());
  request_chat_export(kChat, "Casey");
  start_and_finish();
  EXPECT_TRUE(saved_files().empty());
  ASSERT_TRUE(load_export_progress(kChat));
  EXPECT_FALSE(load_export_progress(kChat)->has_cursor());
  EXPECT_FALSE(load_export_progress(kChat)->failed());
  EXPECT_EQ(load_export_progress(kChat)->failed_tries(), 1u);
}

// A chat the service refuses fails at once; pages that keep failing
// otherwise fail after the last try. Either way the user is told, nothing
// starts it again, and asking again gives it its tries back.
class ExportFailure : public ExportTask, public ::testing::WithParamInterface<int> {};

TEST_P(ExportFailure, AnExportThatCannotProceedFailsWithItsReasonAndIsNotResumed) {
  const int status = GetParam();
  // 403 is final at the first answer, while 503 uses up a try each time and fails the export on
  // the fifth.
  const std::uint32_t tries = status == 403 ? 1 : kExportMaxTries;
  const std::string_view reason = status == 403 ? kExportRefusedReason : kExportServerErrorReason;
  seed(kChat, rows(20));
  // Refuses exactly as many requests as the tries need, so the export asked for again at the end
  // gets its page.
  refuse_history(status, json{{"error", "forbidden"}}, static_cast<int>(tries));
  request_chat_export(kChat, "Casey");
  for (std::uint32_t t = 0; t < tries; ++t) {
    EXPECT_FALSE(load_export_progress(kChat)->failed()) << t;
    clock_.advance(10'000);  // past the refused chat's pause
    // In the first round the request is still set and the scan does nothing; in later rounds it is
    // the scan that asks again.
    scan_export_keys();
    start_and_finish();
  }
  const auto progress = load_export_progress(kChat);
  ASSERT_TRUE(progress);
  EXPECT_TRUE(progress->failed());
  EXPECT_EQ(progress->last_error(), reason);
  const std::string toast = json(fmt::format(fmt::runtime(kExportFailedToast), "Casey", reason)).dump();
  std::size_t shown = 0;
  for (const auto& script : page_.scripts()) shown += count(script->source(), toast);
  EXPECT_EQ(shown, 1u);
  EXPECT_EQ(toasts(), std::vector<std::string>{std::string(kPreparingExportToast)}) << "once, at the start";

  const std::size_t asked = history_queries().size();
  clock_.advance(10'000);
  scan_export_keys();
  EXPECT_FALSE(EXPORT_REQUEST.peek()) << "a failed export is not resumed";
  EXPECT_EQ(history_queries().size(), asked);

  request_chat_export(kChat, "Casey");
  EXPECT_FALSE(load_export_progress(kChat)->failed());
  EXPECT_EQ(load_export_progress(kChat)->failed_tries(), 0u);
  start_and_finish();
  EXPECT_FALSE(load_export_progress(kChat)) << "asked again, it finishes";
  EXPECT_EQ(saved_files().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(RefusedOrFailing, ExportFailure, ::testing::Values(403, 503));

TEST_F(ExportTask, AnExportThatKeepsFailingDoesNotHoldUpAnotherChats) {
  seed(kChat, rows(20));
  seed(kOther, rows(20));
  refuse_history(503, json::object());
  request_chat_export(kChat, "A");
  start_and_finish();
  ExportProgress waiting;
  waiting.set_peer_name("B");
  // Without a bound it would read as 0, every row would count as newer, and the file would hold no
  // messages.
  waiting.set_snapshot_bound_ts(veltra::wall_clock_unix_ms() / 1000);
  // Stored directly, because request_chat_export would set EXPORT_REQUEST itself and leave the
  // scan nothing to choose.
  save_export_progress(kOther, waiting);
  scan_export_keys();
  EXPECT_EQ(EXPORT_REQUEST.peek(), kOther) << "the export with fewer failed tries first";
  start_and_finish();
  ASSERT_EQ(saved_files().size(), 1u);
  EXPECT_EQ(saved_files()[0].second, "B-tavik-chat.html");
  // B's records are gone and A has one failed try out of five, so it is the export left to ask
  // for.
  scan_export_keys();
  EXPECT_EQ(EXPORT_REQUEST.peek(), kChat) << "then the failing one tries again";
}

TEST_F(ExportTask, CancellingStopsTheRunningExportForgetsItAndStartsTheNextWaitingOne) {
  seed(kChat, rows(250));
  seed(kOther, rows(20));
  request_chat_export(kOther, "B");
  EXPORT_REQUEST.set(std::nullopt);  // B waits in the store
  request_chat_export(kChat, "A");
  // Delays one request only: A's first page hangs while B's, asked for after the cancel, comes
  // straight back.
  stand_in().add_fault({{"service", "chat_api"},
                        {"method", "GET"},
                        {"path", "/v1/messages"},
                        {"action", "delay"},
                        {"delay_ms", 400},
                        {"count", 1}});
  start_requested_export();
  veltra::testing::run_until_idle();
  ASSERT_EQ(EXPORT_RUNNING.peek(), kChat);

  cancel_chat_export(kChat);
  EXPECT_FALSE(load_export_progress(kChat));
  EXPECT_FALSE(EXPORT_PROGRESS.peek().contains(kChat));
  EXPECT_EQ(EXPORT_REQUEST.peek(), kOther) << "the waiting export is asked for at once";
  // B starts while A's task may still wait for its page; when that comes, A must not empty the
  // EXPORT_RUNNING that B now holds.
  start_and_finish();
  ASSERT_EQ(saved_files().size(), 1u);
  EXPECT_EQ(saved_files()[0].second, "B-tavik-chat.html");
  // The cancelled export's page comes back to nothing.
  ASSERT_TRUE(veltra::testing::run_until([] { return veltra::testing::live_task_count() == 0; },
                                         std::chrono::seconds(30)));
  // A's task left at its epoch check without saving, and B removed its own keys when it finished.
  EXPECT_TRUE(export_keys().empty()) << "nothing of A written after the cancel";
  EXPECT_EQ(saved_files().size(), 1u);
}

}  // namespace
}  // namespace tavik::chat_export
