/*
 * Answers questions about an exchange's plain data without I/O or shared state; the resend rule
 * weighs method, drop point and keys together.
 */
#include "src/ui/chat_messages_api/http_exchange.h"

namespace tavik::api {

std::string_view method_name(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Delete:
      return "DELETE";
  }
  return "GET";
}

bool may_resend(const HttpRequest& request, DroppedAt where) {
  if (where != DroppedAt::BeforeAnswer) return false;
  switch (request.method) {
    case HttpMethod::Get:
    case HttpMethod::Put:
    case HttpMethod::Delete:
      return true;
    case HttpMethod::Post:
    case HttpMethod::Patch:
      break;
  }
  if (request.keyed_in_body) return true;
  for (const auto& [name, value] : request.headers) {
    // Names compare byte for byte, so "Idempotency-Key" would not count, nor does an empty value.
    if (name == kIdempotencyKeyHeader && !value.empty()) return true;
  }
  return false;
}

// The view points into `headers`, so it must not outlive the response or a change to that list.
std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

}  // namespace tavik::api
