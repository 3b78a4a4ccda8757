/*
 * Checks the typed layer against the map beneath it. Records go in through set_value or
 * append_value, damaged bytes through put_raw, and raw shows exactly what was kept. Other tests
 * follow a write further, to its pending operation, the removed keys and the write generation.
 * Refusals are checked twice over: by what standard error or the store log received, and by the
 * earlier state still being there. No test hydrates, so the values live in memory only.
 */
#include <google/protobuf/struct.pb.h>
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "client_store/deferred_writes.h"
#include "client_store/init.h"
#include "client_store/pending_writes.h"
#include "client_store/store_log.h"
#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "veltra/testing/log_capture.h"
#include "wire/proto/chat_messages.pb.h"

namespace app_client_store {

// A record under a fixed key, as the account session is.
template <>
struct FixedKey<google::protobuf::Int64Value> {
  // Lets get_value and set_value be called for Int64Value without a key; the overloads taking a
  // key still work for it.
  static constexpr std::string_view key = "test_fixed_key";
};

namespace {

using google::protobuf::BoolValue;
using google::protobuf::BytesValue;
using google::protobuf::Int64Value;
using google::protobuf::StringValue;

// The store outlives a single test, so it is reset on both sides: before, against whatever ran
// earlier in the process, and after, so that no keys or database name leak onward.
class TypedAccess : public ::testing::Test {
 protected:
  void SetUp() override { testing::reset_store(); }
  void TearDown() override { testing::reset_store(); }

  static std::string raw(std::string_view key) {
    const std::string* bytes = detail::find_bytes(key);
    // The marker keeps a missing key apart from one stored as zero bytes, which comes back as an
    // empty string.
    return bytes ? *bytes : "<absent>";
  }
  // Stores bytes as they are, bypassing encoding (a damaged or foreign value).
  static void put_raw(std::string_view key, std::string bytes) { detail::put_bytes(key, std::move(bytes)); }
};

StringValue text(std::string s) {
  StringValue v;
  v.set_value(std::move(s));
  return v;
}

TEST_F(TypedAccess, AbsentKeyReadsAsNoneSilently) {
  ::testing::internal::CaptureStderr();
  // Absence is an ordinary answer and not a decode failure, so nothing may be printed.
  EXPECT_FALSE(get_value<StringValue>("app.never.written"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TypedAccess, DefaultRecordIsStoredAsPresentEmptyBytes) {
  BoolValue off;
  set_value("app.flag", off);
  set_value("app.text", text(""));
  // Protobuf leaves out fields that hold their default, so both records encode to nothing. The key
  // must still exist, or a flag saved as false would read as never saved.
  EXPECT_EQ(raw("app.flag"), "");
  EXPECT_EQ(raw("app.text"), "");
  auto flag = get_value<BoolValue>("app.flag");
  ASSERT_TRUE(flag);
  EXPECT_FALSE(flag->value());
  auto t = get_value<StringValue>("app.text");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->value(), "");
}

TEST_F(TypedAccess, WriteReplacesTheWholeValue) {
  set_value("app.k", text("first"));
  set_value("app.k", text("second"));
  EXPECT_EQ(get_value<StringValue>("app.k")->value(), "second");
}

TEST_F(TypedAccess, UndecodableBytesReadAsNoneWithOneLineNamingKeyMessageAndField) {
  BytesValue foreign;
  // A bytes field takes any content, so set_value accepts this record. It shares its field number
  // and wire type with StringValue, so the read below fails on the UTF-8 check alone.
  foreign.set_value("\xff\xfe");
  set_value("app.mixed", foreign);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(get_value<StringValue>("app.mixed"));
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "app_client_store: decode failed for key app.mixed: StringValue.value: text is not valid UTF-8\n");
  // Nothing is repaired: the bytes stay and still read as bytes.
  EXPECT_EQ(get_value<BytesValue>("app.mixed")->value(), "\xff\xfe");
}

TEST_F(TypedAccess, DecodeFailureInsideANestedRecordNamesThePath) {
  // CachedChatMessages { messages: [ ChatMessage { text: "\xc3" } ] }
  put_raw("app.chat.messages.x", std::string("\x12\x03\x12\x01\xc3", 5));
  ::testing::internal::CaptureStderr();
  // The bytes had to go in raw, since set_value refuses such text. The expected line names the
  // outer record first, although the decoder's path is walked in reverse to get there.
  EXPECT_FALSE(get_value<tavik::wire::CachedChatMessages>("app.chat.messages.x"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "app_client_store: decode failed for key app.chat.messages.x: "
            "CachedChatMessages.messages: ChatMessage.text: text is not valid UTF-8\n");
}

TEST_F(TypedAccess, ForeignBytesDecodeOnlyWhenTheWireTypesAgree) {
  // Another record's bytes decode when the wire types agree; unknown fields are skipped.
  set_value("app.k", text("hello"));
  ::testing::internal::CaptureStderr();
  // Strings and bytes share the length-delimited wire type, so "hello" passes from one record to
  // the other. An Int64Value expects a varint in field 1, which strict rules report as a failure.
  auto as_bytes = get_value<BytesValue>("app.k");
  auto as_int = get_value<Int64Value>("app.k");  // field 1 with another wire type
  const std::string logged = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(as_bytes);
  EXPECT_EQ(as_bytes->value(), "hello");
  EXPECT_FALSE(as_int);
  // Only the start of the line is compared, which leaves the decoder's wording of the reason free
  // to change.
  EXPECT_TRUE(logged.starts_with("app_client_store: decode failed for key app.k: Int64Value.value: "))
      << logged;
}

TEST_F(TypedAccess, StoredMessageWithAFieldOfTheWrongWireTypeFailsTheRead) {
  // CachedChatMessages { messages: [ ChatMessage { text: varint 5 } ] }: protobuf alone
  // would keep the message with a blank text.
  put_raw("app.chat.messages.x", std::string("\x12\x02\x10\x05", 4));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(get_value<tavik::wire::CachedChatMessages>("app.chat.messages.x"));
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(
      logged.starts_with("app_client_store: decode failed for key app.chat.messages.x: "
                         "CachedChatMessages.messages: ChatMessage.text: "))
      << logged;
  EXPECT_EQ(raw("app.chat.messages.x"), std::string("\x12\x02\x10\x05", 4));  // nothing repaired
}

TEST_F(TypedAccess, UnknownFieldsAreDroppedOnReadSoTheNextWriteLeavesThemOut) {
  // StringValue "a" followed by an unknown field 9 (varint 1).
  put_raw("app.k", std::string("\x0a\x01"
                               "a"
                               "\x48\x01",
                               5));
  auto v = get_value<StringValue>("app.k");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->value(), "a");
  // Writing back what was read stores three bytes where there were five: the unknown field was
  // lost at the read, not at the write.
  set_value("app.k", *v);
  EXPECT_EQ(raw("app.k"), std::string("\x0a\x01"
                                      "a",
                                      3));
}

TEST_F(TypedAccess, TextThatIsNotUtf8IsRefusedAndTheEarlierValueStays) {
  veltra::testing::LogCapture log(detail::store_log());
  set_value("app.k", text("good"));
  // Clears the mark left by the good write, so the empty check below proves that the refused one
  // recorded nothing for the flush.
  take_pending_writes();
  ::testing::internal::CaptureStderr();
  set_value("app.k", text("bad \xc3("));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // protobuf's own complaint is routed away
  EXPECT_EQ(get_value<StringValue>("app.k")->value(), "good");
  EXPECT_TRUE(pending_writes().empty());
  // The refusal goes to the store log, once, and names the key.
  EXPECT_EQ(log.count_containing("not storing key app.k"), 1u);
}

TEST_F(TypedAccess, AnAppendedTailDecodesAsTheListsJoinedAfterAPendingDeferral) {
  auto list_of = [](std::initializer_list<const char*> texts) {
    tavik::wire::ChatMessageList list;
    for (const char* t : texts) list.add_entries()->set_text(t);
    return list;
  };
  auto texts = [](std::string_view key) {
    std::vector<std::string> out;
    for (const auto& m : get_value<tavik::wire::ChatMessageList>(key)->entries()) out.push_back(m.text());
    return out;
  };
  append_value("app.list", list_of({"a"}));
  EXPECT_EQ(texts("app.list"), std::vector<std::string>{"a"}) << "an absent key starts empty";
  // Empties the pending set, so the Put expected further down must come from the operations that
  // follow.
  take_pending_writes();
  // A deferred write of the whole list is pending: the tail follows it.
  defer_key_write("app.list", [&] { set_value("app.list", list_of({"a", "b"})); });
  // The append first runs the owed write, which stores a and b, and then adds c and d behind them.
  // Appending first would let the owed write replace the tail.
  append_value("app.list", list_of({"c", "d"}));
  EXPECT_EQ(texts("app.list"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(pending_writes().at("app.list"), PendingOp::Put);
  // A tail that set_value would refuse leaves the stored list as it was.
  append_value("app.list", list_of({"bad \xc3("}));
  EXPECT_EQ(texts("app.list").size(), 4u);
}

TEST_F(TypedAccess, PendingOpIsTheLastOperationPerKey) {
  set_value("app.a", text("x"));
  remove_value("app.a");
  // Removing a key the map does not hold is recorded too: the database may have a row for it that
  // has not been loaded yet.
  remove_value("app.never");
  remove_value("app.b");
  set_value("app.b", text("y"));
  set_value("app.c", text("1"));
  set_value("app.c", text("2"));
  const PendingWrites& pending = pending_writes();
  // Seven operations on four keys leave four entries, one per key, each holding the last
  // operation.
  EXPECT_EQ(pending.size(), 4u);
  EXPECT_EQ(pending.at("app.a"), PendingOp::Remove);
  EXPECT_EQ(pending.at("app.never"), PendingOp::Remove);
  EXPECT_EQ(pending.at("app.b"), PendingOp::Put);
  EXPECT_EQ(pending.at("app.c"), PendingOp::Put);
  EXPECT_TRUE(removed_keys().contains("app.never"));
  // A later write takes a key off the pending removals, but here app.c was never removed at all.
  EXPECT_FALSE(removed_keys().contains("app.c"));
  EXPECT_FALSE(get_value<StringValue>("app.a"));
  EXPECT_EQ(take_pending_writes().size(), 4u);
  // The reference taken above is not needed here: taking the batch leaves the pending set empty
  // for the next round.
  EXPECT_TRUE(pending_writes().empty());
}

TEST_F(TypedAccess, RestoredBatchDoesNotOverrideNewerOps) {
  set_value("app.a", text("x"));
  set_value("app.b", text("x"));
  // Stands for a flush round that fails after taking its batch, here a Put for both keys.
  PendingBatch failed = take_pending_writes();
  remove_value("app.a");
  restore_pending_writes(failed);
  // The key was removed while the batch was out, so the newer Remove wins; app.b has no newer
  // operation and gets its Put back.
  EXPECT_EQ(pending_writes().at("app.a"), PendingOp::Remove);
  EXPECT_EQ(pending_writes().at("app.b"), PendingOp::Put);
}

TEST_F(TypedAccess, PrefixScanMatchesLeadingBytesOnly) {
  set_value("app.chat.me", text("me"));
  set_value("tavikaccountid_session", text("s"));
  set_value("app", text("short"));
  set_value("xapp.chat", text("x"));
  // "app" is shorter than the prefix and "xapp.chat" holds it only further in, so neither matches.
  EXPECT_EQ(keys_with_prefix("app."), std::vector<std::string>{"app.chat.me"});
  auto all = keys_with_prefix("");
  // The scan promises no order, so the keys are sorted before comparing.
  std::ranges::sort(all);
  EXPECT_EQ(all, (std::vector<std::string>{"app", "app.chat.me", "tavikaccountid_session", "xapp.chat"}));
  remove_value("app.chat.me");
  EXPECT_TRUE(keys_with_prefix("app.").empty());
}

TEST_F(TypedAccess, TheWriteGenerationMovesWithEveryChangeAndOnlyThen) {
  std::uint64_t seen = write_generation();
  // Remembers the number it saw, so each call reports only on the steps since the previous call.
  const auto moved = [&] {
    const std::uint64_t now = write_generation();
    const bool changed = now != seen;
    seen = now;
    return changed;
  };
  set_value("app.a", text("1"));
  EXPECT_TRUE(moved());
  EXPECT_TRUE(get_value<StringValue>("app.a"));
  keys_with_prefix("");
  EXPECT_FALSE(moved()) << "reads change nothing";
  set_value("app.a", text("1"));
  EXPECT_TRUE(moved()) << "a write of the same value still counts";
  remove_value("app.a");
  EXPECT_TRUE(moved());
  // The byte is not valid UTF-8, so the write is refused before it reaches the map.
  set_value("app.a", text("\xff"));
  EXPECT_FALSE(moved()) << "a refused write changed nothing";
  testing::reset_store();
  EXPECT_TRUE(moved()) << "a reset never brings an earlier number back";
}

TEST_F(TypedAccess, FixedKeyRecordsNeedNoKeyArgument) {
  Int64Value v;
  v.set_value(42);
  // The key comes from FixedKey, as the read by explicit key below confirms.
  set_value(v);
  EXPECT_EQ(get_value<Int64Value>("test_fixed_key")->value(), 42);
  EXPECT_EQ(get_value<Int64Value>()->value(), 42);
}

using TypedAccessDeathTest = TypedAccess;

TEST_F(TypedAccessDeathTest, SecondInitWithAnotherNameStops) {
  init("app-chat-store");
  // Repeating the same name is accepted; only a different one stops the process.
  init("app-chat-store");
  EXPECT_EQ(db_name(), "app-chat-store");
  // The statement runs in a child process, so the stop does not end the test run.
  EXPECT_DEATH(init("other"),
               "^app_client_store::init called twice with different db names: app-chat-store then other\n");
}

TEST_F(TypedAccessDeathTest, StoreOperationsOffTheMainThreadStop) {
  // The thread is started inside the death statement, so the main-thread check fails in the child
  // process alone.
  EXPECT_DEATH(
      {
        std::thread t([] { set_value("app.k", text("x")); });
        t.join();
      },
      "app_client_store::set_value called off the main thread");
}

}  // namespace
}  // namespace app_client_store
