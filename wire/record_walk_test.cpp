/*
 * Checks the record walker against hand-written bytes and against protobuf's own parser. The table
 * tests fix the exact failure texts, the nesting limit and the unknown-field flag for small
 * inputs. The UTF-8 and mutation tests keep no expected results; they parse the same bytes with
 * protobuf and require the walker to agree. The mutation test also compares the two entry points
 * with each other and counts the outcomes, so that it cannot pass without having met failures and
 * unknown fields.
 */
#include "wire/record_walk.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wire/proto/chat_messages.pb.h"
#include "wire/proto/wire_frame.pb.h"
#include "wire/protobuf_log.h"
#include "wire/testing/hex.h"
#include "wire/testing/sample_records.h"

namespace tavik::wire {
namespace {

using google::protobuf::Descriptor;
using testing::hex_bytes;

// Turns an error into its printed form, so that a single comparison covers both path and reason;
// no value means the bytes decode.
std::optional<std::string> failure_text(const Descriptor& type, std::string_view bytes, FieldRules rules) {
  auto error = find_decode_error(type, bytes, rules);
  if (!error) return std::nullopt;
  return error->text();
}

// One row of a table test. The input is a std::string because encoded records may contain zero
// bytes.
struct Case {
  const char* name;
  std::string input;
  const char* failure;  // null: decodes
};

TEST(RecordWalk, NamesThePathToTheFailingFieldInnermostFirst) {
  // A key byte is the field number times 8 plus the wire type: 12 is field 2 with type 2, and 1B
  // is field 3 with type 3, a group start. In "nested truncated number" the nested record is the
  // single byte 08; the 01 after it lies outside, so the number must count as cut off. In "nested
  // zero key" the position is 2, counted from the start of the whole input.
  const Case cases[] = {
      {"empty record", "", nullptr},
      {"unknown field skipped", hex_bytes("48 01"), nullptr},
      {"unknown group skipped", hex_bytes("4B 08 01 4C"), nullptr},
      {"truncated number", hex_bytes("08 80"),
       "CachedChatMessages.expires_at_ms: malformed or truncated number"},
      {"number of 11 bytes", hex_bytes("08 FF FF FF FF FF FF FF FF FF 80 01"),
       "CachedChatMessages.expires_at_ms: malformed or truncated number"},
      {"length past the end", hex_bytes("12 05 08"),
       "CachedChatMessages.messages: length runs past the end of the record"},
      {"zero key", hex_bytes("00"), "CachedChatMessages: zero field key at byte 0"},
      {"field number 0", hex_bytes("08 01 02 00"), "CachedChatMessages: field number 0 at byte 2"},
      {"wire type 7", hex_bytes("1F"), "CachedChatMessages.#3: invalid wire type 7"},
      {"wire type 6 on a known field", hex_bytes("0E"),
       "CachedChatMessages.expires_at_ms: invalid wire type 6"},
      {"stray end of group", hex_bytes("1C"), "CachedChatMessages: unexpected end of group 3 at byte 0"},
      {"unclosed unknown group", hex_bytes("1B 08 01"),
       "group in CachedChatMessages.#3: group 3 is not closed"},
      {"nested text not UTF-8", hex_bytes("12 03 12 01 C3"),
       "ChatMessage.text in CachedChatMessages.messages: text is not valid UTF-8"},
      {"two levels down", hex_bytes("12 05 42 03 0A 01 FF"),
       "ChatMessageReaction.emoji in ChatMessage.reactions in CachedChatMessages.messages: text is not valid "
       "UTF-8"},
      {"nested zero key", hex_bytes("12 02 00 00"),
       "ChatMessage in CachedChatMessages.messages: zero field key at byte 2"},
      {"nested truncated number", hex_bytes("12 01 08 01"),
       "ChatMessage.id in CachedChatMessages.messages: malformed or truncated number"},
      {"key of six bytes", hex_bytes("88 80 80 80 80 00"),
       "CachedChatMessages: malformed field key at byte 0"},
  };
  // These outcomes do not depend on the rules, so each row must give the same text under both.
  for (FieldRules rules : {FieldRules::protobuf, FieldRules::strict}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(failure_text(*CachedChatMessages::descriptor(), c.input, rules),
                c.failure ? std::optional<std::string>(c.failure) : std::nullopt);
    }
  }
}

TEST(RecordWalk, StrictRulesRefuseWhatProtobufSkips) {
  const Case cases[] = {
      {"known field, other wire type", hex_bytes("0D 01 02 03 04"),
       "CachedChatMessages.expires_at_ms: sent with wire type 5, the field takes wire type 0"},
      {"nested record as a number", hex_bytes("10 01"),
       "CachedChatMessages.messages: sent with wire type 0, the field takes wire type 2"},
      {"key above 32 bits", hex_bytes("F8 FF FF FF 1F 00"),
       "CachedChatMessages: field key above 32 bits at byte 0"},
  };
  // Each input must pass under protobuf's rules, and must fail strictly with the same text from
  // both entry points. The check of parsed bytes is meant for exactly such inputs, which the
  // parser lets through.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure_text(*CachedChatMessages::descriptor(), c.input, FieldRules::protobuf), std::nullopt);
    EXPECT_EQ(failure_text(*CachedChatMessages::descriptor(), c.input, FieldRules::strict),
              std::optional<std::string>(c.failure));
    const auto check = check_parsed_bytes(*CachedChatMessages::descriptor(), c.input, FieldRules::strict);
    // An ASSERT, because the next line reads the error.
    ASSERT_TRUE(check.error);
    EXPECT_EQ(check.error->text(), c.failure);
  }
  // Field 1 arrives as a number. The text says "frame" since a member of a oneof is named by its
  // oneof.
  EXPECT_EQ(failure_text(*WireFrame::descriptor(), hex_bytes("08 00"), FieldRules::strict),
            "WireFrame.frame: sent with wire type 0, the field takes wire type 2");
}

TEST(RecordWalk, Utf8RulesMatchProtobuf) {
  route_protobuf_logs();
  // The samples sit on both sides of the limits: F4 8F BF BF is U+10FFFF, the last code point, and
  // F4 90 80 80 is the first value past it. E0 80 80 is overlong, ED A0 80 is a surrogate, and E0
  // A0 is cut short.
  const std::string texts[] = {
      "plain",
      "\xc3\xa9",
      "\xe2\x82\xac",
      "\xf0\x9f\x98\x80",
      std::string("nul\0in", 6),
      "\xc3",
      "\xc0\x80",
      "\xe0\x80\x80",
      "\xed\xa0\x80",
      "\xf4\x90\x80\x80",
      "\xf8\x88\x80\x80\x80",
      "\x80",
      "\xef\xbf\xbf",
      "\xf4\x8f\xbf\xbf",
      "\xe0\xa0",
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(::testing::PrintToString(t));
    // 0A is the key of field 1 with wire type 2. The length goes into a single byte, which holds
    // only for texts under 128 bytes, so longer samples would need a real varint here.
    std::string encoded = std::string{'\x0a', static_cast<char>(t.size())} + t;
    google::protobuf::StringValue parsed;
    // The parser's verdict is the expected value, so the test holds the walker to protobuf's
    // behaviour instead of to a copied table.
    EXPECT_EQ(parsed.ParseFromString(encoded),
              !find_decode_error(*google::protobuf::StringValue::descriptor(), encoded, FieldRules::strict));
  }
}

TEST(RecordWalk, NestingLimitIsAHundredLevels) {
  auto nested = [](int levels) {
    // Value -> ListValue -> Value ...: two record levels per step.
    google::protobuf::Value root;
    google::protobuf::Value* v = &root;
    // The loop ends on a Value, so 50 steps put the number at level 100, the deepest allowed. With
    // 51 steps, the Value at level 100 has to open a list at level 101, which fails.
    for (int i = 0; i < levels; ++i) v = v->mutable_list_value()->add_values();
    v->set_number_value(1);
    return root.SerializeAsString();
  };
  auto groups = [](int levels) {
    // Unknown groups inside a WireFrame: skipped, but they count as levels.
    std::string s;
    // The two bytes decode to 0x1B + (6 << 7) = 795, which is 99 * 8 + 3; the end key is 796, the
    // same number with wire type 4. All starts come before all ends, so the groups nest instead of
    // following one another.
    for (int i = 0; i < levels; ++i) s += hex_bytes("9B 06");  // start of group 99
    for (int i = 0; i < levels; ++i) s += hex_bytes("9C 06");
    return s;
  };
  const auto& value = *google::protobuf::Value::descriptor();
  EXPECT_EQ(find_decode_error(value, nested(50), FieldRules::strict), std::nullopt);
  const auto failure = find_decode_error(value, nested(51), FieldRules::strict);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason, "nested deeper than 100 levels");
  // The last step of the path is the outermost one, the root Value.
  EXPECT_EQ(failure->path.back(), (FieldStep{"Value", "kind"}));  // the oneof, not its member

  EXPECT_EQ(find_decode_error(*WireFrame::descriptor(), groups(100), FieldRules::strict), std::nullopt);
  const auto deep_groups = find_decode_error(*WireFrame::descriptor(), groups(101), FieldRules::strict);
  ASSERT_TRUE(deep_groups);
  EXPECT_EQ(deep_groups->reason, "nested deeper than 100 levels");
  WireFrame parsed;
  // The parser has to draw the line at the same level: 100 groups pass and 101 do not.
  EXPECT_TRUE(parsed.ParseFromString(groups(100)));
  EXPECT_FALSE(parsed.ParseFromString(groups(101)));
}

// Finds unknown fields in a parsed message by reflection, as the reference for the walker's flag.
// It looks at the message itself first and then recurses into its set message fields, since each
// message keeps its own unknown fields.
bool keeps_unknown_fields(const google::protobuf::Message& m) {
  const auto* reflection = m.GetReflection();
  if (!reflection->GetUnknownFields(m).empty()) return true;
  std::vector<const google::protobuf::FieldDescriptor*> fields;
  reflection->ListFields(m, &fields);
  for (const auto* f : fields) {
    // Scalars, strings and enums have no unknown fields of their own to descend into.
    if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (f->is_repeated()) {
      for (int i = 0; i < reflection->FieldSize(m, f); ++i) {
        if (keeps_unknown_fields(reflection->GetRepeatedMessage(m, f, i))) return true;
      }
    } else if (keeps_unknown_fields(reflection->GetMessage(m, f))) {
      return true;
    }
  }
  return false;
}

TEST(RecordWalk, FindsUnknownFieldsAtAnyDepth) {
  const Case cases[] = {
      {"none", hex_bytes("08 01 12 02 08 01"), nullptr},
      {"top level", hex_bytes("48 01"), "unknown"},
      {"known number, other wire type", hex_bytes("0D 01 02 03 04"), "unknown"},
      {"inside a message", hex_bytes("12 02 28 01"), "unknown"},
      {"inside a reaction", hex_bytes("12 04 42 02 10 01"), "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto check = check_parsed_bytes(*CachedChatMessages::descriptor(), c.input, FieldRules::protobuf);
    EXPECT_FALSE(check.error);
    // In this table failure serves as a flag: null means that no unknown field is expected, and
    // its text is not compared.
    EXPECT_EQ(check.unknown_fields, c.failure != nullptr);
  }
}

// The walker must fail exactly where protobuf's parser fails, or a failed
// decode would be reported without its reason (or a good one blamed); and it
// must see every unknown field a parse keeps, or a decode would keep them.
// Strict rules refuse more than protobuf, never less.
TEST(RecordWalk, AgreesWithProtobufOnMutatedRecords) {
  route_protobuf_logs();  // parse failures log through protobuf
  // Pairs a prototype, used to create messages and to get the descriptor, with a valid encoding to
  // damage. The default instances are static, so the raw pointers stay valid.
  std::vector<std::pair<const google::protobuf::Message*, std::string>> seeds;

  CachedChatMessages cached;
  cached.set_expires_at_ms(1767225600000);
  for (int i = 0; i < 3; ++i) {
    auto* m = cached.add_messages();
    m->set_id(i + 1);
    m->set_text("héllo " + std::to_string(i));
    m->set_sent_at_ts(1767225600 + i);
    m->set_server_message_id(123456789012345 + i);
    m->set_client_nonce("0123456789abcdef0123456789abcdef");
    auto* r = m->add_reactions();
    r->set_emoji("👍");
    r->add_tavikaccountid("tavikaccountid7");
  }
  seeds.emplace_back(&CachedChatMessages::default_instance(), cached.SerializeAsString());

  // A Struct brings in map entries, and a type that reaches itself through lists.
  google::protobuf::Struct st;
  (*st.mutable_fields())["a"].set_number_value(1.5);
  (*st.mutable_fields())["b"].mutable_list_value()->add_values()->set_string_value("x");
  (*st.mutable_fields())["c"].set_bool_value(true);
  seeds.emplace_back(&google::protobuf::Struct::default_instance(), st.SerializeAsString());

  google::protobuf::Int64Value big;
  // A negative int64 takes ten bytes as a varint, the longest the walker accepts.
  big.set_value(-5);
  seeds.emplace_back(&google::protobuf::Int64Value::default_instance(), big.SerializeAsString());

  for (int arm : {19, 32, 33, 39}) {  // nested lists, oneofs inside the frame's oneof, a snapshot
    WireFrame frame;
    testing::fill_every_field(
        *frame.GetReflection()->MutableMessage(&frame, WireFrame::descriptor()->FindFieldByNumber(arm)), arm);
    seeds.emplace_back(&WireFrame::default_instance(), frame.SerializeAsString());
  }

  // A fixed seed repeats the same mutations on every run, so a failing input can be reproduced.
  std::mt19937 rng(20260101);
  int failures_seen = 0;
  int unknown_seen = 0;
  int strict_only_seen = 0;
  for (const auto& [prototype, seed] : seeds) {
    for (int round = 0; round < 3000; ++round) {
      std::string input = seed;
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        const unsigned kind = rng() % 4;
        // The position may equal the size, which lets an insertion append at the end.
        const std::size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
        if (kind == 0 && at < input.size()) {
          input[at] = static_cast<char>(rng());
        } else if (kind == 1) {
          input.insert(at, 1, static_cast<char>(rng()));
        } else if (kind == 2 && at < input.size()) {
          input.erase(at, 1);
        } else {
          // Also taken when an overwrite or erase drew the end position; the resize then changes
          // nothing, so a round can leave its input intact.
          input.resize(at);
        }
      }
      std::unique_ptr<google::protobuf::Message> parsed(prototype->New());
      const auto& type = *prototype->GetDescriptor();
      const bool ok = parsed->ParseFromString(input);
      const auto failure = find_decode_error(type, input, FieldRules::protobuf);
      const auto strict_failure = find_decode_error(type, input, FieldRules::strict);
      if (!ok) ++failures_seen;
      // Checked in one direction: what the parse keeps, the walker must report. The reverse is not
      // asserted here.
      if (ok && keeps_unknown_fields(*parsed)) {
        ++unknown_seen;
        ASSERT_TRUE(check_parsed_bytes(type, input, FieldRules::protobuf).unknown_fields)
            << ::testing::PrintToString(input);
      }
      // Compares acceptance in both directions, so a missed failure and a false one both stop the
      // test and print the input.
      ASSERT_EQ(ok, !failure.has_value())
          << prototype->GetTypeName() << " input " << ::testing::PrintToString(input) << " walker says "
          << (failure ? failure->text() : "ok");
      if (!ok) ASSERT_TRUE(strict_failure) << ::testing::PrintToString(input);
      if (ok) {
        // What the parse let through, the check of parsed bytes must find.
        const auto check = check_parsed_bytes(type, input, FieldRules::strict);
        // This check skips the UTF-8 test that find_decode_error makes, yet both must agree,
        // because the parser has already refused bad text by this point.
        ASSERT_EQ(check.error.has_value(), strict_failure.has_value()) << ::testing::PrintToString(input);
        if (strict_failure) {
          ++strict_only_seen;
          EXPECT_EQ(check.error->text(), strict_failure->text());
        }
      }
    }
  }
  // Seven seeds with 3000 rounds each give 21000 inputs. The floors guard against a change to
  // seeds or edits that leaves the comparisons above with little to compare.
  EXPECT_GT(failures_seen, 5000);  // the mutations reach every path
  EXPECT_GT(unknown_seen, 50);
  EXPECT_GT(strict_only_seen, 10);
}

}  // namespace
}  // namespace tavik::wire
