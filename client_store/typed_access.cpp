#include "client_store/typed_access.h"

#include <fmt/core.h>

#include <climits>
#include <cstdio>
#include <string>

#include "client_store/decode_failure.h"
#include "client_store/key_subscribers.h"
#include "client_store/pending_writes.h"
#include "client_store/protobuf_log.h"
#include "client_store/store_log.h"
#include "client_store/store_map.h"
#include "veltra/main_thread.h"

namespace app_client_store::detail {

namespace {

void report_decode_failure(std::string_view key, const google::protobuf::Message& type,
                           std::string_view bytes) {
  std::string reason;
  if (bytes.size() > INT_MAX) {
    reason = fmt::format("{}: {} bytes is more than a record can hold", type.GetDescriptor()->name(),
                         bytes.size());
  } else {
    reason = find_decode_failure(*type.GetDescriptor(), bytes)
                 .value_or(fmt::format("{}: the bytes are not a valid record", type.GetDescriptor()->name()));
  }
  const std::string line = fmt::format("app_client_store: decode failed for key {}: {}\n", key, reason);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

bool read_record(std::string_view key, google::protobuf::Message& out) {
  veltra::assert_main_thread("app_client_store::get_value");
  route_protobuf_logs();
  const std::string* bytes = find_bytes(key);
  if (!bytes) return false;
  // Parsing cannot reach back into the store, so the stored bytes are read in place.
  if (bytes->size() > INT_MAX || !out.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) {
    report_decode_failure(key, out, *bytes);
    return false;
  }
  // Most records carry no unknown fields; the byte scan is far cheaper than
  // the reflection walk that dropping them takes.
  if (has_unknown_fields(*out.GetDescriptor(), *bytes)) out.DiscardUnknownFields();
  return true;
}

void write_record(std::string_view key, const google::protobuf::Message& value) {
  veltra::assert_main_thread("app_client_store::set_value");
  route_protobuf_logs();
  take_utf8_complaint();
  std::string bytes;
  const bool encoded = value.SerializeToString(&bytes);  // sized once from ByteSizeLong
  if (auto complaint = take_utf8_complaint()) {
    store_log()->error("not storing key {}: {}", key, *complaint);
    return;
  }
  if (!encoded) {
    store_log()->error("not storing key {}: {} does not encode", key, value.GetDescriptor()->full_name());
    return;
  }
  put_bytes(key, std::move(bytes));
  mark_key_dirty(key, PendingOp::Put);
  notify_key_subscribers(key);
}

}  // namespace app_client_store::detail
