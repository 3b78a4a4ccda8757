#include "wire/record_codec.h"

#include <fmt/core.h>

#include <climits>
#include <cstdint>

#include "veltra/logging.h"
#include "wire/protobuf_log.h"

namespace tavik::wire {

namespace {

DecodeError record_error(const google::protobuf::Message& record, std::string reason) {
  return DecodeError{{{record.GetDescriptor()->name(), ""}}, std::move(reason)};
}

}  // namespace

std::expected<void, DecodeError> parse_record(std::string_view bytes, google::protobuf::Message& out,
                                              FieldRules rules) {
  route_protobuf_logs();
  const auto& type = *out.GetDescriptor();
  if (bytes.size() > INT_MAX) {
    out.Clear();
    return std::unexpected(
        record_error(out, fmt::format("{} bytes is more than a record can hold", bytes.size())));
  }
  // Parsing first keeps the common case at one parse and one cheap scan; the
  // walk that names a failure runs only when there is one.
  if (!out.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    out.Clear();
    return std::unexpected(find_decode_error(type, bytes, rules)
                               .value_or(record_error(out, "the bytes are not a valid record")));
  }
  auto check = check_parsed_bytes(type, bytes, rules);
  if (check.error) {
    out.Clear();
    return std::unexpected(std::move(*check.error));
  }
  if (check.unknown_fields) out.DiscardUnknownFields();
  return {};
}

std::string encode_record(const google::protobuf::Message& record) {
  route_protobuf_logs();
  const std::size_t size = record.ByteSizeLong();
  if (size > INT_MAX) {
    veltra::log::logger("wire")->error("{} of {} bytes is too large to encode", record.GetTypeName(), size);
    return {};
  }
  take_utf8_complaint();
  // Constructed at its final size: one allocation of exactly that length.
  std::string out(size, '\0');
  record.SerializeWithCachedSizesToArray(reinterpret_cast<std::uint8_t*>(out.data()));
  if (auto complaint = take_utf8_complaint()) {
    veltra::log::logger("wire")->warn(
        "encoded {} holds text that is not UTF-8; a receiver will refuse it: {}", record.GetTypeName(),
        *complaint);
  }
  return out;
}

}  // namespace tavik::wire
