/*
 * Holds parse_record_with_list to the result of the plain way: parse the whole record, then move
 * its list out. Both run on the same bytes, and their errors, records and lists are compared. The
 * inputs are hand-made edge cases, groups nested around the depth limit, and a full sample damaged
 * at random.
 */
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wire/proto/chat_messages.pb.h"
#include "wire/record_codec.h"
#include "wire/testing/hex.h"
#include "wire/testing/sample_records.h"

namespace tavik::wire {
namespace {

using google::protobuf::util::MessageDifferencer;
using testing::hex_bytes;

constexpr int kList = CachedChatMessages::kMessagesFieldNumber;

// What the list decode must match: the whole record's decode, then its list
// moved out. `list` starts with one element of its own, which must stay.
struct Outcome {
  // Empty on success, so comparing it checks both whether the decode failed and with which text.
  std::optional<std::string> error;
  CachedChatMessages record;
  std::vector<ChatMessage> list;
};

// Sits in the list before the decode; if a failed decode erased too much, or a good one replaced
// the list, the comparison would show it.
ChatMessage marker() {
  ChatMessage m;
  m.set_text("already here");
  return m;
}

Outcome whole_then_moved(std::string_view bytes) {
  Outcome o;
  o.list.push_back(marker());
  auto parsed = parse_record(bytes, o.record, FieldRules::strict);
  if (!parsed) {
    o.error = parsed.error().text();
    // The list still holds only the marker here, which is what the list decode must leave after a
    // failure.
    return o;
  }
  for (ChatMessage& m : *o.record.mutable_messages()) o.list.push_back(std::move(m));
  // The moved-from elements are still in the record and would differ from the other decode's empty
  // list.
  o.record.clear_messages();
  return o;
}

Outcome with_list(std::string_view bytes) {
  Outcome o;
  o.list.push_back(marker());
  auto parsed = parse_record_with_list(bytes, o.record, kList, o.list, FieldRules::strict);
  if (!parsed) o.error = parsed.error().text();
  return o;
}

void expect_same(const Outcome& want, const Outcome& got, const std::string& what) {
  EXPECT_EQ(got.error, want.error) << what;
  EXPECT_TRUE(MessageDifferencer::Equals(got.record, want.record)) << what;
  // Stops this helper when the sizes differ, since the loop indexes both lists.
  ASSERT_EQ(got.list.size(), want.list.size()) << what;
  for (std::size_t i = 0; i < want.list.size(); ++i) {
    EXPECT_TRUE(MessageDifferencer::Equals(got.list[i], want.list[i])) << what << " element " << i;
    EXPECT_EQ(got.list[i].GetReflection()->GetUnknownFields(got.list[i]).field_count(), 0) << what;
  }
  EXPECT_EQ(got.record.GetReflection()->GetUnknownFields(got.record).field_count(), 0) << what;
}

std::string sample_list() {
  CachedChatMessages l;
  l.set_expires_at_ms(1'800'000'000'000);
  for (int i = 0; i < 4; ++i) {
    ChatMessage* m = l.add_messages();
    testing::fill_every_field(*m, i);
  }
  return l.SerializeAsString();
}

TEST(RecordListDecode, DecodesAndRefusesExactlyAsTheWholeRecordsDecode) {
  const std::string sample = sample_list();
  // Several inputs make the split give up and fall back to the whole parse, such as the group 4B
  // ... 4C. The key 88 80 80 80 10 is 2^32 + 8; cut to 32 bits it would pass for 08, field 1. In
  // the case with scalars, field 1 comes three times around two elements, and the value 3 must win
  // although its pieces are joined from separate runs.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a full list", sample},
      {"scalars between and after the elements, the last one kept",
       hex_bytes("08 01 12 02 08 07 08 02 12 00 08 03")},
      {"unknown fields at the top and in an element", hex_bytes("48 01 12 04 08 05 48 02 52 00")},
      {"an unknown group at the top", hex_bytes("12 02 08 01 4B 08 01 4C 12 02 08 02")},
      {"an element with a field of another wire type", hex_bytes("12 02 0D 01")},
      {"the list field sent as a number", hex_bytes("12 02 08 01 10 05")},
      {"text that is not UTF-8 in an element", hex_bytes("12 03 12 01 C3")},
      {"a length past the end", hex_bytes("12 02 08 01 12 05 08")},
      {"a truncated key", hex_bytes("12 02 08 01 80")},
      {"a key above 32 bits", hex_bytes("12 02 08 01 88 80 80 80 10 01")},
      {"a zero key in an element", hex_bytes("12 02 00 00")},
      {"an unclosed group in an element", hex_bytes("12 03 1B 08 01")},
  };
  for (const auto& c : cases) expect_same(whole_then_moved(c.bytes), with_list(c.bytes), c.name);

  // An element parsed alone may nest one level deeper than inside the list.
  for (int depth : {98, 99, 100}) {
    // Opens field 19 as a group `depth` times and closes it as often. Protobuf's default limit is
    // 100 levels: 100 groups fit in an element parsed alone, but inside the list the element
    // itself takes one level, so the list decode must refuse them too.
    std::string groups;
    for (int i = 0; i < depth; ++i) groups += hex_bytes("9B 01");
    for (int i = 0; i < depth; ++i) groups += hex_bytes("9C 01");
    std::string list = hex_bytes("12");  // the element's key, then its length
    // Writes the length as a varint. At depth 98 the groups take 98 * 4 = 392 bytes, written as 88
    // 03.
    for (std::size_t n = groups.size();; n >>= 7) {
      list.push_back(static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
      if (n < 0x80) break;
    }
    list += groups;
    expect_same(whole_then_moved(list), with_list(list), "groups nested " + std::to_string(depth));
  }
}

TEST(RecordListDecode, DamagedListsDecodeAndFailAsTheWholeRecordsDecode) {
  const std::string sample = sample_list();
  // A fixed seed gives the same damage on every run, so the round number in a failure is enough to
  // repeat it.
  std::mt19937 random(24);
  for (int round = 0; round < 3'000; ++round) {
    std::string bytes = sample;
    const int damage = 1 + static_cast<int>(random() % 3);
    // A cut at position 0 leaves nothing, and the modulo below would then divide by zero.
    for (int d = 0; d < damage && !bytes.empty(); ++d) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0:
          bytes[at] = static_cast<char>(random());
          break;
        case 1:
          bytes.resize(at);
          break;
        case 2:
          bytes.insert(at, 1, static_cast<char>(random()));
          break;
        default:
          // Asks for 1 to 8 bytes; erase stops at the end of the string when fewer are left.
          bytes.erase(at, 1 + random() % 8);
          break;
      }
    }
    expect_same(whole_then_moved(bytes), with_list(bytes), "round " + std::to_string(round));
    // Ends at the first round that differs instead of reporting thousands.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tavik::wire
