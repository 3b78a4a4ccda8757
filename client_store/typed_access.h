#pragma once
// Typed reads and writes of the client store. Each value is the protobuf
// encoding of one whole record. An absent key reads as none; bytes that do not
// decode read as none too, with one line on standard error naming the key,
// the message and the field; a known field with another wire type is such a
// failure, as on the wire. Unknown fields are dropped on read, so the next
// write of the record leaves them out. Main thread only.

#include <google/protobuf/message.h>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wire/record_codec.h"

namespace app_client_store {

template <typename T>
concept Record = std::derived_from<T, google::protobuf::Message>;

namespace detail {
// False when the key is absent or its bytes do not decode (reported).
bool read_record(std::string_view key, google::protobuf::Message& out);
void write_record(std::string_view key, const google::protobuf::Message& value);
void write_encoded(std::string_view key, std::string bytes);
void append_record(std::string_view key, const google::protobuf::Message& tail);
// The stored bytes, or null when the key is absent; asserts the main thread.
const std::string* stored_bytes(std::string_view key);
void report_decode_failure(std::string_view key, const tavik::wire::DecodeError& error);
}  // namespace detail

// The bytes stored under the key, or null when it is absent; valid until the
// next write of the store. For a reader that keeps what it decoded from them
// and decodes again only when they changed.
inline const std::string* stored_bytes(std::string_view key) { return detail::stored_bytes(key); }

template <Record T>
std::optional<T> get_value(std::string_view key) {
  std::optional<T> value(std::in_place);
  if (!detail::read_record(key, *value)) return std::nullopt;
  return value;
}

// get_value into a record the caller keeps: a scan over many keys reuses the
// record's memory instead of building one per key. False (and `out` empty)
// when absent or undecodable, reported as get_value does.
template <Record T>
bool read_value_into(std::string_view key, T& out) {
  return detail::read_record(key, out);
}

// get_value for a record that holds a long list: the elements of its repeated
// record field `list_field` are appended to `list` rather than kept in the
// record. Reads, refuses and reports as get_value does; on a refusal `list`
// is as it was.
template <Record T, Record E>
std::optional<T> get_value_with_list(std::string_view key, int list_field, std::vector<E>& list) {
  const std::string* bytes = detail::stored_bytes(key);
  if (!bytes) return std::nullopt;
  std::optional<T> value(std::in_place);
  auto parsed =
      tavik::wire::parse_record_with_list(*bytes, *value, list_field, list, tavik::wire::FieldRules::strict);
  if (!parsed) {
    detail::report_decode_failure(key, parsed.error());
    return std::nullopt;
  }
  return value;
}

// Stores the record under the key, replacing any earlier value, records the
// write for the next flush and wakes the key's subscribers. A record whose
// fields all hold their defaults is stored as zero bytes: present, not absent.
// A record holding text that is not UTF-8 could never be read back, so it is
// refused with an error log and the earlier value stays.
template <Record T>
void set_value(std::string_view key, const T& value) {
  detail::write_record(key, value);
}

// Appends the encoding of `tail` to the bytes stored under the key, as one
// write (an absent key starts empty). Decoding concatenated encodings merges
// them, so the entries of `tail`'s lists follow the stored ones: a list that
// grows a page at a time is stored without encoding it whole again. Only for
// a record whose fields are all lists, and only onto bytes that decode; a
// tail that set_value would refuse is refused the same way.
template <Record T>
void append_value(std::string_view key, const T& tail) {
  detail::append_record(key, tail);
}

// Stores bytes that already encode a record, as set_value stores that
// record, without decoding or encoding it: for a writer that renews one field
// of bytes it read from the store. The bytes are not checked, so they must
// come from a record that set_value would store.
inline void set_encoded_value(std::string_view key, std::string bytes) {
  detail::write_encoded(key, std::move(bytes));
}

// Records kept under one fixed key specialise this with
// `static constexpr std::string_view key = "...";` and are then read and
// written without a key argument.
template <typename T>
struct FixedKey;

template <typename T>
concept FixedKeyRecord = Record<T> && requires {
  { FixedKey<T>::key } -> std::convertible_to<std::string_view>;
};

template <FixedKeyRecord T>
std::optional<T> get_value() {
  return get_value<T>(FixedKey<T>::key);
}

template <FixedKeyRecord T>
void set_value(const T& value) {
  set_value(FixedKey<T>::key, value);
}

}  // namespace app_client_store
