// The archive chat view over large archives, each beside its floor in the
// same run:
// - opening a 20,000-message archive: the stored list decoded, the view
//   rendered, diffed into a fresh page and its batch encoded, against decoding
//   the same stored list alone (target <= 3x);
// - one search keystroke over 1,000,000 messages whose list is already kept
//   decoded and lower-cased: the scan, the cache write and the shown entries,
//   against a plain byte scan of the same bodies (target <= 2x).
// A miss is printed with the ratios, not an error.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_chat_view.h"
#include "src/ui/archives/archive_views/archive_messages.h"
#include "src/ui/archives/archive_views/archive_search.h"
#include "src/ui/archives/archive_views/archive_view_cache.h"
#include "veltra/dom/mutation_writer.h"
#include "veltra/executor.h"
#include "veltra/vdom/virtual_dom.h"

namespace {

using namespace tavik;
using archives::ArchiveChat;
using archives::ArchiveSource;

constexpr ArchiveSource kOpened = ArchiveSource::Telegram;  // the 20,000-message archive
constexpr ArchiveSource kSearched = ArchiveSource::WeChat;  // the 1,000,000-message archive
constexpr std::int64_t kStart = 1709596800;

ArchiveChat archive(ArchiveSource source, std::size_t count) {
  ArchiveChat chat;
  chat.id = "bench";
  chat.source = source;
  chat.title = "Bench";
  chat.current_user = "Me";
  chat.messages.reserve(count);
  const char* senders[] = {"Ann", "Me", "Bob", "Me"};
  for (std::size_t i = 0; i < count; ++i) {
    archives::ArchiveMessage m;
    m.id = static_cast<std::uint32_t>(i + 1);
    m.timestamp = kStart + static_cast<std::int64_t>(i) * 300;
    m.time_label = "05 Mar 2024 14:07";
    m.sender = senders[i % 4];
    m.body = fmt::format("Message {} about the trip, the hotel and the train{}", i,
                         i % 100'000 == 7 ? " needle" : "");
    if (i % 10 == 5) m.reply_to_id = static_cast<std::uint32_t>(i);
    if (i % 50 == 0) m.media_label = "photo.jpg";
    chat.messages.push_back(std::move(m));
  }
  return chat;
}

veltra::Element OpenedView() {
  static const archive_views::ArchiveChatViewProps props{
      .archive_id = "bench", .on_back = {}, .source = kOpened};
  return veltra::component(archive_views::ArchiveChatView, props);
}

void BM_DecodeFloor(benchmark::State& state) {
  const std::string bytes = *app_client_store::stored_bytes(archives::archive_list_key(kOpened));
  for (auto _ : state) benchmark::DoNotOptimize(archives::decode_archive_chats(bytes, kOpened));
}

void BM_OpenArchive(benchmark::State& state) {
  const std::string key = archives::archive_list_key(kOpened);
  const auto chats = archives::load_archive_chats(kOpened);
  for (auto _ : state) {
    state.PauseTiming();
    // A write of the key: the view decodes it again, as on a first opening.
    archives::save_archive_chats(kOpened, chats);
    veltra::detail::run_queued_work();
    state.ResumeTiming();
    {
      veltra::VirtualDom dom(OpenedView);
      veltra::MutationWriter writer;
      dom.rebuild(writer);
      benchmark::DoNotOptimize(writer.finish());
      state.PauseTiming();
    }
    veltra::detail::run_queued_work();
    state.ResumeTiming();
  }
}

void BM_ScanFloor(benchmark::State& state) {
  const auto view = archive_views::archive_source_view(kSearched);
  const ArchiveChat& chat = view->chats().at(0);
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const auto& m : chat.messages) hits += m.body.find("needle") != std::string::npos;
    benchmark::DoNotOptimize(hits);
  }
}

void BM_SearchKeystroke(benchmark::State& state) {
  const auto view = archive_views::archive_source_view(kSearched);
  const ArchiveChat& chat = view->chats().at(0);
  const auto& folded = view->folded(chat);
  const auto& replies = view->replies(chat);
  const std::string key = archive_views::archive_search_key("bench", "needle");
  for (auto _ : state) {
    state.PauseTiming();
    app_client_store::remove_value(key);
    state.ResumeTiming();
    const auto matches = archive_views::archive_match_set("bench", "needle", chat, folded);
    benchmark::DoNotOptimize(
        archive_views::archive_message_entries(chat, {.shown = &matches, .replies = &replies}));
  }
}

BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-archive-view");
  if (!dir) return 1;
  archives::save_archive_chats(kOpened, {archive(kOpened, 20'000)});
  archives::save_archive_chats(kSearched, {archive(kSearched, 1'000'000)});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the floor of the same run (opening: target <= 3.00; search keystroke: target <= 2.00):",
      {{"open a 20,000-message archive / decode its list", "BM_OpenArchive", "BM_DecodeFloor"},
       {"search keystroke over 1,000,000 / plain byte scan", "BM_SearchKeystroke", "BM_ScanFloor"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
