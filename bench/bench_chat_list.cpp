// The home chat list mounted in the real web view: a click mounts ChatList
// over 1,000 chats (800 direct, 200 groups of one channel) with 10,000
// cached messages in the store, until its first batch is applied. Beside
// it, in the same web view, plain JavaScript computes the same rows
// (preview, time, unread count, order) from the same records already in the
// page and builds the same DOM for the first 100. The page measures both
// (bench_chat_list_page.js); this program replays the samples and prints the
// ratio.
//
// Needs a display; how to run it headless is in bench/README.md.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/ratio_reporter.h"
#include "client_store/typed_access.h"
#include "desktop_host/host.h"
#include "desktop_host/vdom_root.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app/inbound_dm_records/received_dm_channels.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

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
  nlohmann::json fixture = {{"dms", nlohmann::json::array()}, {"groups", nlohmann::json::array()}};
  std::vector<inbound_dm_records::ReceivedDmRecord> received;
  for (int i = 0; i < kDirectChats; ++i) {
    auto& r = received.emplace_back();
    r.set_chat_id(dm_chat(i));
    r.set_title(fmt::format("Person {}", i));
    r.set_last_seen_ts(now_s - 86'400);
    const std::int64_t newest = now_s - (i * 7919 % 100'000);
    fixture["dms"].push_back({{"id", r.chat_id()},
                              {"title", r.title()},
                              {"messages", chat_messages(r.chat_id(), i, newest, false)}});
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
  return div(
      {}, button({id("mount"), on_click([mounted] { mounted.set(true); })}, "mount"),
      button({id("unmount"), on_click([mounted] { mounted.set(false); })}, "unmount"),
      mounted.read() ? veltra::component(chat_list::ChatList, chat_list::ChatListProps{}) : veltra::empty());
}

void replay(benchmark::State& state, const std::vector<double>& samples) {
  std::size_t i = 0;
  for (auto _ : state) state.SetIterationTime(samples[i++ % samples.size()] / 1000.0);
}

void report(const std::string& body, int argc, char** argv) {
  nlohmann::json results = nlohmann::json::parse(body, nullptr, false);
  if (!results.is_object() || !results.contains("host"))
    veltra::fatal("bench_chat_list: the page sent no results");
  for (const char* side : {"host", "js"}) {
    auto samples = results.at(side).get<std::vector<double>>();
    benchmark::RegisterBenchmark((std::string(side) + "/mount chat list").c_str(),
                                 [samples](benchmark::State& s) { replay(s, samples); })
        ->UseManualTime()
        ->Iterations(static_cast<benchmark::IterationCount>(samples.size()))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  tavik::bench::RatioReporter reporter(
      "click -> ChatList mounted -> first batch applied, over the same rows and DOM in plain JS:",
      {{"mount chat list", "host/mount chat list", "js/mount chat list"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto mean = [&](const char* key) {
    double sum = 0;
    const auto samples = results.at(key).get<std::vector<double>>();
    for (double s : samples) sum += s;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
  };
  std::printf("host sample (means): event request %.2f ms (handler, render, diff, transfer), apply %.2f ms\n",
              mean("request"), mean("apply"));
  std::printf("rows shown: host %d, js %d\n", results.value("host_rows", 0), results.value("js_rows", 0));
}

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) veltra::fatal(fmt::format("bench_chat_list: cannot read {}", path));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// JSON as a script's literal: "</" would end the script element.
std::string script_json(const nlohmann::json& value) {
  std::string text = value.dump();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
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
  {
    // The rows alone, natively, for the report's split.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 10;
    for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(chat_list::build_chat_list_rows());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("build_chat_list_rows alone: %.2f ms\n", took.count() / kRounds);
  }

  const std::filesystem::path web_data = *store_dir / "web";
  Config config;
  config.window_settings.title = "Tavik Chat";
  config.window_settings.width = 430.0;
  config.window_settings.height = 920.0;
  config.web_data_folder = web_data;
  config.extra_head_markup = "<script>\nwindow.benchFixture = " + script_json(fixture) + ";\n" +
                             read_file(TAVIK_BENCH_CHAT_LIST_PAGE_SCRIPT) + "\n</script>\n";
  config.async_scheme_handlers.emplace_back(
      "bench", [argc, argv](const PageRequest& request, Responder respond) {
        respond(PageResponse{200, {{"Access-Control-Allow-Origin", "veltra://index.html"}}, ""});
        report(request.body, argc, argv);
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) gtk_widget_destroy(GTK_WIDGET(w->data));
        g_list_free(windows);
      });

  int code = run_host([] { return make_vdom_root(BenchRoot); }, std::move(config));
  std::filesystem::remove_all(*store_dir);
  return code;
}
