#pragma once
// One HTTP exchange as the shared client sees it: the request, the answer
// (read whole), and why an exchange failed in transport.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik::api {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

std::string_view method_name(HttpMethod method);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The header of a key the service de-duplicates a write on: a request that
// comes again with the same key gets the first one's answer and carries
// nothing out twice.
inline constexpr std::string_view kIdempotencyKeyHeader = "idempotency-key";

// A request body made as it is sent, for one too large to hold whole: the
// client asks it for the next piece on its worker thread, one piece at a
// time, and sends its exact size first (with "Expect: 100-continue", so a
// service that refuses the size says so before any piece is made). Its
// exchange is bounded by its pace, not its length: the total time-out runs
// from the last piece taken.
class BodySource {
 public:
  virtual ~BodySource() = default;
  // The body's length in bytes, known before the first piece.
  virtual std::uint64_t size() const = 0;
  // Fills up to `room` bytes of `into`; 0 only once the body has ended.
  // Text: the body cannot be made, and the exchange stops with it.
  virtual std::expected<std::size_t, std::string> read(char* into, std::size_t room) = 0;
  // Starts again from the first byte (a re-send); false when it cannot.
  virtual bool rewind() = 0;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HeaderList headers;
  std::optional<std::string> body;
  // A PEM file of extra trusted roots (the stand-in's test CA).
  std::optional<std::string> ca_file;
  // The service de-duplicates this write on a key in its body (a message's
  // client nonce), so it carries it out once however often it arrives.
  bool keyed_in_body = false;
  // The body made piece by piece instead of `body` (which is then unset).
  std::shared_ptr<BodySource> body_source = nullptr;
  // Bounded by its pace, not its length, as a body made as it is sent always
  // is: the total time-out runs from the last piece sent or received, so a
  // large answer on a slow link is not cut while it still arrives.
  bool paced = false;
};

// How far an exchange had come when its connection dropped.
enum class DroppedAt { BeforeAnswer, MidAnswer };

// Whether the client may send `request` again by itself after its
// connection dropped: never once the answer had begun (the service may have
// acted), and before it only when a second arrival cannot double an action:
// GET, PUT and DELETE, and a POST or PATCH that carries an idempotency key
// or a key in its body. Anything else fails to its caller, which asks the
// service what happened before it acts again.
bool may_resend(const HttpRequest& request, DroppedAt where);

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
