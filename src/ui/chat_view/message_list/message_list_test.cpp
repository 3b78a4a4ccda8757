#include "src/ui/chat_view/message_list/message_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/message_row/testing/row_handles_fixture.h"
#include "veltra/drawn_batch.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_list {
namespace {

using veltra::testing::TestDom;

wire::ChatMessage msg(std::uint32_t id, std::optional<std::int64_t> server_id = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text("m" + std::to_string(id));
  m.set_sent_at_ts(100 + id);
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

TEST(MessageListKeys, TheFirstRuleThatAppliesKeysTheRow) {
  wire::ChatMessage nonce = msg(1);
  nonce.set_client_nonce("abc");
  wire::ChatMessage source;
  source.set_id(2);
  source.set_source_chat_id("chat-x");
  source.set_source_message_id(42);
  wire::ChatMessage content;
  content.set_id(3);
  content.set_text("hi");
  wire::ChatMessage bare;
  bare.set_id(4);
  wire::ChatMessage zero_server = msg(5, 0);
  zero_server.clear_text();
  zero_server.set_sent_at_ts(0);
  wire::ChatMessage server_and_nonce = msg(6, 900);
  server_and_nonce.set_client_nonce("abc");
  struct Case {
    wire::ChatMessage message;
    std::string key;
  };
  const Case cases[] = {
      {server_and_nonce, "s900"},        {nonce, "nabc"}, {source, "srcchat-x:42"},
      {content, "c:0:9bca6a00c674d728"}, {bare, "id4"},   {zero_server, "id5"},
  };
  for (const Case& c : cases) EXPECT_EQ(row_key(c.message), c.key);
  // The text goes into the key as a digest: another text, another key.
  wire::ChatMessage other = content;
  other.set_text("hi!");
  EXPECT_NE(row_key(other), row_key(content));
}

TEST(MessageListCollapse, RepeatedServerIdsKeepTheFirst) {
  // Repeats of a rising id, of one that came out of order, and of one seen
  // before a larger one.
  const std::vector<wire::ChatMessage> list = {msg(1, 7), msg(2),     msg(3, 7), msg(4),
                                               msg(5, 8), msg(6, 8),  msg(7, 5), msg(8, 5),
                                               msg(9, 7), msg(10, 9), msg(11, 5)};
  std::vector<std::uint32_t> ids;
  for (const auto* m : collapse_repeats(list)) ids.push_back(m->id());
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 4, 5, 7, 10}));
}

struct HostProps {
  std::string chat_id;
  std::vector<std::uint32_t> ids;
  std::uint32_t visible = 50;
  std::uint64_t cursor = 0;
  std::optional<std::uint32_t> last = std::nullopt;  // the window's newest row; none: the newest
  bool operator==(const HostProps&) const = default;
};

veltra::Element Host(const HostProps& p) {
  auto messages = veltra::use_signal([&] {
    ChatMessageList list;
    for (std::uint32_t id : p.ids)
      list.items.mut().push_back(msg(id, id < 100 ? std::optional<std::int64_t>(id) : 7));
    return list;
  });
  MessageListProps list;
  list.chat_id = p.chat_id;
  list.messages = messages;
  list.window = veltra::use_signal(RowWindow{p.visible, p.last});
  list.older_cursor = veltra::use_signal(p.cursor);
  list.read_mark = veltra::use_signal(std::optional<std::uint32_t>());
  list.is_home_feed = p.chat_id == "home";
  list.handles = message_row::testing::use_test_row_handles();
  return veltra::html::div({veltra::html::id("list")}, veltra::component(MessageList, std::move(list)));
}

// The data-msg-id of every row, in order.
std::vector<std::string> row_ids(const TestDom& dom) {
  std::vector<std::string> rows;
  for (const auto* child : dom.node(*dom.find_by_id("list")).children()) {
    if (auto id = dom.attribute(child->id(), "data-msg-id")) rows.push_back(*id);
  }
  return rows;
}

// How the window moves over a list of n rows: a table of moves from a span.
TEST(RowWindowMoves, EachMoveStaysInTheListAndUnderTheCap) {
  enum class Move { kOlder, kNewer, kAround };
  struct Case {
    const char* name;
    Move move;
    std::size_t n;
    RowSpan from;  // for kAround, from.begin is the target's index
    std::size_t step;
    RowSpan to;
  };
  const Case cases[] = {
      {"up a step", Move::kOlder, 1000, {900, 1000}, 50, {850, 1000}},
      {"up past the cap drops the newest", Move::kOlder, 1000, {700, 1000}, 50, {650, 950}},
      {"up at the top stays", Move::kOlder, 1000, {0, 300}, 50, {0, 300}},
      {"up by less than a step to the top", Move::kOlder, 1000, {20, 200}, 50, {0, 200}},
      {"down a step", Move::kNewer, 1000, {100, 200}, 50, {100, 250}},
      {"down past the cap drops the oldest", Move::kNewer, 1000, {100, 400}, 50, {150, 450}},
      {"down to the newest", Move::kNewer, 1000, {650, 980}, 50, {700, 1000}},
      {"down at the newest stays", Move::kNewer, 1000, {700, 1000}, 50, {700, 1000}},
      {"around a row far up", Move::kAround, 10000, {5000, 0}, 0, {4950, 5051}},
      {"around the first row", Move::kAround, 10000, {0, 0}, 0, {0, 51}},
      {"around the newest row", Move::kAround, 10000, {9999, 0}, 0, {9949, 10000}},
      {"around in an empty list", Move::kAround, 0, {0, 0}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const RowSpan got = c.move == Move::kOlder   ? span_older(c.from, c.step)
                        : c.move == Move::kNewer ? span_newer(c.from, c.n, c.step)
                                                 : span_around(c.n, c.from.begin);
    EXPECT_EQ(got, c.to) << c.name << ": [" << got.begin << ", " << got.end << ")";
    EXPECT_LE(got.size(), kMaxWindowRows) << c.name;
    EXPECT_LE(got.end, c.n) << c.name;
  }
  EXPECT_EQ(span_of(10, 12, 3), (RowSpan{7, 10})) << "an end past the list is the list's end";
  EXPECT_EQ(span_of(10, 2, 5), (RowSpan{0, 2})) << "as many as there are";
}

// A window is held by its newest row's local id: rows merged above it or
// arriving below it leave it on the same rows, and one ending at the newest
// row follows the arrivals.
TEST(RowWindowMoves, TheWindowKeepsItsRowsAsTheListGrows) {
  std::vector<wire::ChatMessage> list;
  for (std::uint32_t id = 1; id <= 10; ++id) list.push_back(msg(id));
  const RowWindow up = window_showing(list, RowSpan{2, 6});
  EXPECT_EQ(up, (RowWindow{4, 6u}));
  const RowWindow newest = window_showing(list, RowSpan{6, 10});
  EXPECT_EQ(newest, (RowWindow{4, std::nullopt}));

  list.insert(list.begin(), {msg(20), msg(21)});  // an older page above
  list.push_back(msg(11));                        // an arrival below
  EXPECT_EQ(span_in(list, up), (RowSpan{4, 8})) << "rows 3 to 6 still";
  EXPECT_EQ(span_in(list, newest), (RowSpan{9, 13})) << "the newest four";
  list.erase(list.begin() + 7);  // row 6 deleted
  EXPECT_EQ(span_in(list, up), (RowSpan{8, 12})) << "its row gone: the newest";
}

// The reader's place moves the window: while they read the newest rows it
// moves forward with every arrival, the oldest leaving the top however many
// come; a reader who left the newest rows keeps theirs while the chat grows,
// the arrivals joining below them up to the cap, and past it the window
// stops short of the newest rows until the reader comes down.
TEST(RowWindowMoves, FollowingMovesForwardAndAReaderWhoLeftKeepsTheirRows) {
  std::vector<wire::ChatMessage> list;
  for (std::uint32_t id = 1; id <= 2; ++id) list.push_back(msg(id));
  const RowWindow following{};
  for (std::uint32_t id = 3; id <= 1000; ++id) list.push_back(msg(id));
  EXPECT_EQ(span_in(list, following), (RowSpan{1000 - kFirstWindowRows, 1000})) << "the newest fifty";
  const RowWindow widened{kMaxWindowRows, std::nullopt};
  EXPECT_EQ(span_in(list, widened), (RowSpan{700, 1000})) << "at its cap it moves on, not stops";

  // Away, with rows 951 to 1000 in the page (its top at index 950) and the
  // row 980 (index 979) at the top of the reader's view: 100 arrive and join
  // below.
  for (std::uint32_t id = 1001; id <= 1100; ++id) list.push_back(msg(id));
  const RowWindow joined = window_kept_for_reader(list, 950, 979);
  EXPECT_EQ(joined, (RowWindow{150, std::nullopt}));
  EXPECT_EQ(span_in(list, joined), (RowSpan{950, 1100})) << "the arrivals below the reader's rows";
  // 400 more: past the cap the oldest leave, but not the reader's row nor
  // the ten above it; held there, the window stops short of the newest rows.
  for (std::uint32_t id = 1101; id <= 1500; ++id) list.push_back(msg(id));
  const RowWindow capped = window_kept_for_reader(list, 950, 979);
  EXPECT_EQ(capped, (RowWindow{kMaxWindowRows, 1269u}));
  for (std::uint32_t id = 1501; id <= 1600; ++id) list.push_back(msg(id));
  EXPECT_EQ(span_in(list, capped), (RowSpan{969, 1269})) << "held while more come";
  EXPECT_EQ(window_kept_for_reader(list, 950, 1200), (RowWindow{kMaxWindowRows, 1490u}))
      << "a reader further down lets the window move on to ten rows above them";
  EXPECT_EQ(window_kept_for_reader(list, 950, std::nullopt), (RowWindow{kMaxWindowRows, std::nullopt}))
      << "no row known: the oldest leave as the newest come";
  EXPECT_EQ(window_showing(list, span_newer(span_in(list, capped), list.size(), 400)),
            (RowWindow{kMaxWindowRows, std::nullopt}))
      << "down to the newest follows again";
}

class MessageListTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(MessageListTest, TheWindowsRowsAndItsEndLines) {
  struct Case {
    const char* name;
    HostProps props;
    std::vector<std::string> rows;  // data-msg-id in order
    bool top_line;
    bool bottom_line = false;
  };
  const Case cases[] = {
      {"empty", {"c", {}, 50, 0}, {}, false},
      {"empty with older history", {"c", {}, 50, 9}, {}, true},
      {"window of two", {"c", {1, 2, 3}, 2, 0}, {"2", "3"}, true},
      {"all fit", {"c", {1, 2, 3}, 3, 0}, {"1", "2", "3"}, false},
      {"a repeated server id collapses", {"c", {1, 101, 102}, 50, 0}, {"1", "101"}, false},
      {"self keeps both", {"self", {1, 101, 102}, 50, 0}, {"1", "101", "102"}, false},
      {"the Home feed keeps both", {"home", {1, 101, 102}, 50, 0}, {"1", "101", "102"}, false},
      {"a repeat before the window still counts", {"c", {101, 1, 102, 2}, 2, 0}, {"1", "2"}, true},
      {"a window of none", {"c", {1, 2}, 0, 0}, {}, true},
      {"ending at row 3", {"c", {1, 2, 3, 4, 5}, 2, 0, 3}, {"2", "3"}, true, true},
      {"ending at the top row", {"c", {1, 2, 3}, 2, 0, 1}, {"1"}, false, true},
      {"ending at the newest row names no bottom", {"c", {1, 2, 3}, 2, 0, 3}, {"2", "3"}, true, false},
      {"a row gone: the newest", {"c", {1, 2, 3}, 2, 0, 9}, {"2", "3"}, true, false},
      {"a collapsed repeat counts once", {"c", {1, 101, 2, 102, 3}, 2, 0, 2}, {"101", "2"}, true, true},
  };
  for (const Case& c : cases) {
    TestDom dom(Host, c.props);
    EXPECT_EQ(row_ids(dom), c.rows) << c.name;
    EXPECT_EQ(dom.find_by_id("chat-scroll-top-sentinel").has_value(), c.top_line) << c.name;
    EXPECT_EQ(dom.find_by_text("Loading older messages\u2026").has_value(), c.top_line) << c.name;
    EXPECT_EQ(dom.find_by_id("chat-scroll-bottom-sentinel").has_value(), c.bottom_line) << c.name;
  }
}

TEST(MessageListDays, DayOffsetOfLabels) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"3 days ago", 3},     {"1 day ago", 1}, {"0 days", 1},        {"-2 days", 1},
      {"Yesterday at 9", 1}, {"5 min ago", 0}, {"2 weeks ago", 100}, {"Mar 3", 100},
      {" NOW ", 0},          {"", 0},          {"09:41", 100},       {"99999999999999999999 days", 100},
  };
  for (const auto& [label, offset] : cases) EXPECT_EQ(day_offset_of_label(label), offset) << label;
}

TEST(MessageListDays, HistoryRowsCountLocalCalendarDaysAndHugeOffsetsAreClamped) {
  const std::int64_t now = 1'765'000'000;  // a Unix second in December 2025
  const std::int64_t today = *local_day_of(now);
  wire::ChatMessage m;
  m.set_time("09:41");  // a history row's clock label, which alone reads 100 days
  m.set_sent_at_ts(now);
  EXPECT_EQ(message_day_offset(m, today), 0);
  m.set_sent_at_ts(now - 86'400);
  EXPECT_EQ(message_day_offset(m, today), 1);
  m.set_sent_at_ts(now - 40 * 86'400);
  EXPECT_EQ(message_day_offset(m, today), 40);
  m.set_sent_at_ts(0);
  EXPECT_EQ(message_day_offset(m, today), 100);
  m.set_time("9223372036854775807 days");
  EXPECT_EQ(message_day_offset(m, today), kMaxDayOffset);
  EXPECT_FALSE(day_label(kMaxDayOffset, today).empty());

  EXPECT_EQ(day_label(0, today), "Today");
  EXPECT_EQ(day_label(1, today), "Yesterday");
  const std::int64_t march_5_2025 = 20'152;  // days since 1970-01-01
  EXPECT_EQ(day_label(3, march_5_2025 + 3), "5 Mar 2025");
}

// A list of 30 messages: the older 20 a day apart from history, the rest
// sent today. The list host reads the Home feed and a read mark.
struct DayHostProps {
  std::string chat_id = "home";
  std::uint32_t visible = 20;
  std::optional<std::uint32_t> mark;
  std::vector<wire::ChatMessage> messages;
  bool operator==(const DayHostProps&) const { return false; }
};

DayHostProps day_host(std::vector<wire::ChatMessage> messages, std::string chat_id = "home",
                      std::optional<std::uint32_t> mark = std::nullopt, std::uint32_t visible = 20) {
  DayHostProps p;
  p.chat_id = std::move(chat_id);
  p.visible = visible;
  p.mark = mark;
  p.messages = std::move(messages);
  return p;
}

veltra::Element DayHost(const DayHostProps& p) {
  MessageListProps list;
  list.chat_id = p.chat_id;
  list.messages = veltra::use_signal([&] { return ChatMessageList{p.messages}; });
  list.window = veltra::use_signal(RowWindow{p.visible});
  list.older_cursor = veltra::use_signal(std::uint64_t{0});
  list.read_mark = veltra::use_signal(p.mark);
  list.is_home_feed = p.chat_id == "home";
  list.hide_unread_divider = p.chat_id == "home" || p.chat_id == "self";
  list.handles = message_row::testing::use_test_row_handles();
  return veltra::html::div({veltra::html::id("list")}, veltra::component(MessageList, std::move(list)));
}

// Each divider as "label>row id" of the row below it.
std::vector<std::string> dividers(const TestDom& dom) {
  std::vector<std::string> out;
  std::string pending;
  for (const auto* child : dom.node(*dom.find_by_id("list")).children()) {
    if (auto kind = dom.attribute(child->id(), "data-divider")) {
      pending += (pending.empty() ? "" : "+") + dom.text(child->id());
    } else if (auto id = dom.attribute(child->id(), "data-msg-id")) {
      if (!pending.empty()) out.push_back(pending + ">" + *id);
      pending.clear();
    }
  }
  return out;
}

TEST_F(MessageListTest, ThirtyMessagesInAWindowOfTwenty) {
  std::vector<wire::ChatMessage> list;
  for (std::uint32_t id = 1; id <= 30; ++id) {
    wire::ChatMessage m = msg(id, id);
    m.set_sent_at_ts(0);
    m.set_time(id <= 10 ? "09:41" : id <= 20 ? "Yesterday" : "now");
    list.push_back(m);
  }
  {
    TestDom dom(DayHost, day_host(list));
    const auto rows = row_ids(dom);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), "11");
    EXPECT_TRUE(dom.find_by_id("chat-scroll-top-sentinel"));
    // The first shown row starts a day because the message before it (not
    // shown) is of another day.
    EXPECT_EQ(dividers(dom), (std::vector<std::string>{"Yesterday>11", "Today>21"}));
  }
  list[10].set_time("09:41");  // the first shown row now continues the day before it
  TestDom dom(DayHost, day_host(list));
  EXPECT_EQ(dividers(dom), (std::vector<std::string>{"Yesterday>12", "Today>21"}));
  // Outside the Home feed no day divider shows.
  TestDom chat(DayHost, day_host(list, "c"));
  EXPECT_TRUE(dividers(chat).empty());
}

TEST_F(MessageListTest, HomesFirstScreenAsksForItsBatchToBeAcknowledgedOnceDrawn) {
  std::vector<wire::ChatMessage> list;
  for (std::uint32_t id = 1; id <= 30; ++id) list.push_back(msg(id, id));
  struct Case {
    const char* name;
    DayHostProps props;
    bool first_screen;
  } cases[] = {
      {"Home's first screen", day_host(list, "home", std::nullopt, kFirstScreenRows), true},
      {"Home's wider window", day_host(list, "home", std::nullopt, kFirstWindowRows), false},
      {"a chat of as many rows", day_host(list, "c", std::nullopt, kFirstScreenRows), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    veltra::take_batch_drawn_request();
    TestDom dom(DayHost, c.props);
    EXPECT_EQ(veltra::take_batch_drawn_request(), c.first_screen);
    const auto sentinel = dom.find_by_id("chat-scroll-top-sentinel");
    ASSERT_EQ(sentinel.has_value(), c.props.visible < list.size());
    if (sentinel) EXPECT_EQ(dom.attribute(*sentinel, "data-first-screen").has_value(), c.first_screen);
  }
}

TEST_F(MessageListTest, TheUnreadDividerGoesAboveTheFirstIncomingPastTheMark) {
  std::vector<wire::ChatMessage> list;
  for (std::uint32_t id : {125u, 118u, 121u, 122u}) {
    wire::ChatMessage m = msg(id, id);
    m.set_is_outgoing(id == 125);
    list.push_back(m);
  }
  struct Case {
    const char* name;
    DayHostProps props;
    std::vector<std::string> dividers;
  };
  const Case cases[] = {
      {"mark 120", day_host(list, "c", 120), {"NEW MESSAGES>121"}},
      {"no mark", day_host(list, "c"), {}},
      {"the first unread before the window", day_host(list, "c", 120, 1), {}},
      {"self", day_host(list, "self", 120), {}},
  };
  for (const Case& c : cases) {
    TestDom dom(DayHost, c.props);
    EXPECT_EQ(dividers(dom), c.dividers) << c.name;
  }
}

std::optional<veltra::Signal<ChatMessageList>> g_rows;
std::optional<veltra::Signal<RowWindow>> g_window;

// Five messages, the newest three shown.
veltra::Element RowsHost() {
  auto messages = veltra::use_signal([] {
    ChatMessageList list;
    for (std::uint32_t id = 1; id <= 5; ++id) list.items.mut().push_back(msg(id, id));
    return list;
  });
  g_rows = messages;
  MessageListProps list;
  list.chat_id = "c";
  list.messages = messages;
  g_window = veltra::use_signal(RowWindow{3});
  list.window = *g_window;
  list.older_cursor = veltra::use_signal(std::uint64_t{0});
  list.read_mark = veltra::use_signal(std::optional<std::uint32_t>());
  list.handles = message_row::testing::use_test_row_handles();
  return veltra::html::div({veltra::html::id("list")}, veltra::component(MessageList, std::move(list)));
}

// The texts of the rows shown, top to bottom.
std::vector<std::string> shown_bodies(TestDom& dom) {
  std::vector<std::string> rows;
  for (auto id : dom.find_all_by_attribute("data-body", "1")) rows.push_back(dom.text(id));
  return rows;
}

TEST_F(MessageListTest, AChangeRendersAgainOnlyTheRowsWhoseMessageChanged) {
  TestDom dom(RowsHost);
  const auto shown = [&] { return shown_bodies(dom); };
  ASSERT_EQ(shown(), (std::vector<std::string>{"m3", "m4", "m5"}));
  struct Case {
    const char* what;
    std::function<void(std::vector<wire::ChatMessage>&)> change;
    std::uint64_t rerenders;  // component bodies that ran again
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a new message: the list alone, the new row is created",
       [](auto& l) { l.push_back(msg(6, 6)); },
       1,
       {"m4", "m5", "m6"}},
      {"a shown message's text: the list, its row and the row's text",
       [](auto& l) { l[5].set_text("edited"); },
       3,
       {"m4", "m5", "edited"}},
      {"a message before the window: the list alone",
       [](auto& l) { l[0].set_text("unseen"); },
       1,
       {"m4", "m5", "edited"}},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = dom.vdom().rerenders();
    g_rows->change([&](ChatMessageList& list) {
      c.change(list.items.mut());
      return true;
    });
    dom.settle();
    EXPECT_EQ(dom.vdom().rerenders() - before, c.rerenders) << c.what;
    EXPECT_EQ(shown(), c.rows) << c.what;
  }
  g_rows.reset();
  g_window.reset();
}

// An older page lands above the rows shown and the window grows by it, as
// the chat view does each time the reader reaches the top: every shown row
// now sits further from the list's start, yet none of them renders again,
// so a long scroll upwards does not rebuild all the rows it brought in before.
TEST_F(MessageListTest, AnOlderPageAboveRendersNoShownRowAgain) {
  TestDom dom(RowsHost);
  const auto shown = [&] { return shown_bodies(dom); };
  ASSERT_EQ(shown(), (std::vector<std::string>{"m3", "m4", "m5"}));
  const std::uint64_t before = dom.vdom().rerenders();
  g_rows->change([&](ChatMessageList& list) {
    auto& items = list.items.mut();
    items.insert(items.begin(), {msg(20, 20), msg(21, 21)});
    return true;
  });
  g_window->set(RowWindow{5});
  dom.settle();
  EXPECT_EQ(dom.vdom().rerenders() - before, 1u) << "the list alone; the rows it adds are created";
  EXPECT_EQ(shown(), (std::vector<std::string>{"m1", "m2", "m3", "m4", "m5"}));
  g_rows.reset();
  g_window.reset();
}

// Appending a message changes the page only where its own row goes: the
// rows already shown keep their nodes and their markup.
TEST_F(MessageListTest, AppendingOneMessageTouchesOnlyItsOwnRow) {
  TestDom dom(RowsHost);
  const auto rows = [&] {
    std::vector<std::pair<std::string, std::string>> out;  // (row id, its markup)
    for (const auto* child : dom.node(*dom.find_by_id("list")).children()) {
      if (auto id = dom.attribute(child->id(), "data-msg-id")) out.emplace_back(*id, dom.html(child->id()));
    }
    return out;
  };
  const auto before = rows();
  ASSERT_EQ(before.size(), 3u);
  g_rows->change([&](ChatMessageList& list) {
    list.items.mut().push_back(msg(6, 6));
    return true;
  });
  dom.settle();
  const auto after = rows();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[1]);
  EXPECT_EQ(after[1], before[2]);
  EXPECT_EQ(after[2].first, "6");
  EXPECT_EQ(dom.last_batch_count(veltra::MutationOp::Remove), 1u) << "the oldest row leaves the window";
  g_rows.reset();
  g_window.reset();
}

}  // namespace
}  // namespace tavik::chat_view::message_list
