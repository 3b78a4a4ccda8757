#pragma once
// ApiError: how a request of the service API client failed, for the request
// functions that report failures in detail.

#include <cstdint>
#include <string>

namespace tavik::api {

struct ApiError {
  enum class Kind {
    SignedOut,          // no access token: nothing was sent
    Network,            // not completed in transport (connect, time-outs, TLS, lost connection)
    NotFound,           // 404
    BadRequest,         // 400 (text: the answer's body); also a request refused before sending
    Unauthorized,       // 401; reported only, the session is left alone
    Blocked,            // 403 with "error": "blocked" (the friend request)
    Forbidden,          // any other 403, after the response gate; a write refused while inspecting
    Other,              // any other status outside 200 to 299
    MalformedResponse,  // a 2xx answer that does not decode
  };
  Kind kind = Kind::Other;
  std::string text;          // BadRequest only
  std::uint16_t status = 0;  // Other only

  static ApiError of(Kind kind) { return ApiError{kind, {}, 0}; }
  static ApiError bad_request(std::string body) { return ApiError{Kind::BadRequest, std::move(body), 0}; }
  static ApiError other(std::uint16_t status) { return ApiError{Kind::Other, {}, status}; }

  bool operator==(const ApiError&) const = default;
};

// The error of a status outside 200 to 299 without the response gate:
// 400 BadRequest(body), 401 Unauthorized, 403 Forbidden, 404 NotFound,
// anything else Other(status).
ApiError api_error_for_status(std::uint16_t status, std::string body);

}  // namespace tavik::api
