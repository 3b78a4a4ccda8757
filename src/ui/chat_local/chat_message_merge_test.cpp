/*
 * Checks the merge on literal lists, then through the store. Short table rows are expanded into
 * protobuf messages, merged and compared as "id:text" strings in list order, so one comparison
 * covers position, id and text. The second test runs the storing form twice on one chat and reads
 * the list back through the chat cache, with a fresh account before and after so that no list
 * carries over.
 */
#include "src/ui/chat_local/chat_message_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_local/chat_cache.h"

namespace tavik::chat_local {
namespace {

// Rows fill these fields by position, so one that sets server_id has to write nullopt for the
// nonce first. The defaults give rows the same time and direction: {1, "hi"} and {5, "hi"} differ
// in id alone.
struct M {
  std::uint32_t id;
  std::string text;
  std::optional<std::string> nonce = std::nullopt;
  std::optional<std::int64_t> server_id = std::nullopt;
  std::int64_t sent_at = 100;
  bool outgoing = true;
};

// An absent nonce or server id stays unset in the message, not empty or 0, which is what makes a
// row a bare line.
wire::ChatMessage make(const M& m) {
  wire::ChatMessage out;
  out.set_id(m.id);
  out.set_text(m.text);
  out.set_sent_at_ts(m.sent_at);
  out.set_is_outgoing(m.outgoing);
  if (m.nonce) out.set_client_nonce(*m.nonce);
  if (m.server_id) out.set_server_message_id(*m.server_id);
  return out;
}

std::vector<wire::ChatMessage> list(const std::vector<M>& ms) {
  std::vector<wire::ChatMessage> out;
  for (const M& m : ms) out.push_back(make(m));
  return out;
}

// id:text, in list order.
std::vector<std::string> shown(const std::vector<wire::ChatMessage>& ms) {
  std::vector<std::string> out;
  for (const auto& m : ms) out.push_back(std::to_string(m.id()) + ":" + m.text());
  return out;
}

TEST(ChatMessageMerge, MatchesByNonceThenServerIdAndKeepsIdsUnique) {
  struct Case {
    const char* what;
    std::vector<M> stored;
    std::vector<M> incoming;
    std::vector<std::string> expected;
  };
  // In the taken-id case the store holds 1 and 4, and "c" arrives as 1: it gets 5, one past the
  // highest, not the gap at 2. "d" keeps its own 2.
  const std::vector<Case> cases = {
      {"an empty store takes the list as it is", {}, {{7, "a"}, {7, "b"}}, {"7:a", "7:b"}},
      {"a nonce match replaces in place despite other text",
       {{1, "old", "n1"}, {2, "other"}},
       {{1, "new", "n1", 500}},
       {"1:new", "2:other"}},
      {"the nonce is matched before the server id",
       {{1, "by-server", std::nullopt, 9}, {2, "by-nonce", "n2"}},
       {{2, "x", "n2", 9}},
       {"1:by-server", "2:x"}},
      {"only the first of two equal server ids is replaced",
       {{1, "first", std::nullopt, 9}, {2, "second", std::nullopt, 9}},
       {{1, "fresh", std::nullopt, 9}},
       {"1:fresh", "2:second"}},
      {"a bare duplicate is dropped", {{1, "hi"}}, {{5, "hi"}}, {"1:hi"}},
      {"a bare line at another time is not a duplicate",
       {{1, "hi"}},
       {{5, "hi", std::nullopt, std::nullopt, 101}},
       {"1:hi", "5:hi"}},
      {"a bare line from the peer is not a duplicate of an own one",
       {{1, "hi"}},
       {{5, "hi", std::nullopt, std::nullopt, 100, false}},
       {"1:hi", "5:hi"}},
      {"an appended record with a taken id gets the next free one",
       {{1, "a", "n1"}, {4, "b", "n4"}},
       {{1, "c", "n9"}, {2, "d", "n8"}},
       {"1:a", "4:b", "5:c", "2:d"}},
      {"a replacing record keeps its slot's id when another holds its own",
       {{1, "a", "n1"}, {2, "b", "n2"}},
       {{2, "a2", "n1"}},
       {"1:a2", "2:b"}},
  };
  for (const Case& c : cases) {
    const auto merged = merge_chat_messages(list(c.stored), list(c.incoming));
    EXPECT_EQ(shown(merged), c.expected) << c.what;
    // Ids are not checked for an empty store, where the incoming list is taken whole: that case
    // holds id 7 twice.
    if (!c.stored.empty()) {
      std::set<std::uint32_t> ids;
      for (const auto& m : merged) EXPECT_TRUE(ids.insert(m.id()).second) << c.what << ": id " << m.id();
    }
  }
}

TEST(ChatMessageMerge, StoresTheMergeUnderTheChat) {
  app_client_store::testing::start_fresh_account();
  chat_message_merge("c1", list({{1, "a", "n1"}}));
  // The nonce n1 finds the stored "a", which gains server id 44; "b" is new but its id 1 is held,
  // so it becomes 2.
  chat_message_merge("c1", list({{1, "a", "n1", 44}, {1, "b", "n2"}}));
  const auto stored = load_cached_chat_messages("c1");
  ASSERT_TRUE(stored);
  EXPECT_EQ(shown(*stored), (std::vector<std::string>{"1:a", "2:b"}));
  EXPECT_EQ(stored->at(0).server_message_id(), 44);
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::chat_local
