// The home chat list mounted in the real web view: a click mounts ChatList
// over 1,000 chats (800 direct, 200 groups of one channel) with 10,000
// cached messages in the store, until its first batch is applied. Beside
// it, in the same web view, plain JavaScript computes the same rows
// (preview, time, unread count, order) from the same records already in the
// page and builds the same DOM for the first page of rows. The page measures both
// (bench_chat_list_page.js); this program replays the samples and prints the
// ratio.
//
// Then, natively over the same fixture, one keystroke of the own-chats
// message search and the list filter with a reply filter, each beside a
// plain substring scan over the same texts already decoded in memory.
//
// Needs a display; how to run it headless is in bench/README.md.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/page_bench.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/typed_access.h"
#include "desktop_host/host.h"
#include "desktop_host/vdom_root.h"
#include "src/models/clock.h"
#include "src/models/fold_case.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/chat_list/chat_list_screen/display_rows.h"
#include "src/ui/chat_list/chat_list_screen/own_search.h"
#include "src/ui/chat_list/chat_list_screen/search_filter.h"
#include "src/ui/chat_list/chat_row/chat_row.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/components/icons.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/state/dm_inbound/accept_inbound_dm.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "veltra/dom/mutation_writer.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/virtual_dom.h"

namespace {

using namespace tavik;
using namespace veltra::html;
using veltra::Element;

constexpr int kDirectChats = 800;
constexpr int kGroups = 200;
constexpr int kMessagesPerChat = 10;

std::string peer(int n) { return fmt::format("tavikaccountid{}", 1000 + n); }
std::string dm_chat(int n) { return fmt::format("app-dm:tavikaccountid1-{}", peer(n)); }
std::string channel(int n) { return fmt::format("channel-{}", n); }

// One chat's messages, as stored and as the page gets them.
nlohmann::json chat_messages(const std::string& chat, int n, std::int64_t newest_s, bool group) {
  std::vector<wire::ChatMessage> list;
  nlohmann::json page = nlohmann::json::array();
  for (int i = 0; i < kMessagesPerChat; ++i) {
    wire::ChatMessage m;
    m.set_id(static_cast<std::uint32_t>(i + 1));
    m.set_text(fmt::format("message {} of chat {}: see you at the station at {}:30", i, n, i % 24));
    m.set_sent_at_ts(newest_s - (kMessagesPerChat - 1 - i) * 60);
    m.set_is_outgoing(i % 3 == 0);
    if (i > 0) m.set_reply_to(std::to_string(i));  // the message before
    if (group) m.set_sender_name(fmt::format("Person {}", i % 40));
    page.push_back({{"text", m.text()}, {"sent_at", m.sent_at_ts()}, {"outgoing", m.is_outgoing()}});
    list.push_back(std::move(m));
  }
  chat_local::save_chat_messages_local(chat, std::move(list));
  return page;
}

// Seeds the store and returns the same records for the page.
nlohmann::json seed() {
  const std::int64_t now_s = models::now_unix_ms() / 1000;
  models::AccountSession session;
  session.set_tavikaccountid("tavikaccountid1");
  app_client_store::set_value(session);
  nlohmann::json fixture = {
      {"dms", nlohmann::json::array()},
      {"groups", nlohmann::json::array()},
      {"icons",
       {{"person", components::icon(components::Icon::PersonSolid, {.fill_holder = true})},
        {"group", components::icon(components::Icon::GroupSolid, {.fill_holder = true})},
        // The row's own icons, as the row draws them.
        {"pin", components::icon(components::Icon::Pin)},
        {"bookmark", components::icon(components::Icon::Bookmark, {.color = "white"})}}},
      {"row_style_sheet", chat_row::kChatRowStyleSheet}};
  std::vector<inbound_dm_records::ReceivedDmRecord> received;
  for (int i = 0; i < kDirectChats; ++i) {
    auto& r = received.emplace_back();
    r.set_chat_id(dm_chat(i));
    r.set_title(fmt::format("Person {}", i));
    r.set_last_seen_ts(now_s - 86'400);
    const std::int64_t newest = now_s - (i * 7919 % 100'000);
    fixture["dms"].push_back({{"id", r.chat_id()},
                              {"title", r.title()},
                              {"messages", chat_messages(r.chat_id(), i, newest, false)},
                              {"received", nlohmann::json::array()}});
  }
  inbound_dm_records::RECEIVED_DM_CHANNELS.set(std::move(received));
  std::vector<wire::UserGroupRecord> groups;
  chat_list::GroupChannelsCacheMap cache;
  for (int g = 0; g < kGroups; ++g) {
    auto& row = groups.emplace_back();
    row.set_id(fmt::format("group-{}", g));
    row.set_name(fmt::format("Group {}", g));
    (*cache.mutable_entries())[row.id()].add_entries()->set_channel_uuid(channel(g));
    const std::int64_t newest = now_s - (g * 104'729 % 100'000);
    fixture["groups"].push_back({{"id", row.id()},
                                 {"title", row.name()},
                                 {"channel", channel(g)},
                                 {"messages", chat_messages(channel(g), g, newest, true)}});
  }
  groups_api::USER_GROUPS.set(std::move(groups));
  chat_list::GROUP_CHANNELS_CACHE.set(std::move(cache));
  return fixture;
}

Element BenchRoot() {
  auto mounted = veltra::use_signal(false);
  auto ticks = veltra::use_signal(0);
  return div(
      {},
      button({id("tick"), on_click([ticks] { ticks.set(ticks.peek() + 1); })}, std::to_string(ticks.read())),
      button({id("mount"), on_click([mounted] { mounted.set(true); })}, "mount"),
      button({id("unmount"), on_click([mounted] { mounted.set(false); })}, "unmount"),
      mounted.read() ? veltra::component(chat_list::ChatList, chat_list::ChatListProps{}) : veltra::empty());
}

// A keystroke's query, and the name a reply filter looks for.
constexpr const char* kQuery = "chat 42:";
constexpr const char* kReplyName = "person 3";

void register_search_benchmarks() {
  const auto entries =
      std::make_shared<std::vector<chat_list::ChatListEntry>>(chat_list::build_chat_list_rows());
  const auto corpus =
      std::make_shared<chat_list::OwnSearchCorpus>(chat_list::build_own_search_corpus(*entries));
  // The baseline's texts: each cached message's text, decoded once.
  auto texts = std::make_shared<std::vector<std::string>>(corpus->folded);
  benchmark::RegisterBenchmark("host/own search keystroke", [corpus](benchmark::State& state) {
    for (auto _ : state) {
      benchmark::DoNotOptimize(chat_list::own_chats_search(*corpus, models::fold_case(kQuery)));
    }
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("plain/own search keystroke", [texts](benchmark::State& state) {
    for (auto _ : state) {
      std::vector<std::string> found;
      for (const std::string& t : *texts) {
        if (t.find(kQuery) != std::string::npos) found.push_back(t);
      }
      benchmark::DoNotOptimize(found);
    }
  })->Unit(benchmark::kMicrosecond);

  const auto labels = std::make_shared<chat_list::ReplyLabels>(chat_list::build_reply_labels(*entries));
  benchmark::RegisterBenchmark("host/reply filter", [entries, labels](benchmark::State& state) {
    const std::set<std::string> none;
    chat_list::EntryFilter filter;
    filter.excluded_dm_chats = &none;
    filter.set_aside_chats = &none;
    filter.user = {chat_list::UserFilterKind::ReplyTo, kReplyName};
    filter.reply_labels = labels.get();
    for (auto _ : state) benchmark::DoNotOptimize(chat_list::chat_list_entry_filter(*entries, filter));
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("plain/reply filter", [entries, labels](benchmark::State& state) {
    for (auto _ : state) {
      std::vector<const chat_list::ChatListEntry*> kept;
      for (const auto& e : *entries) {
        const auto found = labels->find(e.id);
        if (found == labels->end()) continue;
        for (const std::string& label : found->second) {
          if (label.find(kReplyName) != std::string::npos) {
            kept.push_back(&e);
            break;
          }
        }
      }
      benchmark::DoNotOptimize(kept);
    }
  })->Unit(benchmark::kMicrosecond);
}

// The native stages of a mount, timed in this process before the page
// starts: the rows (the first build decodes every stored list, later ones
// find them kept), the list shown (filter, order, titles, age texts) and the
// whole render, diff and encoding of a mounted ChatList.
Element NativeRoot() { return veltra::component(chat_list::ChatList, chat_list::ChatListProps{}); }

// The fastest of `rounds` timed calls: on a shared machine the others wait
// for a core.
template <typename F>
double fastest_ms(int rounds, F&& f) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void native_split() {
  const double cold = fastest_ms(1, [] { benchmark::DoNotOptimize(chat_list::build_chat_list_rows()); });
  const double rows = fastest_ms(20, [] { benchmark::DoNotOptimize(chat_list::build_chat_list_rows()); });
  const std::vector<chat_list::ChatListEntry> entries = chat_list::build_chat_list_rows();
  const std::set<std::string> none;
  const double shown = fastest_ms(20, [&] {
    const chat_list::DisplayList list =
        chat_list::build_display_list(entries, chat_list::ChatListViewFlags{}, none, none);
    benchmark::DoNotOptimize(chat_list::display_rows(list, 0, chat_list::kChatListPage));
  });
  std::size_t bytes = 0;
  const double mount = fastest_ms(10, [&] {
    veltra::MutationWriter writer;
    veltra::VirtualDom dom(NativeRoot);
    dom.rebuild(writer);
    bytes = writer.finish().size();
  });
  std::printf(
      "native (fastest of 10 to 20): rows %.2f ms (the first build, decoding every stored list: %.2f ms); "
      "the "
      "list shown %.2f ms; ChatList rendered, diffed and encoded %.2f ms (%zu bytes)\n",
      rows, cold, shown, mount, bytes);
}

// A direct message reaching an older chat, as the realtime dispatcher
// records it, then the render of a mounted list that shows it. Run after the
// page's samples: it changes the chats the page's fixture mirrors.
void native_frames() {
  std::vector<double> record;
  std::vector<double> render;
  std::size_t bytes = 0;
  veltra::MutationWriter writer;
  veltra::VirtualDom dom(NativeRoot);
  dom.rebuild(writer);
  writer.finish();
  for (int n = 0; n < 200; ++n) {
    const auto start = std::chrono::steady_clock::now();
    dm_inbound::accept_inbound_dm(dm_chat(kDirectChats / 2), "@" + peer(kDirectChats / 2), "",
                                  fmt::format("ping {}", n), 1'000'000 + n);
    const auto recorded = std::chrono::steady_clock::now();
    dom.render(writer);
    bytes += writer.finish().size();
    record.push_back(std::chrono::duration<double, std::milli>(recorded - start).count());
    render.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - recorded).count());
  }
  std::printf(
      "native, 200 direct messages to one chat: recorded p50 %.2f ms p99 %.2f ms; the mounted list rendered "
      "fastest %.2f ms, p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu bytes a batch)\n",
      bench::percentile(record, 0.5), bench::percentile(record, 0.99),
      *std::min_element(render.begin(), render.end()), bench::percentile(render, 0.5),
      bench::percentile(render, 0.99), *std::max_element(render.begin(), render.end()),
      bytes / render.size());
}

void report(const std::string& body, int argc, char** argv) {
  nlohmann::json results = nlohmann::json::parse(body, nullptr, false);
  if (!results.is_object() || !results.contains("host"))
    veltra::fatal("bench_chat_list: the page sent no results");
  for (const char* side : {"host", "js"})
    bench::register_page_samples(std::string(side) + "/mount chat list",
                                 results.at(side).get<std::vector<double>>());
  register_search_benchmarks();
  native_frames();
  benchmark::Initialize(&argc, argv);
  tavik::bench::RatioReporter reporter(
      "click -> ChatList mounted -> first batch applied, over the same rows and DOM in plain JS; a search "
      "keystroke and the reply filter over plain substring scans of the same decoded texts:",
      {{"mount chat list", "host/mount chat list", "js/mount chat list"},
       {"own search keystroke", "host/own search keystroke", "plain/own search keystroke"},
       {"reply filter", "host/reply filter", "plain/reply filter"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto mean = [&](const char* key) { return bench::mean(results.at(key).get<std::vector<double>>()); };
  const double host = mean("host");
  const double js = mean("js");
  const double round_trip = bench::median(results.at("round_trip").get<std::vector<double>>());
  const double tick = bench::median(results.at("ticks").get<std::vector<double>>());
  std::printf(
      "host sample (means): event request %.2f ms (native handler, render, diff, encoding, transfer), "
      "apply %.2f ms, rest %.2f ms\n",
      mean("request"), mean("apply"), host - mean("request") - mean("apply"));
  std::printf("fixed cost per event (medians): bare round trip %.2f ms, a click changing one text %.2f ms\n",
              round_trip, tick);
  std::printf(
      "target: host <= 1.5 x plain JS + the fixed cost: %.2f ms <= %.2f ms (2 x round trip: %.2f ms) or "
      "%.2f ms (one-text click)\n",
      host, 1.5 * js + 2 * round_trip, 2 * round_trip, 1.5 * js + tick);
  std::printf("rows shown: host %d, js %d\n", results.value("host_rows", 0), results.value("js_rows", 0));
  // The baseline builds the same DOM: each row's markup, less the runtime's
  // ids and empty placeholders, is compared.
  std::printf("rows whose markup differs from the plain JS rows: %d\n",
              results["rows_html"].value("differ", -1));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik::desktop_host;
  tavik::bench::keep_freed_heap_pages();
  const auto store_dir = tavik::bench::open_scratch_store("bench-chat-list");
  if (!store_dir) return 1;
  if (!gtk_init_check(&argc, &argv)) veltra::fatal("bench_chat_list: cannot open the display");
  veltra::log::install_logging();
  const nlohmann::json fixture = seed();
  // "In the store": the lists are handed to the store as the flush loop would.
  chat_local::flush_chat_local_now();
  native_split();

  const std::filesystem::path web_data = *store_dir / "web";
  Config config;
  config.window_settings.title = "Tavik Chat";
  config.window_settings.width = 430.0;
  config.window_settings.height = 920.0;
  config.web_data_folder = web_data;
  config.extra_head_markup = tavik::bench::page_head_markup(fixture, TAVIK_BENCH_CHAT_LIST_PAGE_SCRIPT);
  tavik::bench::add_bench_scheme(config, [argc, argv](const std::string& body) { report(body, argc, argv); });

  int code = run_host([] { return make_vdom_root(BenchRoot); }, std::move(config));
  std::filesystem::remove_all(*store_dir);
  return code;
}
