/*
 * Runs the archive search over small chats built in memory, first as plain functions, then through
 * the state a view keeps. `find` folds a chat's texts and the query and scans the whole; the tests
 * of narrowing and stopping call the scan directly to pass their extra arguments. The last test
 * sends a row of keys through one `ArchiveSearch`, where a result can be the start of the next
 * search, so the order of its keys matters.
 */
#include "src/ui/archives/archive_views/archive_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "veltra/testing/run.h"

namespace tavik::archive_views {
namespace {

using archives::ArchiveChat;
using archives::ArchiveMessage;
using Positions = std::vector<std::uint32_t>;

// Ids count from 1, but the search answers with positions, which count from 0: the message at
// position 0 has id 1.
ArchiveChat chat_of(std::vector<std::pair<std::string, std::string>> bodies_and_senders) {
  ArchiveChat chat;
  chat.id = "trip";
  std::uint32_t id = 1;
  for (auto& [body, sender] : bodies_and_senders) {
    ArchiveMessage m;
    m.id = id++;
    m.body = std::move(body);
    m.sender = std::move(sender);
    chat.messages.push_back(std::move(m));
  }
  return chat;
}

Positions find(const ArchiveChat& chat, std::string_view query) {
  return find_archive_matches(fold_archive_texts(chat), archive_search_query(query));
}

// Expected lists hold positions. The body "ab" and the sender "cd" lie side by side in the folded
// buffer as "abcd", so "bc" does occur there and must be refused because it crosses from one text
// into the next.
TEST(ArchiveSearch, FindsTheMessagesWhoseFoldedBodyOrSenderHoldsTheQuery) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> messages;
    const char* query;
    Positions expected;
  } cases[] = {
      {"a prefix finds every word it starts",
       {{"Hello", "Ann"}, {"help", "Ann"}, {"shell", "Ann"}, {"xyz", "Ann"}},
       "hel",
       {0, 1, 2}},
      {"the query is trimmed and lower-cased",
       {{"hello", "Ann"}, {"HeLLo there", "Ann"}, {"hell o", "Ann"}},
       " HELLO\u00a0 ",
       {0, 1}},
      {"letters are lower-cased, not stripped of their marks",
       {{"\u00c9T\u00c9 \u00e0 Paris", "Ann"}, {"ete", "Ann"}},
       "\u00e9t\u00e9",
       {0}},
      {"a plain letter does not find its marked form", {{"\u00e9t\u00e9", "Ann"}}, "ete", {}},
      {"a letter whose lower case is longer",
       {{"\u0130stanbul", "Ann"}, {"istanbul", "Ann"}},
       "\u0130st",
       {0}},
      {"senders are searched too", {{"hi", "Ann"}, {"hi", "Bob"}}, "BO", {1}},
      {"a message holding the query twice, in body and sender, is found once",
       {{"bob and bob", "Bob"}, {"x", "Ann"}},
       "bob",
       {0}},
      {"no match runs from a body into its sender", {{"ab", "cd"}}, "bc", {}},
      {"nor from one message into the next", {{"xa", ""}, {"by", ""}}, "ab", {}},
      {"two letters far into a text, and at the edges of its steps of sixteen",
       {{std::string(37, 'x') + "ab", ""},
        {std::string(15, 'x') + "ab", ""},
        {std::string(16, 'x') + "ab", ""},
        {"a" + std::string(40, 'x') + "b", ""}},
       "ab",
       {0, 1, 2}},
      {"empty texts", {{"", ""}, {"", "Ann"}}, "ann", {1}},
      {"no hit", {{"hello", "Ann"}}, "zzz", {}},
      {"white space alone searches nothing", {{"a b", "Ann"}}, "   ", {}},
      {"no messages", {}, "a", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(find(chat_of(c.messages), c.query), c.expected);
  }
}

// The scan reads the text a chunk at a time: a match across a chunk's end
// is still found, once, and so are the matches after it.
TEST(ArchiveSearch, AMatchAcrossTheScansChunksIsFound) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  // The long body comes first in the buffer, so `before` is also the needle's offset there. At
  // kChunk - 3 the boundary falls between "nee" and "dle", at kChunk - 6 the needle ends right at
  // it, at kChunk it begins there, and at 2 * kChunk - 1 only its first letter lies before the
  // second boundary.
  for (std::size_t before : {kChunk - 3, kChunk - 6, kChunk, 2 * kChunk - 1}) {
    SCOPED_TRACE(before);
    const ArchiveChat chat = chat_of(
        {{std::string(before, 'x') + "needle" + std::string(10, 'x'), "Ann"}, {"x", "Ann"}, {"needle", ""}});
    EXPECT_EQ(find(chat, "needle"), (Positions{0, 2}));
  }
}

TEST(ArchiveSearch, ANarrowingLooksOnlyAtTheListedMessagesAndAStopEndsIt) {
  const ArchiveChat chat = chat_of({{"hello", "Ann"}, {"help", "Ann"}, {"hello", "Bob"}, {"hello", "Cy"}});
  const FoldedTexts texts = fold_archive_texts(chat);
  const Positions within{0, 1, 3, 9};  // 9: no such message
  // Position 2 holds "hell" as well but is not listed, so it stays out.
  EXPECT_EQ(find_archive_matches(texts, "hell", &within), (Positions{0, 3}));
  // Set before the scan begins, so not even the first match may be reported, with or without a
  // list.
  std::atomic<bool> stop{true};
  EXPECT_EQ(find_archive_matches(texts, "hell", nullptr, &stop), Positions{});
  EXPECT_EQ(find_archive_matches(texts, "hell", &within, &stop), Positions{});
}

// A view's keys one after another: a key narrows only from a result of the
// same archive whose query it contains, so each result is the whole scan's.
TEST(ArchiveSearch, EachKeyGivesWhatAWholeScanGives) {
  const auto loaded = [](std::vector<std::pair<std::string, std::string>> messages) {
    return std::make_shared<const LoadedArchive>(chat_of(std::move(messages)));
  };
  const auto first = loaded({{"help", "Ann"}, {"hello", "Ann"}, {"shell", "Bob"}, {"hex", "Ann"}});
  const auto second = loaded({{"hel", "Ann"}, {"h", "Ann"}, {"nothing", "Hel"}});
  const struct {
    std::shared_ptr<const LoadedArchive> archive;
    const char* q;
    Positions expected;
  } keys[] = {
      {first, "h", {0, 1, 2, 3}}, {first, "he", {0, 1, 2, 3}}, {first, "hel", {0, 1, 2}},
      {first, "help", {0}},       {first, "he", {0, 1, 2, 3}}, {first, "ell", {1, 2}},
      {first, "hell", {1, 2}},    {second, "hel", {0, 2}},     {first, "", {}},
  };
  // One search serves all keys, as in an open view. After "help" gives {0}, the shorter "he" must
  // bring back all four messages, which a narrowing from {0} could not do.
  ArchiveSearch search;
  for (const auto& key : keys) {
    SCOPED_TRACE(key.q);
    const auto matches = veltra::testing::run_task(search.run(key.archive, key.q));
    if (std::string_view(key.q).empty()) {
      EXPECT_EQ(matches, nullptr);
      continue;
    }
    ASSERT_NE(matches, nullptr);
    EXPECT_EQ(matches->positions, key.expected);
    EXPECT_TRUE(ArchiveSearch::answers(*matches, key.archive, key.q));
    // Positions mean nothing in another archive, so the same query there must not count as
    // answered.
    EXPECT_FALSE(ArchiveSearch::answers(*matches, key.archive == first ? second : first, key.q));
  }
}

}  // namespace
}  // namespace tavik::archive_views
