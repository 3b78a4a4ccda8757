#include "src/ui/chat_view/mod/reader_place.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {
namespace {

// Rows `first`..`last` (local ids) appended to `list`.
void add_rows(std::vector<wire::ChatMessage>& list, std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t id = first; id <= last; ++id) {
    wire::ChatMessage m;
    m.set_id(id);
    list.push_back(m);
  }
}

// The local id of the window's top row in `list`.
std::uint32_t top_id(const std::vector<wire::ChatMessage>& list, const RowWindow& window) {
  return list[span_in(list, window).begin].id();
}

// A reader away on rows 951.. of a list of 1,000 whose window holds its
// newest fifty (951..1000), the row 960 at the top of their view.
struct Away {
  std::vector<wire::ChatMessage> list;
  ReaderWindow reader;
  RowWindow written{};

  Away() {
    add_rows(list, 1, 1000);
    written = reader.look(list, written);
    reader.away = true;
    reader.reader_row = 960;
  }
};

TEST(ReaderWindow, ArrivalsJoinBelowAnAwayReaderInTheLookThatSeesThem) {
  Away a;
  add_rows(a.list, 1001, 1010);
  const RowWindow shown = a.reader.look(a.list, a.written);
  EXPECT_EQ(top_id(a.list, shown), 951u);
  EXPECT_EQ(span_in(a.list, shown).end, a.list.size()) << "the arrivals are in";

  // More arrive before that window is written back: the window is the one
  // the last look drew, not the stale written one.
  add_rows(a.list, 1011, 1020);
  EXPECT_EQ(top_id(a.list, a.reader.look(a.list, a.written)), 951u);
  // Written back, it holds as it is.
  a.written = a.reader.look(a.list, a.written);
  EXPECT_EQ(top_id(a.list, a.reader.look(a.list, a.written)), 951u);

  // At the newest row it follows them: the window keeps its count.
  a.reader.away = false;
  add_rows(a.list, 1021, 1030);
  EXPECT_EQ(top_id(a.list, a.reader.look(a.list, a.written)), 1030u - 70 + 1);
}

TEST(ReaderWindow, AWindowMovedUpForTheReaderIsNotUndoneByArrivalsInTheSameLook) {
  Away a;
  // Fifty older rows taken into the window (rows 901..1000) while ten
  // messages arrive, before the reader's place looks again.
  a.written = window_showing(a.list, span_older(span_in(a.list, a.written), 50));
  add_rows(a.list, 1001, 1010);
  const RowWindow shown = a.reader.look(a.list, a.written);
  EXPECT_EQ(top_id(a.list, shown), 901u);
  EXPECT_EQ(span_in(a.list, shown).end, a.list.size());
}

TEST(ReaderWindow, PastTheCapTheOldestLeaveButNeverTheReadersRow) {
  Away a;
  add_rows(a.list, 1001, 1400);
  const RowWindow held = a.reader.look(a.list, a.written);
  EXPECT_EQ(top_id(a.list, held), 951u) << "the reader's row is ten rows from the top";
  EXPECT_EQ(span_in(a.list, held).size(), kMaxWindowRows);
  EXPECT_TRUE(held.last.has_value()) << "held short of the newest rows";

  // A reader further down lets the oldest go, to ten rows above theirs.
  Away further;
  further.reader.reader_row = 990;
  add_rows(further.list, 1001, 1400);
  EXPECT_EQ(top_id(further.list, further.reader.look(further.list, further.written)),
            990u - kRowsAboveReader);
}

}  // namespace
}  // namespace tavik::chat_view
