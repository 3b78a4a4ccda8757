#pragma once
// Decoding and encoding of the generated records. A decode yields the whole
// record or an error naming the failing field, never part of one; unknown
// fields are dropped, so encoding a decoded record writes only known fields.
// An encoding is written into a buffer of exactly its length.

#include <google/protobuf/message.h>

#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wire/decode_error.h"
#include "wire/protobuf_log.h"
#include "wire/record_walk.h"

namespace tavik::wire {

// Replaces `out` with the record in `bytes`; on failure `out` is left empty.
std::expected<void, DecodeError> parse_record(std::string_view bytes, google::protobuf::Message& out,
                                              FieldRules rules);

// The protocol's decode: a field sent with the wrong wire type fails it.
template <std::derived_from<google::protobuf::Message> T>
std::expected<T, DecodeError> decode_record(std::string_view bytes) {
  T record;
  if (auto parsed = parse_record(bytes, record, FieldRules::strict); !parsed) {
    return std::unexpected(std::move(parsed.error()));
  }
  return record;
}

namespace detail {
// The top level of `bytes` split in two: the values of length-delimited field
// `number` in `elements`, in order, and every other field's bytes in `rest`.
// False when it does not split that way (malformed, or a group at the top).
bool split_list_field(std::string_view bytes, std::uint32_t number, std::vector<std::string_view>& elements,
                      std::string& rest);
}  // namespace detail

// parse_record for a record with a long list: the elements of the repeated
// record field `list_field` are appended to `list` rather than kept in `out`.
// Decodes, refuses and reports exactly as parse_record does and then moving
// that field's elements out; it only spares a heap block and a move per
// element. On failure `out` is empty and `list` as it was.
template <std::derived_from<google::protobuf::Message> T, std::derived_from<google::protobuf::Message> E>
std::expected<void, DecodeError> parse_record_with_list(std::string_view bytes, T& out, int list_field,
                                                        std::vector<E>& list, FieldRules rules) {
  const std::size_t before = list.size();
  std::vector<std::string_view> elements;
  std::string rest;
  bool parsed = bytes.size() <= INT_MAX &&
                detail::split_list_field(bytes, static_cast<std::uint32_t>(list_field), elements, rest);
  if (parsed) {
    route_protobuf_logs();
    list.reserve(before + elements.size());
    for (std::string_view element : elements) {
      if (!list.emplace_back().ParseFromArray(element.data(), static_cast<int>(element.size()))) {
        parsed = false;
        break;
      }
    }
  }
  if (parsed) parsed = out.ParseFromArray(rest.data(), static_cast<int>(rest.size()));
  if (parsed) {
    // The element parses checked their text; the walk checks the rest as the
    // whole record's parse would have, nesting depth included.
    const auto check = check_parsed_bytes(*out.GetDescriptor(), bytes, rules);
    if (!check.error) {
      if (check.unknown_fields) {
        out.DiscardUnknownFields();
        for (std::size_t i = before; i < list.size(); ++i) list[i].DiscardUnknownFields();
      }
      return {};
    }
  }
  // Anything unusual takes the whole parse, which names the failure.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(before), list.end());
  if (auto whole = parse_record(bytes, out, rules); !whole) return whole;
  const auto* field = out.GetDescriptor()->FindFieldByNumber(list_field);
  auto* kept = out.GetReflection()->template MutableRepeatedPtrField<E>(&out, field);
  list.insert(list.end(), std::make_move_iterator(kept->begin()), std::make_move_iterator(kept->end()));
  kept->Clear();
  return {};
}

// How map fields are written: in the container's own order (fast), or with
// their keys sorted, so that the same record always gives the same bytes.
enum class MapOrder { any, sorted };

// Cannot fail for a record under 2 GiB; a larger one (which no channel or
// request carries) is logged and encodes as nothing.
std::string encode_record(const google::protobuf::Message& record, MapOrder map_order = MapOrder::any);

}  // namespace tavik::wire
