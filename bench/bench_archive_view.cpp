// The archive chat view over large archives, each beside its floor in the
// same run:
// - opening a 20,000-message archive: its stored messages decoded, the
//   view's first window of messages rendered, diffed into a fresh page and
//   their batch encoded, against the protocol library's own parse of the
//   same stored bytes into its generated records, which the open does not
//   run (target <= 3x, and flat in the size: the same at 1,700,000
//   messages, which must open in under a second);
// - search keys over 1,700,000 messages whose list is kept decoded: each
//   key's search over the lower-cased texts (a whole scan, or a narrowing of
//   the key before) and the shown entries, against a plain byte scan of the
//   same bodies (target: each key under 200 ms); and the lower-cased texts
//   made once, as the first search of an opened archive does.
// - opening a 262,144-message archive from the cloud, as the first opening
//   after a sign-in does: its JSON read by the strict reader into the chat,
//   its body written and read back, decoded and the first window rendered,
//   against the library's plain parse of the same JSON (target: under 3 s;
//   the ratio shows the whole open linear in the text).
// A miss is printed with the ratios, not an error.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_chat_view.h"
#include "src/ui/archives/archive_views/archive_messages.h"
#include "src/ui/archives/archive_views/archive_search.h"
#include "src/ui/archives/archive_views/archive_view_cache.h"
#include "src/ui/archives/proto/archive_records.pb.h"
#include "veltra/dom/mutation_writer.h"
#include "veltra/executor.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/virtual_dom.h"

namespace {

using namespace tavik;
using archives::ArchiveChat;
using archives::ArchiveSource;

constexpr ArchiveSource kOpened = ArchiveSource::Telegram;  // the 20,000-message archive
constexpr ArchiveSource kLarge = ArchiveSource::WhatsApp;   // the 1,700,000-message archive, also searched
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

std::string stored_body(ArchiveSource source) {
  const auto entries = archives::load_archive_entries(source);
  return archives::read_archive_body(archives::archive_body_folder(), entries.at(0)).value();
}

std::shared_ptr<const archive_views::LoadedArchive> loaded(const std::string& body, ArchiveSource source) {
  auto entries = archives::load_archive_entries(source);
  return std::make_shared<const archive_views::LoadedArchive>(
      archives::chat_of(entries.at(0), archives::decode_archive_body(body).value()));
}

const archive_views::LoadedArchive* g_opened = nullptr;

// The messages the view shows when it opens: its first window.
veltra::Element OpenedMessages() {
  return veltra::html::div(archive_views::archive_message_entries(
      g_opened->chat(),
      {.shown = nullptr, .replies = &g_opened->replies(), .limit = archive_views::kArchiveWindowPage}));
}

// The floor of an open: the protocol library's parse of the stored bytes
// (a body is an ArchiveChatRecord holding only its messages) into its own
// records, a fresh object per message, as a plain reader of the body would.
void parse_floor(benchmark::State& state, ArchiveSource source) {
  const std::string bytes = stored_body(source);
  for (auto _ : state) {
    archives::store::ArchiveChatRecord record;
    if (!record.ParseFromString(bytes)) state.SkipWithError("the body does not parse");
    benchmark::DoNotOptimize(record);
  }
}

void BM_ParseFloor(benchmark::State& state) { parse_floor(state, kOpened); }

// The view's first window of the archive rendered into a fresh page and its
// batch encoded; the page's teardown after it is not timed (the timing is
// left paused).
void render_opened(benchmark::State& state, const archive_views::LoadedArchive& archive) {
  g_opened = &archive;
  {
    veltra::VirtualDom dom(OpenedMessages);
    veltra::MutationWriter writer;
    dom.rebuild(writer);
    benchmark::DoNotOptimize(writer.finish());
    state.PauseTiming();
  }
  veltra::detail::run_queued_work();
  g_opened = nullptr;
}

void open_archive(benchmark::State& state, ArchiveSource source) {
  const std::string bytes = stored_body(source);
  for (auto _ : state) {
    const auto archive = loaded(bytes, source);
    render_opened(state, *archive);
    state.ResumeTiming();
  }
}

void BM_OpenArchive(benchmark::State& state) { open_archive(state, kOpened); }
void BM_ParseLargeFloor(benchmark::State& state) { parse_floor(state, kLarge); }
void BM_OpenLargeArchive(benchmark::State& state) { open_archive(state, kLarge); }

constexpr std::size_t kCloudCount = 262'144;

const std::string& cloud_json() {
  static const std::string text = archives::archive_chat_to_json(archive(kOpened, kCloudCount)).value();
  return text;
}

void BM_PlainParseCloudFloor(benchmark::State& state) {
  const std::string& text = cloud_json();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}

void BM_OpenFromCloud(benchmark::State& state) {
  const std::string& text = cloud_json();
  const auto folder = archives::archive_body_folder();
  for (auto _ : state) {
    auto chat = archives::archive_chat_from_json(text);
    if (!chat) {
      state.SkipWithError("the archive JSON does not decode");
      break;
    }
    const auto entry = archives::store_archive_body(folder, *chat).value();
    chat = {};
    const std::string body = archives::read_archive_body(folder, entry).value();
    const archive_views::LoadedArchive archive(
        archives::chat_of(entry, archives::decode_archive_body(body).value()));
    render_opened(state, archive);
    archives::remove_archive_body(folder, entry.body_file);
    state.ResumeTiming();
  }
}

// The searched archive, decoded once for every search benchmark.
const archive_views::LoadedArchive& searched() {
  static const auto view = loaded(stored_body(kLarge), kLarge);
  return *view;
}

void BM_ScanFloor(benchmark::State& state) {
  const ArchiveChat& chat = searched().chat();
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const auto& m : chat.messages) hits += m.body.find("needle") != std::string::npos;
    benchmark::DoNotOptimize(hits);
  }
}

void BM_FoldTexts(benchmark::State& state) {
  const ArchiveChat& chat = searched().chat();
  for (auto _ : state) benchmark::DoNotOptimize(archive_views::fold_archive_texts(chat));
}

// One key: `q` searched, narrowing the matches of `before` when it is not
// empty (found outside the timing), and the first window of what it found.
void BM_SearchKey(benchmark::State& state, const char* before, const char* q) {
  const auto& view = searched();
  const auto& folded = view.folded();
  const auto& replies = view.replies();
  const std::vector<std::uint32_t> base = archive_views::find_archive_matches(folded, before);
  for (auto _ : state) {
    const auto matches =
        archive_views::find_archive_matches(folded, q, std::string_view(before).empty() ? nullptr : &base);
    benchmark::DoNotOptimize(archive_views::archive_message_entries(
        view.chat(), {.shown = &matches, .replies = &replies, .limit = archive_views::kArchiveWindowPage}));
  }
}

BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLargeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargeArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParseCloudFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFromCloud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldTexts)->Unit(benchmark::kMillisecond);
// Every message holds an "n" and a "t"; 17 hold "needle"; none "zebra".
BENCHMARK_CAPTURE(BM_SearchKey, first_key_every_message, "", "n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKey, second_key_of_every_message, "n", "ne")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKey, narrowing_every_message, "t", "th")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKey, pasted_word_17_hits, "", "needle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKey, no_hit, "", "zebra")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-archive-view");
  if (!dir) return 1;
  archives::testing::use_archive_body_folder(*dir / "archives");
  archives::save_archive_chats(kOpened, {archive(kOpened, 20'000)});
  archives::save_archive_chats(kLarge, {archive(kLarge, 1'700'000)});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios to the floor of the same run (opening: target <= 3.00; search keys: under 200 ms each):",
      {{"open a 20,000-message archive / the library's parse of its body", "BM_OpenArchive", "BM_ParseFloor"},
       {"open a 1,700,000-message archive / the library's parse of its body", "BM_OpenLargeArchive",
        "BM_ParseLargeFloor"},
       {"open a 262,144-message archive from the cloud / plain parse of its JSON", "BM_OpenFromCloud",
        "BM_PlainParseCloudFloor"},
       {"first key over 1,700,000, every message found / plain byte scan",
        "BM_SearchKey/first_key_every_message", "BM_ScanFloor"},
       {"second key, narrowing 1,700,000 to 17 / plain byte scan", "BM_SearchKey/second_key_of_every_message",
        "BM_ScanFloor"},
       {"a key narrowing 1,700,000 to 1,700,000 / plain byte scan", "BM_SearchKey/narrowing_every_message",
        "BM_ScanFloor"},
       {"a pasted word, 17 found / plain byte scan", "BM_SearchKey/pasted_word_17_hits", "BM_ScanFloor"},
       {"a word found nowhere / plain byte scan", "BM_SearchKey/no_hit", "BM_ScanFloor"},
       {"the lower-cased texts made once / plain byte scan", "BM_FoldTexts", "BM_ScanFloor"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
