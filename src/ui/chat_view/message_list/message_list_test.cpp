#include "src/ui/chat_view/message_list/message_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
      {server_and_nonce, "s900"}, {nonce, "nabc"}, {source, "srcchat-x:42"},
      {content, "c:0:hi"},        {bare, "id4"},   {zero_server, "id5"},
  };
  for (const Case& c : cases) EXPECT_EQ(row_key(c.message), c.key);
}

TEST(MessageListCollapse, RepeatedServerIdsKeepTheFirstExceptWhereAllAreKept) {
  const std::vector<wire::ChatMessage> list = {msg(1, 7), msg(2), msg(3, 7), msg(4), msg(5, 8)};
  auto ids = [](const NewestKept& kept) {
    std::vector<std::uint32_t> out;
    for (const auto* m : kept.messages) out.push_back(m->id());
    return out;
  };
  EXPECT_EQ(ids(newest_kept(list, false, 10)), (std::vector<std::uint32_t>{1, 2, 4, 5}));
  EXPECT_EQ(ids(newest_kept(list, true, 10)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ids(newest_kept(list, false, 3)), (std::vector<std::uint32_t>{2, 4, 5}));
  EXPECT_TRUE(newest_kept(list, false, 3).older_kept);
  EXPECT_FALSE(newest_kept(list, false, 4).older_kept);
}

// The newest rows are found without collapsing the whole list: they are
// those of collapsing it whole, for every window, wherever the repeats are
// (first seen long before the window, inside it, or in runs that leave the
// first look too few rows).
TEST(MessageListCollapse, TheNewestKeptAreTheTailOfTheWholeCollapse) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::int64_t>> server_ids;
  };
  std::vector<std::optional<std::int64_t>> long_run;
  for (int i = 0; i < 40; ++i) long_run.push_back(i < 10 ? std::optional<std::int64_t>(i) : 5);
  long_run.push_back(std::nullopt);
  long_run.push_back(99);
  const Case cases[] = {
      {"no repeats", {1, 2, 3, 4, 5, 6}},
      {"repeat of a message far before", {1, 2, 3, 4, 5, 6, 7, 8, 1, 9}},
      {"repeat inside the window", {1, 2, 3, 4, 9, 5, 9, 6}},
      {"no server ids", {std::nullopt, std::nullopt, 3, std::nullopt}},
      {"a long run of one id", long_run},
  };
  for (const Case& c : cases) {
    std::vector<wire::ChatMessage> list;
    for (std::size_t i = 0; i < c.server_ids.size(); ++i)
      list.push_back(msg(static_cast<std::uint32_t>(i + 1), c.server_ids[i]));
    std::vector<std::uint32_t> whole;
    std::set<std::int64_t> seen;
    for (const auto& m : list) {
      if (!m.has_server_message_id() || seen.insert(m.server_message_id()).second) whole.push_back(m.id());
    }
    for (std::size_t count = 0; count <= list.size() + 1; ++count) {
      SCOPED_TRACE(std::string(c.name) + ", window " + std::to_string(count));
      const NewestKept kept = newest_kept(list, false, count);
      const std::size_t start = whole.size() > count ? whole.size() - count : 0;
      std::vector<std::uint32_t> got;
      for (const auto* m : kept.messages) got.push_back(m->id());
      EXPECT_EQ(got,
                std::vector<std::uint32_t>(whole.begin() + static_cast<std::ptrdiff_t>(start), whole.end()));
      EXPECT_EQ(kept.older_kept, start > 0);
    }
  }
}

struct HostProps {
  std::string chat_id;
  std::vector<std::uint32_t> ids;
  std::uint32_t visible = 50;
  std::uint64_t cursor = 0;
  bool operator==(const HostProps&) const = default;
};

veltra::Element Host(const HostProps& p) {
  auto messages = veltra::use_signal([&] {
    ChatMessageList list;
    for (std::uint32_t id : p.ids)
      list.items.mut().push_back(msg(id, id < 100 ? std::optional<std::int64_t>(id) : 7));
    return list;
  });
  auto visible = veltra::use_signal(p.visible);
  auto cursor = veltra::use_signal(p.cursor);
  auto mark = veltra::use_signal(std::optional<std::uint32_t>());
  MessageListProps list;
  list.chat_id = p.chat_id;
  list.messages = messages;
  list.visible_count = visible;
  list.older_cursor = cursor;
  list.read_mark = mark;
  return veltra::html::div({veltra::html::id("list")}, veltra::component(MessageList, std::move(list)));
}

TEST(MessageListWindow, TheNewestRowsAndTheOlderLine) {
  struct Case {
    const char* name;
    HostProps props;
    std::vector<std::string> rows;  // data-msg-id in order
    bool top_line;
  };
  const Case cases[] = {
      {"empty", {"c", {}, 50, 0}, {}, false},
      {"empty with older history", {"c", {}, 50, 9}, {}, true},
      {"window of two", {"c", {1, 2, 3}, 2, 0}, {"2", "3"}, true},
      {"all fit", {"c", {1, 2, 3}, 3, 0}, {"1", "2", "3"}, false},
      {"a repeated server id collapses", {"c", {1, 101, 102}, 50, 0}, {"1", "101"}, false},
      {"self keeps both", {"self", {1, 101, 102}, 50, 0}, {"1", "101", "102"}, false},
      {"a window of none", {"c", {1, 2}, 0, 0}, {}, true},
  };
  for (const Case& c : cases) {
    TestDom dom(Host, c.props);
    std::vector<std::string> rows;
    const auto& list = dom.node(*dom.find_by_id("list"));
    for (const auto* child : list.children()) {
      if (auto id = dom.attribute(child->id(), "data-msg-id")) rows.push_back(*id);
    }
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(dom.find_by_id("chat-scroll-top-sentinel").has_value(), c.top_line) << c.name;
    EXPECT_EQ(dom.find_by_text("Loading older messages\u2026").has_value(), c.top_line) << c.name;
  }
}

std::optional<veltra::Signal<ChatMessageList>> g_rows;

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
  list.visible_count = veltra::use_signal(std::uint32_t{3});
  list.older_cursor = veltra::use_signal(std::uint64_t{0});
  list.read_mark = veltra::use_signal(std::optional<std::uint32_t>());
  return veltra::html::div({veltra::html::id("list")}, veltra::component(MessageList, std::move(list)));
}

TEST(MessageListRows, AChangeRendersAgainOnlyTheRowsWhoseMessageChanged) {
  TestDom dom(RowsHost);
  const auto shown = [&] {
    std::vector<std::string> rows;
    for (const auto* child : dom.node(*dom.find_by_id("list")).children()) {
      if (dom.attribute(child->id(), "data-msg-id")) rows.push_back(dom.text(child->id()));
    }
    return rows;
  };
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
      {"a shown message's text: the list and its row",
       [](auto& l) { l[5].set_text("edited"); },
       2,
       {"m4", "m5", "edited"}},
      {"a shown message's time: the list and its row",
       [](auto& l) { l[3].set_time("12:00"); },
       2,
       {"m412:00", "m5", "edited"}},
      {"a message before the window: the list alone",
       [](auto& l) { l[0].set_text("unseen"); },
       1,
       {"m412:00", "m5", "edited"}},
      {"a new server id: a row of its own",
       [](auto& l) { l[4].set_server_message_id(50); },
       1,
       {"m412:00", "m5", "edited"}},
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
}

}  // namespace
}  // namespace tavik::chat_view::message_list
