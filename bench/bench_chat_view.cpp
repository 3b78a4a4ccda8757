// The open chat's message list in the real web view, four cases, each
// started and timed in the page (bench_chat_view_page.js) with the full
// message rows, with the text-only rows the list had before them
// (bench/support/text_only_rows.h) and as plain JavaScript building the full
// rows' DOM in the same web view:
//   open 50:    a click mounts the list over 1,000 stored messages of every
//               row shape (censored, blocked, audit line, waiting, refused,
//               read, text with a mention, a phone number and a link,
//               picture, map and clip links, plain), window 50, until its
//               batch is applied;
//   open 1,000: the same with the window at 1,000;
//   inbound:    a click appends one message to the open list (window 50);
//   older:      a click widens the window by 50: the next older page, 50
//               rows prepended.
// Beside them: the host's fixed cost per event, the DOM nodes of the full
// and the text-only rows, and one keystroke in the chat view's composer
// holding 3,996+ characters.
//
// Needs a display; how to run it headless is in bench/README.md.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtk/gtk.h>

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
#include "bench/support/text_only_rows.h"
#include "desktop_host/host.h"
#include "desktop_host/vdom_root.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_view/conversation/testing/snowflake_at.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/message_row/testing/row_handles_fixture.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "veltra/fatal.h"
#include "veltra/logging.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace {

using namespace tavik;
using namespace veltra::html;
using veltra::Element;

// The inbound message ids continue from this count, so the first appended row gets 1001. It also
// equals the larger window, which is therefore wide enough for the whole stored list.
constexpr int kStoredMessages = 1'000;
constexpr const char* kPeer = bench::kChatPeerId;
// seed() puts this account in the blocked set and makes it the sender of one row in ten.
constexpr const char* kBlocked = "tavikaccountid9";
constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid7";
// The fixed height with overflow-y: auto makes the list scroll inside its own box. Full and
// text-only rows mount into the same box, so both are laid out under the same limits.
constexpr const char* kScrollArea =
    "flex: 1; min-height: 0; overflow-y: auto; padding: 8px 8px 4px 8px; display: flex; flex-direction: "
    "column; "
    "gap: 2px; position: relative; background: var(--tc-bg-primary); height: 600px;";

// The stored chat with every row shape, one in ten of each kind (waiting
// ones one in fifty, as the outbox holds few), every body kind once in
// every 50 rows, and live text and embeds one in ten each; the peer has read
// up to nine tenths of it.
chat_local::SharedMessages g_stored;

// Builds the chat in one pass over a plain vector and then publishes it three ways: g_stored for
// the list under test, the local chat cache for ChatView, and the returned JSON for the page
// script. It has to run before the host starts, because BenchRoot fills its message signal from
// g_stored.
nlohmann::json seed() {
  std::vector<wire::ChatMessage> list = std::move(bench::seed_stored_chat(kChat, kStoredMessages)).take();
  friend_state::BLOCKED_USERS.set({kBlocked});
  for (std::size_t i = 0; i < list.size(); ++i) {
    wire::ChatMessage& m = list[i];
    // The last digit of the index picks the shape. Cases 3 and 4 narrow it further with i % 50:
    // row 23 leaves case 3 at once and keeps its stored text, while row 53 becomes a waiting one.
    switch (i % 10) {
      case 0:
        m.set_censored(true);
        m.set_text("This message has violated policy and has been censored");
        break;
      case 1:
        m.set_is_outgoing(false);
        m.set_sender_id(kBlocked);
        break;
      case 2:
        m.set_text("[chat-audit] Chat started by username");
        break;
      case 3:
        if (i % 50 != 3) break;
        m.set_is_outgoing(true);
        // A waiting row has no server id yet. Its nonce is what it shares with the outbox entry
        // added below, so both must be written from the same i: row 53 gets 30 zeros followed by
        // 35.
        m.clear_server_message_id();
        m.set_client_nonce(fmt::format("{:032x}", i));
        {
          store::OutboxEntry entry;
          entry.set_nonce(m.client_nonce());
          entry.set_channel_id(kChat);
          entry.set_body(m.text());
          // Half of the waiting rows also carry an error from an earlier try: rows 3, 103, 203 and
          // so on have one, rows 53, 153 and so on do not.
          if (i % 100 == 3) entry.set_last_error("The service did not answer in time; trying again shortly");
          api::outbox_add(std::move(entry));
        }
        break;
      case 4:
        if (i % 50 != 4) break;
        m.set_is_outgoing(true);
        // A refused row also lacks a server id, but unlike a waiting one it gets no outbox entry,
        // only the failure text.
        m.clear_server_message_id();
        m.set_send_failure("This message is longer than the chat allows for one message");
        break;
      case 5:
      case 6:
      case 7:
        // The body kinds, each once in every 50 rows; their media addresses
        // refuse at once, so no sample waits on the network.
        switch (i / 10 % 5 * 3 + (i % 10 - 5)) {
          // The selector is the tens digit modulo 5, times 3, plus the last digit less 5, so it
          // runs from 0 to 14. Row 27 gives 2 * 3 + 2 = 8, the GIF. Rows 45, 46 and 47 give 12, 13
          // and 14, which fall to the default and keep their stored text.
          case 0:
            m.set_reply_to("Casey: the earlier message");
            break;
          case 1:
            m.set_text(m.text() + "\n[fwd:self|42]");
            break;
          case 2:
            m.set_text("[voice:http://127.0.0.1:9/voice.m4a|UnVubmluZyBsYXRl]");
            break;
          case 3:
            m.set_text("a picture [file:http://127.0.0.1:9/p.png|image/png|p.png|2 KB]");
            break;
          case 4:
            // The index in hex keeps the media ids distinct: row 16 ends in 10, row 66 in 42.
            m.set_text(fmt::format("[pending-media:{:032x}|image/png|beach.png|48 KB|]", i));
            break;
          case 5:
            m.set_text(fmt::format("[failed-media:{:032x}|audio/mp4|voice.m4a|6 KB|]", i));
            break;
          case 6:
            m.set_text("[app-call:c1:voice_1on1:ended:75] Call");
            break;
          case 7:
            m.set_text("[app-call:g1:video_group] Group call");
            break;
          case 8:
            m.set_text("[app-gif]\nDancing cat\nhttp://127.0.0.1:9/g.gif\ncat, dance\nFriday mood");
            break;
          case 9:
            m.set_text("__APP_STICKER__|happy_cat|#F59E0B");
            break;
          case 10:
            m.set_text("You gifted Casey Robot Pianist Brainrot");
            break;
          case 11:
            m.set_text(fmt::format("[chat-audit] A message was restored [app-restored:{}:{}]", kChat, i + 1));
            break;
          default:
            break;
        }
        break;
      case 8:
        m.set_text(
            fmt::format("ask @casey or call +65 6123 4567 about {}: https://notes.invalid/n/{}", i, i));
        break;
      case 9:
        // Embeds: a picture link, or a maps link and a clip of the video service.
        m.set_text(i % 20 == 9 ? fmt::format("the plan https://media.invalid/plan-{}.png", i)
                               : std::string("meet here https://maps.search.invalid/maps?q=1.3138,103.8159 "
                                             "or watch https://www.video.invalid/watch?v=aqz-KE-bpKQ"));
        break;
      default:
        break;
    }
  }
  // With 1,000 messages this is index 900, a censored row, which still has its server id. The
  // index must not land on a row whose i % 50 is 3 or 4, since those ids were cleared above and
  // the mark would then be the field's default.
  api::merge_peer_read_highwaters(kChat, list[list.size() * 9 / 10].server_message_id());
  g_stored = chat_local::SharedMessages(list);
  // Saved under the same chat id that BenchRoot passes to ChatView, so the composer case opens
  // over the same messages as the list cases.
  chat_local::save_chat_messages_local(kChat, g_stored);
  nlohmann::json page = nlohmann::json::array();
  for (const wire::ChatMessage& m : g_stored) page.push_back({{"id", m.id()}, {"text", m.text()}});
  return {{"messages", std::move(page)}, {"chat", kChat}};
}

// Counts over the whole run and is not reset when the list closes, so a later sample does not
// reuse the id or text of an earlier one.
int inbound_count = 0;

wire::ChatMessage inbound_message() {
  const int n = ++inbound_count;
  wire::ChatMessage m;
  m.set_id(static_cast<std::uint32_t>(kStoredMessages + n));
  // Adding n keeps the server ids apart even when two messages are made within the same
  // millisecond.
  m.set_server_message_id(chat_view::testing::snowflake_at(models::now_unix_ms()) + n);
  m.set_sender_id(kPeer);
  m.set_sent_at_ts(models::now_unix_ms() / 1000);
  m.set_is_delivered(true);
  m.set_text(fmt::format("inbound ping {}", n));
  return m;
}

// Which list is mounted in the scroll area; None leaves the area empty, which is how a sample's
// list is taken down.
enum class Rows { None, Full, TextOnly };

// The page drives this component through its buttons, found by their element ids, so those ids are
// a contract with the page script. Each click only sets signals; the render that follows mounts,
// updates or removes the list.
Element BenchRoot() {
  auto chat_open = veltra::use_signal(false);
  auto ticks = veltra::use_signal(0);
  auto rows = veltra::use_signal(Rows::None);
  auto window = veltra::use_signal(std::uint32_t{50});
  auto row_window = veltra::use_signal(chat_view::RowWindow{});
  // Starts from the seeded list, so g_stored must be filled before the first render.
  auto messages = veltra::use_signal([] { return chat_view::ChatMessageList{g_stored}; });
  auto cursor = veltra::use_signal(std::uint64_t{0});
  auto mark = veltra::use_signal(std::optional<std::uint32_t>());
  const auto handles = chat_view::message_row::testing::use_test_row_handles("Dee");
  chat_view::ChatViewProps props;
  props.chat_id = kChat;
  props.title = "Dee";
  // Makes the click handler for one row kind and size. The full rows take their size from
  // row_window and the text-only rows from window, so it sets both and one opener serves either
  // list.
  const auto open_list = [=](Rows kind, std::uint32_t size) {
    return [=] {
      window.set(size);
      row_window.set(chat_view::RowWindow{size});
      rows.set(kind);
    };
  };
  Element list = veltra::empty();
  if (rows.read() == Rows::Full) {
    chat_view::message_list::MessageListProps p;
    p.chat_id = kChat;
    p.chat_title = "Dee";
    p.messages = messages;
    p.window = row_window;
    p.older_cursor = cursor;
    p.read_mark = mark;
    p.handles = handles;
    list = veltra::component(chat_view::message_list::MessageList, std::move(p));
  } else if (rows.read() == Rows::TextOnly) {
    list = veltra::component(bench::TextOnlyList, {.messages = messages, .visible_count = window});
  }
  // The tick button changes nothing but its own label. Its time stands for the least a click
  // costs, and report() adds it to the allowance for the full rows.
  return div(
      {},
      button({id("tick"), on_click([ticks] { ticks.set(ticks.peek() + 1); })}, std::to_string(ticks.read())),
      button({id("open"), on_click([chat_open] { chat_open.set(true); })}, "open"),
      button({id("close"), on_click([chat_open] { chat_open.set(false); })}, "close"),
      button({id("full-50"), on_click(open_list(Rows::Full, 50))}, "full 50"),
      button({id("full-1000"), on_click(open_list(Rows::Full, 1000))}, "full 1000"),
      button({id("text-50"), on_click(open_list(Rows::TextOnly, 50))}, "text 50"),
      button({id("text-1000"), on_click(open_list(Rows::TextOnly, 1000))}, "text 1000"),
      button({id("list-close"), on_click([rows, messages] {
                rows.set(Rows::None);
                // Drops the messages the inbound clicks appended, so the next open starts again
                // from exactly the stored ones.
                messages.set(chat_view::ChatMessageList{g_stored});
              })},
             "close list"),
      button({id("inbound"), on_click([messages] {
                messages.change([](chat_view::ChatMessageList& l) {
                  l.items.mut().push_back(inbound_message());
                  return true;
                });
              })},
             "inbound"),
      button({id("older"), on_click([window] { window.set(window.peek() + 50); })}, "older"),
      div({id("bench-list"), style(kScrollArea)}, std::move(list)),
      div({id("bench-view")},
          chat_open.read() ? veltra::component(chat_view::ChatView, props) : veltra::empty()));
}

// at() throws when the key is missing, so the page must send each list that report() asks for,
// under the same name.
std::vector<double> samples(const nlohmann::json& results, const char* key) {
  return results.at(key).get<std::vector<double>>();
}

// These are both the keys in the page's results and the tails of the benchmark names. kCaseNames
// runs parallel to them, so a new case needs an entry in each array at the same position.
constexpr const char* kCases[] = {"open50", "open1000", "inbound", "older"};
constexpr const char* kCaseNames[] = {"open at window 50", "open at window 1,000", "one inbound message",
                                      "the next older page (50 rows prepended)"};

// Runs once the page has posted its results. The timing is already done by then: the samples are
// registered as benchmarks so that the library and the ratio reporter can print them, and the
// targets are worked out from the same samples afterwards.
void report(const std::string& body, int argc, char** argv) {
  // With exceptions turned off, a malformed body parses to a discarded value, which is not an
  // object and so ends in the fatal call below.
  const nlohmann::json results = nlohmann::json::parse(body, nullptr, false);
  if (!results.is_object() || !results.contains("open50"))
    veltra::fatal("bench_chat_view: the page sent no results");
  std::vector<bench::RatioPair> pairs;
  for (std::size_t c = 0; c < std::size(kCases); ++c) {
    for (const char* side : {"full", "text", "js"}) {
      bench::register_page_samples(fmt::format("{}/{}", side, kCases[c]),
                                   samples(results.at(kCases[c]), side));
    }
    // The reporter pairs runs by name, so these strings must match the names registered just
    // above, such as full/open50 and js/open50.
    pairs.push_back({kCaseNames[c], fmt::format("full/{}", kCases[c]), fmt::format("js/{}", kCases[c])});
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter(
      "click -> the list's batch applied, full rows over plain JS building the same DOM:", pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double round_trip_mean = bench::mean(samples(results, "round_trip"));
  const double tick_mean = bench::mean(samples(results, "ticks"));
  const double tick = bench::median(samples(results, "ticks"));
  std::printf(
      "fixed cost per event: bare round trip %.2f ms (median %.2f), a click changing one text %.2f ms "
      "(median "
      "%.2f, p99 %.2f ms)\n",
      round_trip_mean, bench::median(samples(results, "round_trip")), tick_mean, tick,
      bench::percentile(samples(results, "ticks"), 0.99));
  const double full_nodes = results.at("nodes").value("full", 0.0);
  const double text_nodes = results.at("nodes").value("text", 0.0);
  // When the text-only count is missing or zero the ratio stays 0, and a full list that took any
  // time then fails the second target instead of dividing by zero.
  const double node_ratio = text_nodes > 0 ? full_nodes / text_nodes : 0.0;
  std::printf("DOM nodes of 50 rows: full %.0f, text-only %.0f, ratio %.2f\n", full_nodes, text_nodes,
              node_ratio);
  for (std::size_t c = 0; c < std::size(kCases); ++c) {
    const auto& r = results.at(kCases[c]);
    const double full = bench::mean(samples(r, "full"));
    const double text = bench::mean(samples(r, "text"));
    const double js = bench::mean(samples(r, "js"));
    // Both targets compare means. If plain JS took 10 ms and the one-text click 2 ms, the limit
    // would be 1.5 * 10 + 2 = 17 ms, and full rows at 16 ms would meet it.
    const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    std::printf(
        "%s: full rows %.2f ms (median %.2f; request %.2f, apply %.2f), text-only rows %.2f ms (median "
        "%.2f), "
        "plain JS %.2f ms (median %.2f)\n"
        "  target full <= 1.5 x plain JS + the one-text click (mean): %.2f <= %.2f ms %s\n"
        "  target full / text-only <= the ratio of DOM nodes: %.2f <= %.2f %s\n",
        kCaseNames[c], full, bench::median(samples(r, "full")), bench::mean(samples(r, "request")),
        bench::mean(samples(r, "apply")), text, bench::median(samples(r, "text")), js,
        bench::median(samples(r, "js")), full, 1.5 * js + tick_mean, verdict(full <= 1.5 * js + tick_mean),
        text > 0 ? full / text : 0.0, node_ratio, verdict(text > 0 && full / text <= node_ratio));
  }
  // The key results are one object holding the host times and the composer's character count,
  // unlike the cases above with one list per side. The percentile at 1.0 is the slowest key.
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
  // Opened before seed(), which writes to the store; the web view's data goes into the same
  // folder, so one removal at the end clears both.
  const auto store_dir = tavik::bench::open_scratch_store("bench-chat-view");
  if (!store_dir) return 1;
  // The check variant returns false when there is no display, where gtk_init would end the process
  // itself, so the bench can give its own message.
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
  // report() is called while run_host is still running, so the handler keeps its own copies of
  // argc and argv, taken after GTK has removed the options it handles.
  tavik::bench::add_bench_scheme(config, [argc, argv](const std::string& body) { report(body, argc, argv); });
  int code = run_host([] { return make_vdom_root(BenchRoot); }, std::move(config));
  // Comes after run_host has returned, because until then the web view keeps its data under this
  // folder.
  std::filesystem::remove_all(*store_dir);
  return code;
}
