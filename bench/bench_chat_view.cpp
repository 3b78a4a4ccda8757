// The open chat in the real web view, three cases, each started and timed
// in the page (bench_chat_view_page.js) beside plain JavaScript building the
// same DOM in the same web view:
//   open:    a click mounts ChatView on a direct chat holding 5,000 stored
//            messages, until its batch is applied;
//   inbound: one message for the open chat arrives as a realtime frame
//            does, a text the page sends on a running script's channel,
//            until the message is in the DOM; the same handed over by a
//            click is reported beside it;
//   key:     one keystroke in a composer holding 3,996+ characters, so each
//            key changes the counter, until the counter shows it.
// The host's fixed cost per event is measured beside them, and for the
// first two the native time from the handler to the main loop's next idle
// (the view's effects, the merge, the store write).
//
// Needs a display; how to run it headless is in bench/README.md.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/page_bench.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/stored_chat.h"
#include "desktop_host/host.h"
#include "desktop_host/vdom_root.h"
#include "src/models/clock.h"
#include "src/ui/call_runtime/live_messages.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/testing/snowflake_at.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace {

using namespace tavik;
using namespace veltra::html;
using veltra::Element;

constexpr int kStoredMessages = 5'000;
constexpr const char* kPeer = bench::kChatPeerId;
constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid7";

// The stored chat; the page gets the same records.
nlohmann::json seed() {
  nlohmann::json page = nlohmann::json::array();
  for (const wire::ChatMessage& m : bench::seed_stored_chat(kChat, kStoredMessages)) {
    page.push_back({{"id", m.id()}, {"text", m.text()}, {"sent_at", m.sent_at_ts()}});
  }
  return {{"messages", std::move(page)}, {"chat", kChat}};
}

// Native time from a click's handler to the main loop's next idle.
std::vector<double> open_idle;
std::vector<double> inbound_idle;
std::vector<double> arrival_idle;

void time_to_idle(std::vector<double>& into) {
  struct Mark {
    std::chrono::steady_clock::time_point start;
    std::vector<double>* into;
  };
  auto* mark = new Mark{std::chrono::steady_clock::now(), &into};
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer data) -> gboolean {
        auto* m = static_cast<Mark*>(data);
        m->into->push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m->start).count());
        delete m;
        return G_SOURCE_REMOVE;
      },
      mark, nullptr);
}

int inbound_count = 0;

void push_inbound() {
  const int n = ++inbound_count;
  call_runtime::push_live_message(kChat, [n](wire::ChatMessage& m) {
    m.set_server_message_id(chat_view::testing::snowflake_at(models::now_unix_ms()) + n);
    m.set_sender_id(kPeer);
    m.set_text(fmt::format("inbound ping {}", n));
  });
}

// A realtime frame reaches the host as a text its connect script sends; this
// script gives the page `benchArrive()`, which sends one the same way.
veltra::Task<void> receive_arrivals() {
  auto script = veltra::evaluate(
      "window.benchArrive = () => veltra.send(\"in\");\n"
      "await new Promise(() => {});");
  while (auto message = co_await script->recv()) {
    time_to_idle(arrival_idle);
    push_inbound();
  }
}

Element BenchRoot() {
  auto open = veltra::use_signal(false);
  auto ticks = veltra::use_signal(0);
  veltra::use_effect([] {
    static bool started = false;
    if (!std::exchange(started, true)) veltra::spawn_detached(receive_arrivals());
  });
  chat_view::ChatViewProps props;
  props.chat_id = kChat;
  props.title = "Dee";
  return div(
      {},
      button({id("tick"), on_click([ticks] { ticks.set(ticks.peek() + 1); })}, std::to_string(ticks.read())),
      button({id("open"), on_click([open] {
                time_to_idle(open_idle);
                open.set(true);
              })},
             "open"),
      button({id("close"), on_click([open] { open.set(false); })}, "close"),
      button({id("inbound"), on_click([] {
                time_to_idle(inbound_idle);
                push_inbound();
              })},
             "inbound"),
      div({id("bench-view")}, open.read() ? veltra::component(chat_view::ChatView, props) : veltra::empty()));
}

std::vector<double> samples(const nlohmann::json& results, const char* key) {
  return results.at(key).get<std::vector<double>>();
}

void report(const std::string& body, int argc, char** argv) {
  const nlohmann::json results = nlohmann::json::parse(body, nullptr, false);
  if (!results.is_object() || !results.contains("open"))
    veltra::fatal("bench_chat_view: the page sent no results");
  for (const char* side : {"host", "js"}) {
    for (const char* kase : {"open", "inbound"}) {
      bench::register_page_samples(fmt::format("{}/{}", side, kase), samples(results.at(kase), side));
    }
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter(
      "click -> ChatView's batch applied, over plain JS building the same DOM in the same page:",
      {{"open a chat of 5,000 stored messages", "host/open", "js/open"},
       {"one inbound message appended", "host/inbound", "js/inbound"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double round_trip = bench::median(samples(results, "round_trip"));
  const double tick = bench::median(samples(results, "ticks"));
  // The page's clock ticks in whole milliseconds: a median of such samples
  // reads 1 or 2 for a click of 1.6 ms, while a case's time is a mean.
  const double round_trip_mean = bench::mean(samples(results, "round_trip"));
  const double tick_mean = bench::mean(samples(results, "ticks"));
  // The keystroke's p99 is read against the same event's floor: a settled
  // click that changes one text, whose own tail is the machine's.
  std::printf(
      "fixed cost per event: bare round trip %.2f ms (median %.2f), a click changing one text %.2f ms "
      "(median "
      "%.2f, p99 %.2f ms, max %.2f ms)\n",
      round_trip_mean, round_trip, tick_mean, tick, bench::percentile(samples(results, "ticks"), 0.99),
      bench::percentile(samples(results, "ticks"), 1.0));
  const auto line = [&](const char* kase, const char* label, const std::vector<double>& idle) {
    const auto& r = results.at(kase);
    const double host = bench::mean(samples(r, "host"));
    const double js = bench::mean(samples(r, "js"));
    std::printf(
        "%s: host %.2f ms (median %.2f), plain JS %.2f ms (median %.2f), ratio %.2f; host event request %.2f "
        "ms, "
        "apply %.2f ms (means)\n",
        label, host, bench::median(samples(r, "host")), js, bench::median(samples(r, "js")),
        js > 0 ? host / js : 0.0, bench::mean(samples(r, "request")), bench::mean(samples(r, "apply")));
    // The allowance is the one-text click, by its mean as the case's time;
    // by its median, and the mark of the host's fixed cost (2 x the bare
    // round trip), beside it.
    const auto verdict = [host](double target) { return host <= target ? "met" : "NOT met"; };
    std::printf(
        "  target host <= 1.5 x plain JS + the fixed cost: %.2f <= %.2f ms (one-text click, mean) %s; by the "
        "click's median %.2f ms %s; with 2 x the bare round trip (mean) %.2f ms %s\n"
        "  native handler -> idle p50 %.2f ms, max %.2f ms (%zu)\n",
        host, 1.5 * js + tick_mean, verdict(1.5 * js + tick_mean), 1.5 * js + tick, verdict(1.5 * js + tick),
        1.5 * js + 2 * round_trip_mean, verdict(1.5 * js + 2 * round_trip_mean), bench::median(idle),
        idle.empty() ? 0.0 : bench::percentile(idle, 1.0), idle.size());
  };
  line("open", "open a chat of 5,000 stored messages", open_idle);
  line("inbound", "one inbound message appended, arriving as a realtime frame does", arrival_idle);
  {
    // The same message handed over by a click: the click's synchronous round
    // trip comes first, which no message from the realtime channel pays.
    const auto& r = results.at("inbound");
    const double click = bench::mean(samples(r, "click"));
    std::printf(
        "  the same handed over by a click: host %.2f ms (median %.2f), event request %.2f ms; native "
        "handler -> idle p50 %.2f ms\n",
        click, bench::median(samples(r, "click")), bench::mean(samples(r, "click_request")),
        bench::median(inbound_idle));
  }
  const auto keys = samples(results.at("key"), "host");
  std::printf(
      "keystroke in a composer of %d+ characters, input -> counter changed (%zu keys): p50 %.2f ms, p99 %.2f "
      "ms, max %.2f ms; target p99 < 8 ms: %s\n",
      results.at("key").value("chars", 0), keys.size(), bench::percentile(keys, 0.5),
      bench::percentile(keys, 0.99), bench::percentile(keys, 1.0),
      bench::percentile(keys, 0.99) < 8 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik::desktop_host;
  tavik::bench::keep_freed_heap_pages();
  const auto store_dir = tavik::bench::open_scratch_store("bench-chat-view");
  if (!store_dir) return 1;
  if (!gtk_init_check(&argc, &argv)) veltra::fatal("bench_chat_view: cannot open the display");
  veltra::log::install_logging();
  const nlohmann::json fixture = seed();
  // "Stored": the list is handed to the store as the flush loop would.
  chat_local::flush_chat_local_now();

  Config config;
  config.window_settings.title = "Tavik Chat";
  config.window_settings.width = 430.0;
  config.window_settings.height = 920.0;
  config.web_data_folder = *store_dir / "web";
  config.extra_head_markup = tavik::bench::page_head_markup(fixture, TAVIK_BENCH_CHAT_VIEW_PAGE_SCRIPT);
  tavik::bench::add_bench_scheme(config, [argc, argv](const std::string& body) { report(body, argc, argv); });
  int code = run_host([] { return make_vdom_root(BenchRoot); }, std::move(config));
  std::filesystem::remove_all(*store_dir);
  return code;
}
