#include "veltra/dom/mutation_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace veltra {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MutationWriter, EncodesEachOperandKind) {
  MutationWriter w;
  const ElementId kids[] = {2, 300};
  w.create_element(1, "div");               // new name
  w.set_attribute(1, "title", "a");         // new name, str
  w.set_attribute(1, "title", "");          // known name, empty str
  w.set_bool_property(1, "checked", true);  // flag
  w.append_children(0, kids);               // ids, two-byte varint
  w.new_event_listener(1, "click", false);
  const Bytes expected = {
      0x01, 1, 0, 3, 'd', 'i', 'v',                                                    //
      0x05, 1, 0, 5, 't', 'i', 't', 'l', 'e', 1,   'a',                                // "title" is index 2
      0x05, 1, 2, 0,                                                                   //
      0x09, 1, 0, 7, 'c', 'h', 'e', 'c', 'k', 'e', 'd', 1, 0x0C, 0, 2, 2, 0xAC, 0x02,  // 300 = 0b10_0101100
      0x11, 1, 0, 5, 'c', 'l', 'i', 'c', 'k', 0,                                       //
      0x00,
  };
  EXPECT_EQ(w.finish(), expected);
}

TEST(MutationWriter, StringTableOutlivesBatchesUntilReset) {
  MutationWriter w;
  w.create_element(1, "div");
  EXPECT_FALSE(w.empty());
  w.finish();
  EXPECT_TRUE(w.empty());

  w.create_element(2, "div");
  EXPECT_EQ(w.finish(), (Bytes{0x01, 2, 1, 0x00}));

  w.create_element(3, "span");  // unfinished when the page starts over
  w.reset();
  EXPECT_TRUE(w.empty());
  w.create_element(4, "div");
  EXPECT_EQ(w.finish(), (Bytes{0x01, 4, 0, 3, 'd', 'i', 'v', 0x00}));
}

// The writer remembers recent names; a buffer reused for another name of the
// same length must not be taken for the name it held before.
TEST(MutationWriter, ReusedNameBufferIsReadAgain) {
  MutationWriter w;
  std::string tag = "div";
  w.create_element(1, tag);
  tag = "nav";  // same buffer and length, new text
  w.create_element(2, tag);
  tag = "div";
  w.create_element(3, tag);
  EXPECT_EQ(w.finish(),
            (Bytes{0x01, 1, 0, 3, 'd', 'i', 'v', 0x01, 2, 0, 3, 'n', 'a', 'v', 0x01, 3, 1, 0x00}));
}

// Class values are shared through the string table, up to a bound the page
// can keep for as long as it lives; other attributes carry their value.
TEST(MutationWriter, SharesClassValuesUpToItsBound) {
  MutationWriter w;
  w.set_attribute(1, "class", "row");
  w.set_attribute(2, "class", "row");
  w.set_attribute(2, "title", "row");
  EXPECT_EQ(w.finish(), (Bytes{0x13, 1, 0, 5, 'c', 'l', 'a', 's', 's', 0, 3,   'r', 'o', 'w',  //
                               0x13, 2, 1, 2,                                                  //
                               0x05, 2, 0, 5, 't', 'i', 't', 'l', 'e', 3, 'r', 'o', 'w', 0x00}));

  const std::string too_long(MutationWriter::kMaxSharedValueLength + 1, 'x');
  w.set_attribute(3, "class", too_long);
  EXPECT_EQ(w.finish()[0], 0x05);

  for (std::size_t i = 1; i < MutationWriter::kMaxSharedValues; ++i)
    w.set_attribute(4, "class", std::to_string(i));
  w.finish();
  w.set_attribute(5, "class", "one more");  // the bound is reached
  w.set_attribute(6, "class", "row");       // already shared
  Bytes bytes = w.finish();
  EXPECT_EQ(bytes[0], 0x05);
  EXPECT_EQ(bytes[bytes.size() - 5], 0x13);

  w.reset();  // a new page: an empty table again
  w.set_attribute(7, "class", "one more");
  EXPECT_EQ(w.finish()[0], 0x13);
}

// A style value is shared from its second use on: styles written once
// (positions, progress) neither take the table's room from class values nor
// cost a table entry in the page.
TEST(MutationWriter, SharesStyleValuesFromTheSecondUse) {
  MutationWriter w;
  w.set_attribute(1, "style", "a: b");
  w.set_attribute(2, "style", "a: b");
  w.set_attribute(3, "style", "a: b");
  EXPECT_EQ(w.finish(), (Bytes{0x05, 1, 0, 5, 's', 't', 'y', 'l', 'e', 4, 'a', ':', ' ', 'b',  // "style" is 1
                               0x13, 2, 1, 0, 4,   'a', ':', ' ', 'b',                         // "a: b" is 2
                               0x13, 3, 1, 2, 0x00}));

  for (std::size_t i = 0; i < MutationWriter::kMaxSharedValues; ++i)
    w.set_attribute(4, "style", "top: " + std::to_string(i) + "px");
  w.finish();
  w.set_attribute(5, "class", "row");
  EXPECT_EQ(w.finish()[0], 0x13) << "the one-off styles took the class value's room";

  w.set_attribute(6, "style", "top: 7px");  // seen before: shared now
  EXPECT_EQ(w.finish()[0], 0x13);

  w.reset();  // a new page: the values seen before are forgotten with the table
  w.set_attribute(7, "style", "a: b");
  EXPECT_EQ(w.finish()[0], 0x05);
}

TEST(MutationWriter, EmptyRenderIsEndAlone) {
  MutationWriter w;
  EXPECT_EQ(w.finish(), (Bytes{0x00}));
  EXPECT_EQ(w.finish(), (Bytes{0x00}));
}

TEST(MutationWriter, VarintBoundaries) {
  struct Case {
    ElementId id;
    Bytes varint;
  };
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const Case& c : cases) {
    MutationWriter w;
    w.remove(c.id);
    Bytes expected{0x10};
    expected.insert(expected.end(), c.varint.begin(), c.varint.end());
    expected.push_back(0x00);
    EXPECT_EQ(w.finish(), expected) << c.id;
  }
}

TEST(MutationWriter, RepairsIllFormedUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain é ✓ 😀", "plain é ✓ 😀"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x9C", "\xEF\xBF\xBD"},  // truncated at the end
      {"\xE2\x9C"
       "x",
       "\xEF\xBF\xBD"
       "x"},                                                     // one U+FFFD per maximal subpart
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xF4\x90\x80\x80", std::string(4 * 3, '\0')},            // beyond U+10FFFF
      {"eight+ ascii bytes, then é", "eight+ ascii bytes, then é"},
      {"eight+ ascii bytes, then \xC3", "eight+ ascii bytes, then \xEF\xBF\xBD"},
  };
  for (Case c : cases) {
    if (c.out[0] == '\0') {
      c.out.clear();
      for (int i = 0; i < 4; ++i) c.out += "\xEF\xBF\xBD";
    }
    MutationWriter w;
    w.create_text(1, c.in);
    const Bytes bytes = w.finish();
    ASSERT_EQ(bytes[2], c.out.size()) << c.in;
    EXPECT_EQ(std::string(bytes.begin() + 3, bytes.end() - 1), c.out) << c.in;
  }
}

}  // namespace
}  // namespace veltra
