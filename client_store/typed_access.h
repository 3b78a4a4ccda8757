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
#include <string_view>

namespace app_client_store {

template <typename T>
concept Record = std::derived_from<T, google::protobuf::Message>;

namespace detail {
// False when the key is absent or its bytes do not decode (reported).
bool read_record(std::string_view key, google::protobuf::Message& out);
void write_record(std::string_view key, const google::protobuf::Message& value);
}  // namespace detail

template <Record T>
std::optional<T> get_value(std::string_view key) {
  std::optional<T> value(std::in_place);
  if (!detail::read_record(key, *value)) return std::nullopt;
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
