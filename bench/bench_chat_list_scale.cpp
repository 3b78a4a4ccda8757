// The home chat list of 20,000 direct chats (as a Ready lists them: each
// chat's record with its last message, nothing cached) beside one of 50:
//
// - a tab tap to the list: ChatList mounted (its rows built from the stored
//   records, filtered, ordered and drawn), diffed and applied to the page
//   tree (the test DOM), as the program runs it; beside the same for 50
//   chats, and beside its floor at 20,000, the rows built and ordered alone
//   (what any list of every chat pays before drawing one);
// - a scroll that draws new rows, far down (row 15,000) beside the same near
//   the top (row 50) of the same list;
// - a refresh (a cached list written: the rows built again) of the mounted
//   list at 20,000 beside 50;
// - Back (the list unmounted) from row 15,000 beside from row 50.
//
// The goal is a tab tap well inside 100 ms at 20,000; a miss is printed with
// the figures, not an error.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/chat_list_rows/row_order.h"
#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/event_data.h"

namespace {

using namespace tavik;
using veltra::testing::TestDom;

constexpr std::size_t kMany = 20'000;
constexpr std::size_t kFew = 50;
constexpr double kVisible = 850;
constexpr double kRowPx = 64;

std::vector<inbound_dm_records::ReceivedDmRecord>& all_records() {
  static std::vector<inbound_dm_records::ReceivedDmRecord> records;
  return records;
}

void build_records() {
  const std::int64_t now_s = models::now_unix_ms() / 1000;
  auto& records = all_records();
  records.reserve(kMany);
  for (std::size_t n = 0; n < kMany; ++n) {
    auto& r = records.emplace_back();
    r.set_chat_id(fmt::format("app-dm:tavikaccountid1-tavikaccountid{}", 100'000 + n));
    r.set_title(fmt::format("peer.{}", n));
    r.set_peer_tavikaccountid(fmt::format("tavikaccountid{}", 100'000 + n));
    r.set_last_body(fmt::format("hello {}", n));
    r.set_last_seen_ts(now_s - static_cast<std::int64_t>(kMany - n));
    r.set_discovery_method("username");
  }
}

// The list holds the first `chats` records.
void list_chats(std::size_t chats) {
  const auto& records = all_records();
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({records.begin(), records.begin() + chats});
}

void scroll_to(TestDom& dom, double top) {
  dom.fire(*dom.find_by_id("chat-list-scroll"), "scroll",
           veltra::ScrollData{.scroll_top = top, .scroll_height = 0, .client_height = kVisible}, false);
}

double place_of(std::size_t row) { return static_cast<double>(row) * kRowPx - kVisible; }

std::unique_ptr<TestDom> mounted() {
  return std::make_unique<TestDom>(chat_list::ChatList, chat_list::ChatListProps{});
}

void tab_tap(benchmark::State& state, std::size_t chats) {
  list_chats(chats);
  for (auto _ : state) {
    auto dom = mounted();
    state.PauseTiming();
    dom.reset();
    state.ResumeTiming();
  }
}

void BM_TabTapFew(benchmark::State& state) { tab_tap(state, kFew); }
void BM_TabTapMany(benchmark::State& state) { tab_tap(state, kMany); }

// The floor of a list of every chat: its rows built and put in order.
void BM_RowsAloneMany(benchmark::State& state) {
  list_chats(kMany);
  for (auto _ : state) {
    auto rows = chat_list::build_chat_list_rows();
    std::vector<const chat_list::ChatListEntry*> order;
    order.reserve(rows.size());
    for (const auto& row : rows) order.push_back(&row);
    chat_list::sort_chat_list_rows(order);
    benchmark::DoNotOptimize(order);
  }
}

// The list open with row `row` at the bottom of the window; the reader
// scrolls a screen and a half on (timed), then back (not timed).
void scroll_at(benchmark::State& state, std::size_t row) {
  list_chats(kMany);
  auto dom = mounted();
  const double before = place_of(row);
  const double after = before + 1.5 * kVisible;
  scroll_to(*dom, before);
  for (auto _ : state) {
    scroll_to(*dom, after);
    state.PauseTiming();
    scroll_to(*dom, before);
    state.ResumeTiming();
  }
}

void BM_ScrollAtRow50(benchmark::State& state) { scroll_at(state, 50); }
void BM_ScrollAtRow15000(benchmark::State& state) { scroll_at(state, 15'000); }

// A cached list written while the list shows (a message into a chat no view
// shows bumps the refresh tick): the rows are built again and drawn.
void refresh(benchmark::State& state, std::size_t chats) {
  list_chats(chats);
  auto dom = mounted();
  scroll_to(*dom, place_of(chats / 2));
  for (auto _ : state) {
    signal_queue::REFRESH_TICK.set(signal_queue::REFRESH_TICK.peek() + 1);
    dom->settle();
  }
}

void BM_RefreshFew(benchmark::State& state) { refresh(state, kFew); }
void BM_RefreshMany(benchmark::State& state) { refresh(state, kMany); }

void back_from(benchmark::State& state, std::size_t row) {
  list_chats(kMany);
  for (auto _ : state) {
    state.PauseTiming();
    auto dom = mounted();
    scroll_to(*dom, place_of(row));
    state.ResumeTiming();
    dom.reset();
  }
}

void BM_BackFromRow50(benchmark::State& state) { back_from(state, 50); }
void BM_BackFromRow15000(benchmark::State& state) { back_from(state, 15'000); }

BENCHMARK(BM_TabTapFew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabTapMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsAloneMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAtRow50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAtRow15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshFew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackFromRow50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackFromRow15000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tavik::bench::keep_freed_heap_pages();
  const auto dir = tavik::bench::open_scratch_store("bench-chat-list-scale");
  if (!dir) return 1;
  models::AccountSession session;
  session.set_tavikaccountid("tavikaccountid1");
  app_client_store::set_value(session);
  build_records();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RatioReporter reporter(
      "Ratios (the goal: a tab tap at 20,000 chats well inside 100 ms; a scroll and Back far down as near "
      "the "
      "top, <= 1.5):",
      {{"a tab tap, 20,000 chats / 50", "BM_TabTapMany", "BM_TabTapFew"},
       {"a tab tap, 20,000 chats / their rows built and ordered alone", "BM_TabTapMany", "BM_RowsAloneMany"},
       {"a scroll at row 15,000 / at row 50", "BM_ScrollAtRow15000", "BM_ScrollAtRow50"},
       {"a refresh, 20,000 chats / 50", "BM_RefreshMany", "BM_RefreshFew"},
       {"a refresh, 20,000 chats / their rows built and ordered alone", "BM_RefreshMany", "BM_RowsAloneMany"},
       {"Back from row 15,000 / from row 50", "BM_BackFromRow15000", "BM_BackFromRow50"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(*dir);
  return 0;
}
