#include "client_store/typed_access.h"

#include <fmt/core.h>

#include <cstdio>
#include <optional>
#include <string>

#include "client_store/deferred_writes.h"
#include "client_store/key_subscribers.h"
#include "client_store/pending_writes.h"
#include "client_store/store_log.h"
#include "client_store/store_map.h"
#include "veltra/main_thread.h"
#include "wire/protobuf_log.h"
#include "wire/record_codec.h"

namespace app_client_store::detail {

namespace {

// The failing path outermost first: "CachedChatMessages.messages: ChatMessage.text: text is not valid UTF-8".
std::string failure_text(const tavik::wire::DecodeError& error) {
  std::string out;
  for (auto step = error.path.rbegin(); step != error.path.rend(); ++step) {
    out += step->record;
    if (!step->field.empty()) out += "." + step->field;
    out += ": ";
  }
  return out + error.reason;
}

}  // namespace

void report_decode_failure(std::string_view key, const tavik::wire::DecodeError& error) {
  const std::string line =
      fmt::format("app_client_store: decode failed for key {}: {}\n", key, failure_text(error));
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

const std::string* stored_bytes(std::string_view key) {
  veltra::assert_main_thread("app_client_store::get_value");
  return find_bytes(key);
}

bool read_record(std::string_view key, google::protobuf::Message& out) {
  const std::string* bytes = stored_bytes(key);
  if (!bytes) return false;
  // Parsing cannot reach back into the store, so the stored bytes are read in
  // place. Decoded as strictly as the wire: a field with another wire type
  // fails the read rather than coming back blank.
  auto parsed = tavik::wire::parse_record(*bytes, out, tavik::wire::FieldRules::strict);
  if (!parsed) {
    report_decode_failure(key, parsed.error());
    return false;
  }
  return true;
}

namespace {

// The record's encoding, or none (logged) when it holds text that is not
// UTF-8 or does not encode.
std::optional<std::string> encode_for_store(std::string_view key, const google::protobuf::Message& value) {
  tavik::wire::route_protobuf_logs();
  tavik::wire::take_utf8_complaint();
  std::string bytes;
  const bool encoded = value.SerializeToString(&bytes);  // sized once from ByteSizeLong
  if (auto complaint = tavik::wire::take_utf8_complaint()) {
    store_log()->error("not storing key {}: {}", key, *complaint);
    return std::nullopt;
  }
  if (!encoded) {
    store_log()->error("not storing key {}: {} does not encode", key, value.GetDescriptor()->full_name());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

void write_record(std::string_view key, const google::protobuf::Message& value) {
  veltra::assert_main_thread("app_client_store::set_value");
  if (auto bytes = encode_for_store(key, value)) write_encoded(key, std::move(*bytes));
}

void append_record(std::string_view key, const google::protobuf::Message& tail) {
  veltra::assert_main_thread("app_client_store::append_value");
  auto bytes = encode_for_store(key, tail);
  if (!bytes) return;
  append_bytes(key, *bytes);  // after the key's pending deferred write, which it runs
  const bool deferred = settle_deferral_for_write(key);
  mark_key_dirty(key, PendingOp::Put);
  if (!deferred) notify_key_subscribers(key);
}

void write_encoded(std::string_view key, std::string bytes) {
  veltra::assert_main_thread("app_client_store::set_value");
  // A deferred write's subscribers were woken when it was recorded.
  const bool deferred = settle_deferral_for_write(key);
  put_bytes(key, std::move(bytes));
  mark_key_dirty(key, PendingOp::Put);
  if (!deferred) notify_key_subscribers(key);
}

}  // namespace app_client_store::detail
