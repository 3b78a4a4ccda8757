/*
 * Checks that holders of one list share it until one of them changes it, and that stamps and the
 * server id note follow the version and not the holder. List addresses are compared to tell
 * sharing and changes in place from copies, which equal contents alone couldn't show. Both tests
 * build on their earlier steps, as each mut or assign decides who shares what in the next one.
 */
#include "src/ui/chat_local/shared_messages/shared_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavik::chat_local {
namespace {

wire::ChatMessage message(std::string text) {
  wire::ChatMessage m;
  m.set_text(std::move(text));
  return m;
}

// Reduces a list to its texts, so whole lists compare in one expectation with readable output.
std::vector<std::string> texts(const SharedMessages& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m.text());
  return out;
}

TEST(SharedMessages, AChangeReachesNoOtherHolderAndEachVersionHasItsOwnStamp) {
  EXPECT_EQ(SharedMessages().stamp(), 0u);
  const SharedMessages first{message("a")};
  SharedMessages second = first;
  EXPECT_EQ(second.stamp(), first.stamp());
  EXPECT_EQ(&second.list(), &first.list()) << "shared, not copied";

  // Two holders share the body here, so mut has to copy before the push; first keeps its single
  // message.
  second.mut().push_back(message("b"));
  EXPECT_EQ(texts(first), std::vector<std::string>{"a"});
  EXPECT_EQ(texts(second), (std::vector<std::string>{"a", "b"}));
  EXPECT_NE(second.stamp(), first.stamp());

  // A sole holder changes its list in place, under a new stamp.
  const auto* at = &second.list();
  const std::uint64_t before = second.stamp();
  second.mut().pop_back();
  // second became the sole holder of its copy at the push above, so the list must stay at the same
  // address.
  EXPECT_EQ(&second.list(), at);
  EXPECT_NE(second.stamp(), before);
  EXPECT_NE(second.stamp(), first.stamp()) << "equal messages, another version";

  // assign and take leave another holder's list as it was too.
  SharedMessages third = first;
  // third still shares with first, so assign has to give it a new body and not overwrite the
  // shared one.
  third.assign({message("c")});
  EXPECT_EQ(texts(first), std::vector<std::string>{"a"});
  SharedMessages fourth = first;
  // take can be called only on an rvalue, hence the move; first still holds the list, so a copy
  // must come out.
  std::vector<wire::ChatMessage> taken = std::move(fourth).take();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(texts(first), std::vector<std::string>{"a"});
}

TEST(SharedMessages, WhatIsSaidOfAVersionHoldsForItsHoldersUntilItChanges) {
  SharedMessages first{message("a")};
  const SharedMessages second = first;
  EXPECT_FALSE(first.server_ids_known_unique());
  // The note is made through a const holder and lands in the shared body, where first sees it.
  second.note_server_ids_unique();
  EXPECT_TRUE(first.server_ids_known_unique()) << "the same version";

  first.mut().push_back(message("b"));
  EXPECT_FALSE(first.server_ids_known_unique()) << "a copy, changed";
  EXPECT_TRUE(second.server_ids_known_unique()) << "the version it holds is as it was";

  first.note_server_ids_unique();
  // first has been sole holder since its push, and asking for the mutable list clears the note
  // even though nothing is changed.
  first.mut();
  EXPECT_FALSE(first.server_ids_known_unique()) << "changed in place";
  first.note_server_ids_unique();
  first.assign({message("c")});
  EXPECT_FALSE(first.server_ids_known_unique()) << "another list";
}

}  // namespace
}  // namespace tavik::chat_local
