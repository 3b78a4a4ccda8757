// Arbitrary bytes decoded as the moderation service's state answer with the
// protocol's strict rules. Besides not crashing: a refusal names its cause;
// what the strict rules accept, protobuf's own parser accepts too; and an
// accepted answer encodes to bytes that decode to the same answer.

#include <google/protobuf/util/message_differencer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "wire/proto/moderation_records.pb.h"
#include "wire/record_codec.h"

namespace {

using tavik::wire::ModerationLookupResponse;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto answer = tavik::wire::decode_record<ModerationLookupResponse>(bytes);
  if (!answer) {
    check(!answer.error().reason.empty() && !answer.error().path.empty());
    return 0;
  }
  ModerationLookupResponse lenient;
  check(lenient.ParseFromArray(data, static_cast<int>(size)));
  lenient.DiscardUnknownFields();  // the strict decode drops them too
  check(google::protobuf::util::MessageDifferencer::Equals(*answer, lenient));
  const std::string encoded = tavik::wire::encode_record(*answer);
  auto again = tavik::wire::decode_record<ModerationLookupResponse>(encoded);
  check(again.has_value());
  check(google::protobuf::util::MessageDifferencer::Equals(*answer, *again));
  return 0;
}
