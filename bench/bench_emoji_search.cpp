// One keystroke in the emoji sheet's search, in the real web view: the page
// types "a" into the mounted sheet's search field and waits until the grid
// shows its 200 cells (the first 200 of the catalogue's names holding "a").
// Beside it, in the same web view, plain JavaScript filters the same table
// of names (already lower-cased in the page, as the native side keeps them)
// and builds the same 200 cells. The page measures both
// (bench_emoji_search_page.js); this program prints the ratio and the host's
// fixed cost per event (the one-text click), the floor of any event.
//
// Needs a display; how to run it headless is in bench/README.md.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/bench_setup.h"
#include "bench/support/page_bench.h"
#include "bench/support/ratio_reporter.h"
#include "desktop_host/host.h"
#include "desktop_host/vdom_root.h"
#include "src/models/fold_case.h"
#include "src/ui/chat_view/gif_picker/emoji_list.h"
#include "src/ui/chat_view/gif_picker/gif_picker.h"
#include "src/ui/emoji_catalog/emoji_catalog.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace {

using namespace tavik;
using namespace veltra::html;
using veltra::Element;

// The catalogue as the page's baseline gets it: code, glyph, lower-cased name.
nlohmann::json fixture() {
  // Rows are positional arrays, so their order (code, glyph, folded name) must stay in step with
  // the page script that reads them. The dereference relies on each code of all_emoji() having a
  // name. Folding happens here, once, so the JavaScript side does not pay for it on a keystroke.
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& e : emoji_catalog::all_emoji())
    rows.push_back({e.code, e.glyph, models::fold_case(*emoji_catalog::emoji_name(e.code))});
  return {{"emoji", std::move(rows)}};
}

// Mounts the real picker outside a chat: the signals a chat would own are made here with empty or
// zero values, picker_open starts true so that the search field is there to type into, and the two
// callbacks are left empty. The braced initialisers run from top to bottom, so the use_signal
// calls come in the same order on each render.
Element Sheet() {
  gif_picker::GifPickerProps p{.chat_id = "bench",
                               .messages = veltra::use_signal([] { return chat_view::ChatMessageList{}; }),
                               .composer_has_text = veltra::use_signal(false),
                               .emoji_category = veltra::use_signal(std::uint32_t{0}),
                               .emoji_query = veltra::use_signal(std::string()),
                               .gif_query = veltra::use_signal(std::string()),
                               .composer_text = veltra::use_signal(std::string()),
                               .gifs_loaded = veltra::use_signal(false),
                               .gifs = veltra::use_signal(std::vector<klipy::PickerGif>()),
                               .picker_tab = veltra::use_signal(std::uint8_t{0}),
                               .card_detail = veltra::use_signal(gif_picker::OptionalCard()),
                               .staged_card = veltra::use_signal(gif_picker::OptionalCard()),
                               .staged_media = veltra::use_signal(std::optional<chat_view::GifSelection>()),
                               .reaction_target = veltra::use_signal(std::optional<std::uint32_t>()),
                               .attach_menu_open = veltra::use_signal(false),
                               .cards_popup_open = veltra::use_signal(false),
                               .picker_open = veltra::use_signal(true),
                               .composer_cap = 4096,
                               .set_composer_text = {},
                               .toggle_reaction = {}};
  // The props hold the signals, so p is moved into the component rather than copied; nothing may
  // read it after this.
  return veltra::component(gif_picker::GifPicker, std::move(p));
}

// Puts the sheet and the one-text click side by side in one page, so both are measured under the
// same web view and the same root.
Element BenchRoot() {
  // The count is also the button's text, so one click on "tick" changes one text. That makes it
  // the cheapest event that still ends in a DOM change.
  auto ticks = veltra::use_signal(0);
  return div(
      {style("position: relative; height: 900px;")},
      button({id("tick"), on_click([ticks] { ticks.set(ticks.peek() + 1); })}, std::to_string(ticks.read())),
      veltra::component(Sheet));
}

// Times the search for "a" alone, with no event, render or web view around it, to show how much of
// a keystroke is filtering. DoNotOptimize keeps the otherwise unused result from being optimised
// away. It is in no ratio pair.
void register_native_benchmarks() {
  benchmark::RegisterBenchmark("native/emoji search \"a\"", [](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gif_picker::search_emoji("a"));
  })->Unit(benchmark::kMicrosecond);
}

// Runs once the page has posted its samples. Google Benchmark is started from here and not from
// main, because the page's samples can be registered as benchmarks only when they exist. argc
// comes by value, so Initialize can take its flags out of this copy.
void report(const std::string& body, int argc, char** argv) {
  // With exceptions off, malformed JSON gives a discarded value, which is no object, so one check
  // covers both a broken body and a wrong shape. The arrays read further down with at() (js,
  // ticks, request, apply) must be there too, or at() throws.
  nlohmann::json results = nlohmann::json::parse(body, nullptr, false);
  if (!results.is_object() || !results.contains("host"))
    veltra::fatal("bench_emoji_search: the page sent no results");
  // The names built here, "host/..." and "js/...", must match those in the reporter's pair
  // exactly, or the ratio has no samples to find.
  for (const char* side : {"host", "js"})
    bench::register_page_samples(std::string(side) + "/emoji search keystroke",
                                 results.at(side).get<std::vector<double>>());
  register_native_benchmarks();
  benchmark::Initialize(&argc, argv);
  tavik::bench::RatioReporter reporter(
      "keystroke \"a\" -> the emoji grid's 200 cells in the DOM, over plain JS filtering the same names and "
      "building the same cells:",
      {{"emoji search keystroke", "host/emoji search keystroke", "js/emoji search keystroke"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto mean = [&](const char* key) { return bench::mean(results.at(key).get<std::vector<double>>()); };
  const double host = mean("host");
  const double js = mean("js");
  // A median, unlike the means above, so that a few slow clicks do not raise the allowance the
  // target grants.
  const double tick = bench::median(results.at("ticks").get<std::vector<double>>());
  std::printf(
      "host sample (means): event request %.2f ms (native handler, render, diff, encoding, transfer), apply "
      "%.2f "
      "ms\n",
      mean("request"), mean("apply"));
  std::printf("fixed cost per event (median): a click changing one text %.2f ms\n", tick);
  // The fixed cost is added to the allowance because plain JavaScript pays no event transfer. With
  // js 4 ms, tick 3 ms and host 12 ms, the limit is 1.5 x 4 + 3 = 9 ms and the line says "not
  // met".
  std::printf("target: host <= 1.5 x plain JS + the one-text click: %.2f ms <= %.2f ms (%s)\n", host,
              1.5 * js + tick, host <= 1.5 * js + tick ? "met" : "not met");
  // A missing "differ" counts as 0 here and prints no cells, while the last line shows it as -1,
  // so a page that compared nothing can be told from one that found no difference.
  if (results.value("differ", 0) != 0)
    std::printf("first cells:\n  host %s\n  js   %s\n", results.value("host_first", "").c_str(),
                results.value("js_first", "").c_str());
  std::printf("cells shown: host %d, js %d; cells whose markup differs: %d\n", results.value("host_cells", 0),
              results.value("js_cells", 0), results.value("differ", -1));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavik::desktop_host;
  tavik::bench::keep_freed_heap_pages();
  const auto store_dir = tavik::bench::open_scratch_store("bench-emoji-search");
  if (!store_dir) return 1;
  // Comes before the lambda below captures argc and argv, since GTK removes the options it
  // recognises from them.
  if (!gtk_init_check(&argc, &argv)) veltra::fatal("bench_emoji_search: cannot open the display");
  veltra::log::install_logging();

  Config config;
  config.window_settings.title = "Tavik Chat";
  config.window_settings.width = 430.0;
  config.window_settings.height = 920.0;
  // The web view's data lies inside the scratch store, so the one remove_all at the end deletes
  // both.
  config.web_data_folder = *store_dir / "web";
  config.extra_head_markup = tavik::bench::page_head_markup(fixture(), TAVIK_BENCH_EMOJI_SEARCH_PAGE_SCRIPT);
  tavik::bench::add_bench_scheme(config, [argc, argv](const std::string& body) { report(body, argc, argv); });

  int code = run_host([] { return make_vdom_root(BenchRoot); }, std::move(config));
  // Waits until run_host has returned, when the web view no longer needs its folder.
  std::filesystem::remove_all(*store_dir);
  return code;
}
