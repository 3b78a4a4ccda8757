/*
 * Tests the wire-format walks against hand-written records and against protobuf's own parser. The
 * first tests pin the exact failure texts, the UTF-8 rules and the nesting limit; another looks
 * for a stray field at different depths. The last one damages valid records at random and requires
 * the walker and ParseFromString to agree on whether each decodes, with keeps_unknown_fields
 * reading the parsed message as the reference for unknown fields. The hand-written bytes and
 * expected texts depend on the field numbers and names in the schema.
 */
#include "client_store/decode_failure.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "client_store/protobuf_log.h"
#include "wire/proto/chat_messages.pb.h"

namespace app_client_store {
namespace {

using google::protobuf::Message;
using tavik::wire::CachedChatMessages;

std::string bytes(std::initializer_list<unsigned> b) {
  std::string s;
  for (unsigned c : b) s.push_back(static_cast<char>(c));
  return s;
}

// Shared by two tests: one compares the failure text, the other only looks at whether it is null.
struct Case {
  const char* name;
  std::string input;
  const char* failure;  // null: decodes
};

TEST(DecodeFailure, NamesTheMessageAndFieldWhereDecodingFailed) {
  // A one-byte tag is number * 8 + wire type: 0x12 is field 2, length-delimited, and 0x1b is field
  // 3, start of group. In the nested truncated number the inner message is the single byte 0x08;
  // the 0x01 after it belongs to the outer record and must not be taken as the value. Positions
  // count from the start of the whole record, so the nested zero tag is at byte 2.
  const Case cases[] = {
      {"empty record", "", nullptr},
      {"unknown field skipped", bytes({0x48, 0x01}), nullptr},
      {"known field with another wire type is unknown", bytes({0x0d, 1, 2, 3, 4}), nullptr},
      {"truncated number", bytes({0x08, 0x80}),
       "CachedChatMessages.expires_at_ms: malformed or truncated number"},
      {"number of 11 bytes", bytes({0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x80, 0x01}),
       "CachedChatMessages.expires_at_ms: malformed or truncated number"},
      {"length past the end", bytes({0x12, 0x05, 0x08}),
       "CachedChatMessages.messages: length runs past the end of the record"},
      {"zero tag", bytes({0x00}), "CachedChatMessages: zero field tag at byte 0"},
      {"field number 0", bytes({0x08, 0x01, 0x02, 0x00}), "CachedChatMessages: field number 0 at byte 2"},
      {"wire type 7", bytes({0x1f}), "CachedChatMessages.#3: invalid wire type 7"},
      {"stray end of group", bytes({0x1c}), "CachedChatMessages: unexpected end of group 3 at byte 0"},
      {"unclosed unknown group", bytes({0x1b, 0x08, 0x01}),
       "CachedChatMessages.#3: group: group 3 is not closed"},
      {"nested text not UTF-8", bytes({0x12, 0x03, 0x12, 0x01, 0xc3}),
       "CachedChatMessages.messages: ChatMessage.text: text is not valid UTF-8"},
      {"nested reaction", bytes({0x12, 0x05, 0x42, 0x03, 0x0a, 0x01, 0xff}),
       "CachedChatMessages.messages: ChatMessage.reactions: ChatMessageReaction.emoji: text is not valid "
       "UTF-8"},
      {"nested zero tag", bytes({0x12, 0x02, 0x00, 0x00}),
       "CachedChatMessages.messages: ChatMessage: zero field tag at byte 2"},
      {"nested truncated number", bytes({0x12, 0x01, 0x08, 0x01}),
       "CachedChatMessages.messages: ChatMessage.id: malformed or truncated number"},
      {"tag of six bytes", bytes({0x88, 0x80, 0x80, 0x80, 0x80, 0x00}),
       "CachedChatMessages: malformed field tag at byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto failure = find_decode_failure(*CachedChatMessages::descriptor(), c.input);
    if (c.failure) {
      EXPECT_EQ(failure, std::optional<std::string>(c.failure));
    } else {
      EXPECT_EQ(failure, std::nullopt);
    }
  }
}

TEST(DecodeFailure, Utf8RulesMatchProtobuf) {
  detail::route_protobuf_logs();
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
    // 0x0a is field 1, length-delimited. The size fits in one varint byte only while the texts
    // stay under 128 bytes.
    std::string encoded = bytes({0x0a, static_cast<unsigned>(t.size())}) + t;
    google::protobuf::StringValue parsed;
    EXPECT_EQ(parsed.ParseFromString(encoded),
              !find_decode_failure(*google::protobuf::StringValue::descriptor(), encoded).has_value());
  }
}

TEST(DecodeFailure, NestingLimitIsAHundredLevels) {
  auto nested = [](int levels) {
    // Value -> ListValue -> Value ...: two record levels per step.
    google::protobuf::Value root;
    google::protobuf::Value* v = &root;
    // Each step puts a ListValue and a Value below the last one, so 50 steps end exactly at level
    // 100, the last allowed, and the ListValue of step 51 is level 101.
    for (int i = 0; i < levels; ++i) v = v->mutable_list_value()->add_values();
    v->set_number_value(1);
    return root.SerializeAsString();
  };
  EXPECT_EQ(find_decode_failure(*google::protobuf::Value::descriptor(), nested(50)), std::nullopt);
  const auto failure = find_decode_failure(*google::protobuf::Value::descriptor(), nested(51));
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("nested deeper than 100 levels"), std::string::npos) << *failure;
}

// Looks at the unknown fields of the message itself, then of the messages below it. ListFields
// gives only fields that are set, so the recursion ends with the data even for a type that can
// contain itself, such as Value.
bool keeps_unknown_fields(const Message& m) {
  const auto* reflection = m.GetReflection();
  if (!reflection->GetUnknownFields(m).empty()) return true;
  std::vector<const google::protobuf::FieldDescriptor*> fields;
  reflection->ListFields(m, &fields);
  for (const auto* f : fields) {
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

TEST(UnknownFields, AreFoundAtAnyDepth) {
  const Case cases[] = {
      {"none", bytes({0x08, 0x01, 0x12, 0x02, 0x08, 0x01}), nullptr},
      {"top level", bytes({0x48, 0x01}), "unknown"},
      {"known number, other wire type", bytes({0x0d, 1, 2, 3, 4}), "unknown"},
      {"inside a message", bytes({0x12, 0x02, 0x28, 0x01}), "unknown"},
      {"inside a reaction", bytes({0x12, 0x04, 0x42, 0x02, 0x10, 0x01}), "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(has_unknown_fields(*CachedChatMessages::descriptor(), c.input), c.failure != nullptr);
  }
}

// The walker must fail exactly where protobuf's parser fails, or a failed
// read would be reported without its reason (or a good one blamed); and it
// must see every unknown field a parse keeps, or a read would keep them.
TEST(DecodeFailure, AgreesWithProtobufOnMutatedRecords) {
  detail::route_protobuf_logs();  // parse failures log through protobuf
  std::vector<std::pair<const Message*, std::string>> seeds;

  // A seed with two levels of nesting, varints, and text with multi-byte characters that an edit
  // can break.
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

  google::protobuf::Struct st;
  (*st.mutable_fields())["a"].set_number_value(1.5);
  (*st.mutable_fields())["b"].mutable_list_value()->add_values()->set_string_value("x");
  (*st.mutable_fields())["c"].set_bool_value(true);
  seeds.emplace_back(&google::protobuf::Struct::default_instance(), st.SerializeAsString());

  google::protobuf::Int64Value big;
  // A negative int64 is encoded as ten varint bytes, the longest the walker accepts, so one more
  // continuation byte inside it makes it too long.
  big.set_value(-5);
  seeds.emplace_back(&google::protobuf::Int64Value::default_instance(), big.SerializeAsString());

  // The fixed seed, with plain remainders instead of library distributions, keeps the drawn
  // numbers the same on every run.
  std::mt19937 rng(20260101);
  int failures_seen = 0;
  int unknown_seen = 0;
  for (const auto& [prototype, seed] : seeds) {
    for (int round = 0; round < 3000; ++round) {
      std::string input = seed;
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        const unsigned kind = rng() % 4;
        // May equal the size: an insert then appends. A replace or erase drawn there has no byte
        // to work on and falls to the else branch, where resizing to the current size changes
        // nothing.
        const std::size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
        if (kind == 0 && at < input.size()) {
          input[at] = static_cast<char>(rng());
        } else if (kind == 1) {
          input.insert(at, 1, static_cast<char>(rng()));
        } else if (kind == 2 && at < input.size()) {
          input.erase(at, 1);
        } else {
          input.resize(at);
        }
      }
      std::unique_ptr<Message> parsed(prototype->New());
      const bool ok = parsed->ParseFromString(input);
      const auto failure = find_decode_failure(*prototype->GetDescriptor(), input);
      if (!ok) ++failures_seen;
      // Checked in one direction only: what the parser kept, the walker must see. An unknown field
      // that the walker finds but the parsed message does not hold is not a failure here.
      if (ok && keeps_unknown_fields(*parsed)) {
        ++unknown_seen;
        ASSERT_TRUE(has_unknown_fields(*prototype->GetDescriptor(), input))
            << ::testing::PrintToString(input);
      }
      ASSERT_EQ(ok, !failure.has_value())
          << prototype->GetTypeName() << " input " << ::testing::PrintToString(input) << " walker says "
          << failure.value_or("ok");
    }
  }
  EXPECT_GT(failures_seen, 1000);  // the mutations reach both paths
  // Counts only records that decoded and kept an unknown field; without this floor the one-way
  // check above could pass by never running.
  EXPECT_GT(unknown_seen, 20);
}

}  // namespace
}  // namespace app_client_store
