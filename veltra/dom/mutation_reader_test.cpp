/*
 * Checks that MutationReader turns a batch back into the visitor calls it stands for, and that a
 * malformed batch is refused whole. Batches come from a MutationWriter, which exercises both
 * halves of the format together, or are spelled out as bytes where a test needs input that breaks
 * the format or an exact template. Trace turns the visitor calls into text lines that the tests
 * compare. Writer and reader both keep a string table from batch to batch, so a test that reads
 * several written batches passes them to one reader in the order they were written.
 */
#include "veltra/dom/mutation_reader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes each call as one line, and refuses the operation on `refuse_id`.
class Trace final : public MutationVisitor {
 public:
  std::vector<std::string> lines;
  // Empty unless a test sets it; an empty optional equals no id, so nothing is refused by default.
  std::optional<ElementId> refuse_id;

  Result create_element(ElementId id, std::string_view tag) override { return log(id, "elem", tag); }
  Result create_element_ns(ElementId id, std::string_view tag, std::string_view ns) override {
    return log(id, "elem_ns", fmt::format("{} {}", tag, ns));
  }
  Result create_text(ElementId id, std::string_view text) override { return log(id, "text", text); }
  // The empty rest still follows a separator, so the line is "placeholder 4 " with a trailing
  // space. Removals, empty texts and empty id lists end the same way.
  Result create_placeholder(ElementId id) override { return log(id, "placeholder", ""); }
  Result set_attribute(ElementId id, std::string_view name, std::string_view value) override {
    return log(id, "attr", fmt::format("{}={}", name, value));
  }
  Result set_attribute_ns(ElementId id, std::string_view name, std::string_view ns,
                          std::string_view value) override {
    return log(id, "attr_ns", fmt::format("{}:{}={}", ns, name, value));
  }
  Result remove_attribute(ElementId id, std::string_view name) override { return log(id, "rm_attr", name); }
  Result set_property(ElementId id, std::string_view name, std::string_view value) override {
    return log(id, "prop", fmt::format("{}={}", name, value));
  }
  Result set_bool_property(ElementId id, std::string_view name, bool value) override {
    return log(id, "bool", fmt::format("{}={}", name, value));
  }
  Result set_text(ElementId id, std::string_view text) override { return log(id, "set_text", text); }
  Result set_inner_html(ElementId id, std::string_view html) override { return log(id, "html", html); }
  Result append_children(ElementId id, std::span<const ElementId> n) override { return log(id, "append", n); }
  Result insert_before(ElementId id, std::span<const ElementId> n) override { return log(id, "before", n); }
  Result insert_after(ElementId id, std::span<const ElementId> n) override { return log(id, "after", n); }
  Result replace_with(ElementId id, std::span<const ElementId> n) override { return log(id, "replace", n); }
  Result remove(ElementId id) override { return log(id, "remove", ""); }
  Result new_event_listener(ElementId id, std::string_view event, bool stop) override {
    return log(id, "listen", fmt::format("{} {}", event, stop));
  }
  Result remove_event_listener(ElementId id, std::string_view event) override {
    return log(id, "unlisten", event);
  }

 private:
  // The refusal comes before the line is added, so a refused operation does not show up in
  // `lines`. Formatting makes a string of its own, which lets a test compare lines after the
  // batch's bytes are gone.
  Result log(ElementId id, std::string_view what, std::string_view rest) {
    if (refuse_id == id) return std::unexpected(fmt::format("no node {}", id));
    lines.push_back(fmt::format("{} {} {}", what, id, rest));
    return {};
  }
  // Joins the ids with commas, so 2 and 3 give "2,3", and goes through the overload above so that
  // refusal works alike for both. No ids give an empty rest.
  Result log(ElementId id, std::string_view what, std::span<const ElementId> nodes) {
    return log(id, what, fmt::format("{}", fmt::join(nodes, ",")));
  }
};

// Writes one batch with the operations that need no template. The order of calls fixes the string
// table: "div" is 1, "svg" 2, its namespace 3, "class" 4, "x" 5, and so on up to "click" at 11.
// The byte comparison in ReadsWhatTheWriterWrites relies on these indexes, so a new name put in
// early shifts them.
Bytes every_operation(MutationWriter& w) {
  const ElementId two[] = {2, 3};
  w.create_element(1, "div");
  w.create_element_ns(2, "svg", "http://www.w3.org/2000/svg");
  w.create_text(3, "héllo");
  w.create_placeholder(4);
  w.set_attribute(1, "class", "x");  // a class value goes into the string table
  // A title is neither a class nor a style, so its value is written inline by SetAttribute. The
  // visitor sees set_attribute for both forms.
  w.set_attribute(1, "title", "t");
  w.set_attribute_ns(2, "xlink:href", "http://www.w3.org/1999/xlink", "#a");
  w.remove_attribute(1, "class");
  w.set_property(1, "value", "v");
  w.set_bool_property(1, "checked", false);
  w.set_text(3, "");
  w.set_inner_html(1, "<b>x</b>");
  w.append_children(0, two);
  w.insert_before(4, two);
  // A count of 0 is a valid id list; the visitor is still called, with an empty span.
  w.insert_after(4, std::span<const ElementId>{});
  w.replace_with(4, two);
  w.remove(3);
  w.new_event_listener(1, "click", true);
  w.remove_event_listener(1, "click");
  return w.finish();
}

TEST(MutationReader, ReadsWhatTheWriterWrites) {
  MutationWriter w;
  MutationReader r;
  Trace t;
  ASSERT_TRUE(r.read(every_operation(w), t));
  EXPECT_THAT(t.lines, ElementsAre("elem 1 div", "elem_ns 2 svg http://www.w3.org/2000/svg", "text 3 héllo",
                                   "placeholder 4 ", "attr 1 class=x", "attr 1 title=t",
                                   "attr_ns 2 http://www.w3.org/1999/xlink:xlink:href=#a", "rm_attr 1 class",
                                   "prop 1 value=v", "bool 1 checked=false", "set_text 3 ", "html 1 <b>x</b>",
                                   "append 0 2,3", "before 4 2,3", "after 4 ", "replace 4 2,3", "remove 3 ",
                                   "listen 1 click true", "unlisten 1 click"));

  // The second batch names strings by index only; the reader's table keeps up.
  t.lines.clear();
  w.set_attribute(2, "class", "y");
  w.create_element(9, "svg");
  const Bytes second = w.finish();
  // Read as: SetSharedAttribute on id 2, name 4 ("class"), a new string of length 1 ("y"); then
  // CreateElement with id 9 and name 2 ("svg"); then End.
  EXPECT_EQ(second, (Bytes{0x13, 2, 4, 0, 1, 'y', 0x01, 9, 2, 0x00}));
  ASSERT_TRUE(r.read(second, t));
  EXPECT_THAT(t.lines, ElementsAre("attr 2 class=y", "elem 9 svg"));
}

TEST(MutationReader, RejectsMalformedBatches) {
  struct Case {
    const char* what;
    Bytes bytes;
    MutationErrorKind kind;
    // Points at the opcode of the operation at fault, even when a later operand is the bad one.
    // Without an End it is the batch's size, 2 for {0x04, 1}. With bytes after End it is the
    // position of End itself, 2, and not that of the extra byte.
    std::size_t offset;
  };
  // Several cases sit just past a limit. Four bytes 0x80 and then 0x10 encode 0x10 << 28, which is
  // 2^32, one more than an id can hold. The clone run starts at 4294967295 with a template of two
  // nodes, so its second id would not fit. The tenth byte of a varint has room for bit 63 only, so
  // a 2 there is beyond 64 bits. The huge string length is 2^64 - 1, which would wrap around if it
  // were added to a position before being compared with the batch's size.
  const Case cases[] = {
      {"empty", {}, MutationErrorKind::MissingEnd, 0},
      {"no End", {0x04, 1}, MutationErrorKind::MissingEnd, 2},
      {"bytes after End", {0x04, 1, 0x00, 0x00}, MutationErrorKind::BytesAfterEnd, 2},
      {"unknown opcode", {0x04, 1, 0x17, 0x00}, MutationErrorKind::UnknownOpcode, 2},
      {"template out of order", {0x14, 2, 1, 3, 0x00}, MutationErrorKind::BadTemplate, 0},
      {"template of no nodes", {0x14, 1, 0, 0x00}, MutationErrorKind::BadTemplate, 0},
      {"template of two roots", {0x14, 1, 2, 3, 3, 0x00}, MutationErrorKind::BadTemplate, 0},
      {"template short of its children",
       {0x14, 1, 1, 0, 0, 1, 'a', 0, 0, 1, 0, 0x00},
       MutationErrorKind::BadTemplate,
       0},
      {"template node kind 4", {0x14, 1, 1, 4, 0x00}, MutationErrorKind::BadTemplate, 0},
      {"template element with inner HTML and children",
       {0x14, 1, 2, 0, 0, 1, 'a', 0, 1, 1, 'x', 1, 0, 3, 0x00},
       MutationErrorKind::BadTemplate,
       0},
      {"template inner HTML flag 2",
       {0x14, 1, 1, 0, 0, 1, 'a', 0, 2, 0, 0, 0x00},
       MutationErrorKind::BadFlag,
       0},
      {"template of more nodes than bytes", {0x14, 1, 9, 3, 0x00}, MutationErrorKind::TruncatedOperand, 0},
      {"clone of an unknown template", {0x15, 1, 1, 5, 0x00}, MutationErrorKind::BadTemplate, 0},
      {"clone with an id too many",
       {0x14, 1, 1, 3, 0x15, 1, 2, 5, 6, 0x00},
       MutationErrorKind::BadTemplate,
       4},
      {"clone run of an unknown template", {0x16, 1, 5, 0x00}, MutationErrorKind::BadTemplate, 0},
      {"clone run beyond 32 bits",
       {0x14, 1, 2, 0, 0, 1, 'a', 0, 0, 1, 0, 3, 0x16, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00},
       MutationErrorKind::IdOutOfRange,
       12},
      {"clone run without its first id", {0x14, 1, 1, 3, 0x16, 1}, MutationErrorKind::TruncatedOperand, 4},
      {"shared value not in the table",
       {0x01, 1, 0, 1, 'a', 0x13, 1, 1, 5, 0x00},
       MutationErrorKind::BadStringIndex,
       5},
      {"high opcode", {0xFF, 0x00}, MutationErrorKind::UnknownOpcode, 0},
      {"truncated id", {0x04}, MutationErrorKind::TruncatedOperand, 0},
      {"truncated varint", {0x04, 0x80}, MutationErrorKind::TruncatedOperand, 0},
      {"truncated name", {0x01, 1, 0, 5, 'd', 'i'}, MutationErrorKind::TruncatedOperand, 0},
      {"huge string length",
       {0x03, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00},
       MutationErrorKind::TruncatedOperand,
       0},
      {"huge id count", {0x0C, 0, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0x00}, MutationErrorKind::TruncatedOperand, 0},
      {"missing flag", {0x09, 1, 0, 1, 'x'}, MutationErrorKind::TruncatedOperand, 0},
      {"varint of 11 bytes",
       {0x10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x00},
       MutationErrorKind::VarintTooLong,
       0},
      {"varint beyond 64 bits",
       {0x03, 1, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02, 0x00},
       MutationErrorKind::VarintTooLong,
       0},
      {"id beyond 32 bits", {0x10, 0x80, 0x80, 0x80, 0x80, 0x10, 0x00}, MutationErrorKind::IdOutOfRange, 0},
      {"name index 0 of an empty table is new; 1 is unknown",
       {0x01, 1, 1, 0x00},
       MutationErrorKind::BadStringIndex,
       0},
      {"flag 2", {0x11, 1, 0, 1, 'x', 2, 0x00}, MutationErrorKind::BadFlag, 0},
      {"invalid utf-8 text", {0x03, 1, 2, 0xC3, 0x28, 0x00}, MutationErrorKind::InvalidUtf8, 0},
      {"invalid utf-8 name", {0x01, 1, 0, 1, 0x80, 0x00}, MutationErrorKind::InvalidUtf8, 0},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so strings or templates from one cannot make another pass.
    MutationReader r;
    Trace t;
    auto result = r.read(c.bytes, t);
    // ASSERT and not EXPECT: the lines below call error(), which needs a result without a value.
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.error().kind, c.kind) << c.what << ": " << result.error().message;
    EXPECT_EQ(result.error().offset, c.offset) << c.what << ": " << result.error().message;
    EXPECT_FALSE(result.error().message.empty());
    // Cases such as the bytes after End begin with a valid operation. An empty trace therefore
    // shows that the whole batch is checked before the first visitor call.
    EXPECT_TRUE(t.lines.empty()) << c.what << ": a malformed batch reached the visitor";
  }
}

TEST(MutationReader, EveryTruncationOfAValidBatchFailsCleanly) {
  MutationWriter w;
  const Bytes full = every_operation(w);
  // Stops before the full size, which would succeed. Length 0 is included, so the empty batch is
  // covered as well.
  for (std::size_t len = 0; len < full.size(); ++len) {
    MutationReader r;
    Trace t;
    auto result = r.read(std::span(full).first(len), t);
    ASSERT_FALSE(result) << len;
    EXPECT_TRUE(t.lines.empty()) << len;
    // Most prefixes hold complete names before the cut; those must not stay in the table either.
    EXPECT_EQ(r.string_count(), 0u) << len;
  }
}

TEST(MutationReader, MalformedBatchLeavesTheStringTableAlone) {
  MutationWriter w;
  MutationReader r;
  Trace t;
  w.create_element(1, "div");
  ASSERT_TRUE(r.read(w.finish(), t));
  // Introduces "span" and then breaks: the table must not keep "span".
  const Bytes broken = {0x01, 2, 0, 4, 's', 'p', 'a', 'n', 0x14, 0x00};
  ASSERT_FALSE(r.read(broken, t));
  // Only "div" is left. Had "span" stayed, the next new name would take index 3 in the reader but
  // 2 in the writer, and later references would name the wrong string.
  EXPECT_EQ(r.string_count(), 1u);
  w.create_element(3, "p");  // index 2 on both sides
  ASSERT_TRUE(r.read(w.finish(), t));
  EXPECT_EQ(t.lines.back(), "elem 3 p");

  // Defines template 1, clones it, and then breaks: template 1 is free again.
  const Bytes broken_template = {0x14, 1, 1, 3, 0x15, 1, 1, 4, 0xFF, 0x00};
  ASSERT_FALSE(r.read(broken_template, t));
  EXPECT_EQ(r.template_count(), 0u);
  // Defines template 1 again, now as a text node "x". It is accepted only if the index was given
  // back, since templates must be numbered in order. The clone reaches the visitor as a plain
  // create_text.
  const Bytes next = {0x14, 1, 1, 2, 1, 'x', 0x15, 1, 1, 4, 0x00};
  ASSERT_TRUE(r.read(next, t));
  EXPECT_EQ(t.lines.back(), "text 4 x");
}

TEST(MutationReader, VisitorRefusalStopsTheBatch) {
  MutationWriter w;
  MutationReader r;
  Trace t;
  // The batch itself is well formed, so the failure comes from the visitor while the operations
  // are being applied.
  t.refuse_id = 7;
  w.create_element(1, "div");
  w.remove(7);
  w.create_element(2, "div");
  auto result = r.read(w.finish(), t);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, MutationErrorKind::Refused);
  // The first CreateElement takes seven bytes: opcode, id, 0 for a new name, length 3 and "div".
  // Remove therefore starts at byte 7.
  EXPECT_EQ(result.error().offset, 7u);
  EXPECT_THAT(result.error().message, HasSubstr("Remove at byte 7 refused: no node 7"));
  // Unlike a malformed batch, a refused one keeps what was applied before the refusal; the
  // operation after it is not run.
  EXPECT_THAT(t.lines, ElementsAre("elem 1 div"));
}

TEST(MutationReader, ResetForgetsTheTable) {
  MutationWriter w;
  MutationReader r;
  Trace t;
  w.create_element(1, "div");
  ASSERT_TRUE(r.read(w.finish(), t));
  r.reset();
  // The batch thus holds only the index and not the text, and the emptied reader cannot resolve
  // it. Writer and reader have to be reset together.
  w.create_element(2, "div");  // the writer still knows "div" as index 1
  auto result = r.read(w.finish(), t);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, MutationErrorKind::BadStringIndex);
}

}  // namespace
}  // namespace veltra
