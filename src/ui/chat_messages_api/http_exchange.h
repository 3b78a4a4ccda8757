#pragma once
// One HTTP exchange as the shared client sees it: the request, the answer
// (read whole), and why an exchange failed in transport.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik::api {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

std::string_view method_name(HttpMethod method);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HeaderList headers;
  std::optional<std::string> body;
  // A PEM file of extra trusted roots (the stand-in's test CA).
  std::optional<std::string> ca_file;
};

struct HttpResponse {
  std::uint16_t status = 0;
  HeaderList headers;  // of the final answer; names lower-cased
  std::string body;

  bool is_success() const { return status >= 200 && status <= 299; }
  // The first header of that (lower-case) name, or none.
  std::optional<std::string_view> header(std::string_view name) const;
};

struct TransportError {
  enum class Kind {
    ConnectTimeout,  // no connection (TLS included) within the connect time-out
    Timeout,         // the exchange outran the total time-out
    Connect,         // refused, unreachable or not resolvable
    Tls,             // handshake or certificate failure
    BodyTooLarge,    // the answer outgrew the client's cap
    Refused,         // not sent: not an https URL the client may fetch
    Other,           // connection lost and the rest
  };
  Kind kind = Kind::Other;
  std::string message;
};

using HttpOutcome = std::expected<HttpResponse, TransportError>;

}  // namespace tavik::api
