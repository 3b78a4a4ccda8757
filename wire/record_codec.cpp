/*
 * Turns bytes into generated records and back. Decoding runs protobuf's own parse first and then a
 * check of the same bytes under the field rules; a failure in either empties the record and
 * returns an error. Encoding measures the record, writes it into a buffer of that size and logs a
 * warning if protobuf complained about its text. A separate splitter divides a record's top level
 * so that a long list can be parsed element by element.
 */
#include "wire/record_codec.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <fmt/core.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "veltra/logging.h"
#include "wire/protobuf_log.h"

namespace tavik::wire {

namespace {

DecodeError record_error(const google::protobuf::Message& record, std::string reason) {
  return DecodeError{{{record.GetDescriptor()->name(), ""}}, std::move(reason)};
}

// A varint of at most `max_bytes` bytes; false when malformed or cut short.
bool read_varint(std::string_view bytes, std::size_t& pos, int max_bytes, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < max_bytes && pos < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[pos++]);
    // Each byte adds 7 bits, lowest first: AC 02 gives 0x2C + (2 << 7) = 300.
    out |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) return true;
  }
  // Reached when the bytes ran out or when the last one allowed still announced another.
  return false;
}

}  // namespace

namespace detail {

// The elements are views into `bytes`, which must outlive them. On false, `elements` and `rest`
// may hold part of a split and are not to be used.
bool split_list_field(std::string_view bytes, std::uint32_t number, std::vector<std::string_view>& elements,
                      std::string& rest) {
  std::size_t pos = 0;
  std::size_t rest_from = 0;  // the start of the run of other fields being gathered
  while (pos < bytes.size()) {
    const std::size_t field_at = pos;
    std::uint64_t key = 0;
    // Five bytes carry up to 35 bits, so a key can still exceed 32 bits and needs its own check.
    if (!read_varint(bytes, pos, 5, key) || key > 0xFFFFFFFFu) return false;
    std::uint64_t n = 0;
    switch (key & 7) {
      case 0:
        if (!read_varint(bytes, pos, 10, n)) return false;
        break;
      case 1:
        if (bytes.size() - pos < 8) return false;
        pos += 8;
        break;
      case 5:
        if (bytes.size() - pos < 4) return false;
        pos += 4;
        break;
      case 2: {
        // Compared with what is left rather than added to `pos`, so a huge length cannot overflow.
        if (!read_varint(bytes, pos, 5, n) || n > bytes.size() - pos) return false;
        const std::string_view value = bytes.substr(pos, n);
        pos += n;
        if ((key >> 3) == number) {
          // Copies the other fields gathered since the last element. With number 2, 08 01 12 02 08
          // 07 08 02 gives the element 08 07, and `rest` becomes 08 01 08 02.
          rest.append(bytes.substr(rest_from, field_at - rest_from));
          rest_from = pos;
          elements.push_back(value);
        }
        break;
      }
      default:
        return false;
    }
  }
  rest.append(bytes.substr(rest_from));
  return true;
}

}  // namespace detail

std::expected<void, DecodeError> parse_record(std::string_view bytes, google::protobuf::Message& out,
                                              FieldRules rules) {
  route_protobuf_logs();
  const auto& type = *out.GetDescriptor();
  // ParseFromArray takes its size as an int, so a larger one would be cut by the cast.
  if (bytes.size() > INT_MAX) {
    out.Clear();
    return std::unexpected(
        record_error(out, fmt::format("{} bytes is more than a record can hold", bytes.size())));
  }
  // Parsing first keeps the common case at one parse and one cheap scan; the
  // walk that names a failure runs only when there is one.
  if (!out.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    out.Clear();
    // The fallback covers bytes that the parser refuses although the walk finds no fault to name.
    return std::unexpected(find_decode_error(type, bytes, rules)
                               .value_or(record_error(out, "the bytes are not a valid record")));
  }
  // Protobuf keeps a known field with the wrong wire type as an unknown one and still succeeds, so
  // a successful parse alone does not satisfy strict rules.
  auto check = check_parsed_bytes(type, bytes, rules);
  if (check.error) {
    out.Clear();
    return std::unexpected(std::move(*check.error));
  }
  if (check.unknown_fields) out.DiscardUnknownFields();
  return {};
}

std::string encode_record(const google::protobuf::Message& record, MapOrder map_order) {
  route_protobuf_logs();
  // Also stores the nested sizes that the SerializeWithCachedSizes calls below rely on; the record
  // must not change in between.
  const std::size_t size = record.ByteSizeLong();
  if (size > INT_MAX) {
    veltra::log::logger("wire")->error("{} of {} bytes is too large to encode", record.GetTypeName(), size);
    return {};
  }
  // Discards a complaint left by earlier work on this thread, which would otherwise be blamed on
  // this record.
  take_utf8_complaint();
  // Constructed at its final size: one allocation of exactly that length.
  std::string out(size, '\0');
  if (map_order == MapOrder::sorted) {
    google::protobuf::io::ArrayOutputStream array(out.data(), static_cast<int>(size));
    // The stream may hold back bytes until it is destroyed, so it has to go out of scope before
    // `out` is used.
    google::protobuf::io::CodedOutputStream stream(&array);
    stream.SetSerializationDeterministic(true);
    record.SerializeWithCachedSizes(&stream);
  } else {
    record.SerializeWithCachedSizesToArray(reinterpret_cast<std::uint8_t*>(out.data()));
  }
  if (auto complaint = take_utf8_complaint()) {
    veltra::log::logger("wire")->warn(
        "encoded {} holds text that is not UTF-8; a receiver will refuse it: {}", record.GetTypeName(),
        *complaint);
  }
  return out;
}

}  // namespace tavik::wire
