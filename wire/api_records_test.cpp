// The chat API's channel, saved-message and acknowledgement bodies.

#include <gtest/gtest.h>

#include "wire/proto/channel_record.pb.h"
#include "wire/proto/ok_response.pb.h"
#include "wire/proto/saved_messages.pb.h"
#include "wire/record_codec.h"
#include "wire/testing/hex.h"

namespace tavik::wire {
namespace {

using testing::hex_bytes;
using testing::to_hex;

// Decodes hex as a T. A failure is reported but does not stop the test, which goes on with a
// default T.
template <typename T>
T decoded(std::string_view hex) {
  auto record = decode_record<T>(hex_bytes(hex));
  EXPECT_TRUE(record) << record.error().text();
  return record ? *record : T{};
}

TEST(ApiRecords, AnEmptyBodyIsTheDefaultRecord) {
  EXPECT_FALSE(decoded<OkResponse>("").ok());
  EXPECT_EQ(decoded<SavedListResponse>("").saved_size(), 0);
  const ChannelRecord channel = decoded<ChannelRecord>("");
  EXPECT_EQ(channel.channel_uuid(), "");
  EXPECT_EQ(channel.name(), "");
  EXPECT_EQ(channel.display_order(), 0);
  EXPECT_FALSE(channel.has_locked_at());
  EXPECT_FALSE(channel.has_archived_at());
}

TEST(ApiRecords, ChannelTimesPresentAndEmptyStayPresent) {
  // 3A 00 is field 7 with length zero. The field has to survive encoding too, or a locked channel
  // would come back as one that was never locked.
  const ChannelRecord locked = decoded<ChannelRecord>("3A 00");
  EXPECT_TRUE(locked.has_locked_at());
  EXPECT_FALSE(locked.has_archived_at());
  EXPECT_EQ(to_hex(encode_record(locked)), "3A 00");
}

TEST(ApiRecords, ANegativeDisplayOrderTakesTenBytes) {
  ChannelRecord channel;
  channel.set_display_order(-1);
  // 40 is the key of field 8. A negative int32 is widened to 64 bits before it is written, and at
  // seven bits a byte that takes ten bytes; the last one, 01, carries the top bit.
  EXPECT_EQ(to_hex(encode_record(channel)), "40 FF FF FF FF FF FF FF FF FF 01");
  EXPECT_EQ(decoded<ChannelRecord>("40 FF FF FF FF FF FF FF FF FF 01").display_order(), -1);
}

TEST(ApiRecords, AnUnknownFieldBetweenEntriesKeepsThemInOrder) {
  // Between the two entries stands 10 05, field 2 as a varint with value 5. It is skipped, and
  // encoding does not write it back.
  const SavedListResponse list = decoded<SavedListResponse>("0A 02 08 01 10 05 0A 02 08 02");
  ASSERT_EQ(list.saved_size(), 2);
  EXPECT_EQ(list.saved(0).message_id(), 1);
  EXPECT_EQ(list.saved(1).message_id(), 2);
  EXPECT_EQ(to_hex(encode_record(list)), "0A 02 08 01 0A 02 08 02");
}

TEST(ApiRecords, AFailureNamesTheEntryFieldAndTheList) {
  // Field 5 of the entry is a one-byte text holding FF, which is not UTF-8.
  auto list = decode_record<SavedListResponse>(hex_bytes("0A 03 2A 01 FF"));
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().text(),
            "SavedMessage.sender_tavikaccountid in SavedListResponse.saved: text is not valid UTF-8");
  // 0A is field 1 with wire type 2 (length-delimited), while a bool is sent as a varint, wire type
  // 0.
  auto ok = decode_record<OkResponse>(hex_bytes("0A 00"));
  ASSERT_FALSE(ok);
  EXPECT_EQ(ok.error().text(), "OkResponse.ok: sent with wire type 2, the field takes wire type 0");
}

}  // namespace
}  // namespace tavik::wire
