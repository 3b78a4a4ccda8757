#include "src/ui/chat_messages_api/transport_errors.h"

#include <string>
#include <string_view>

#include "veltra/logging.h"

namespace tavik::api {

// A failure's words are the program's own: its text may reach a toast.
std::string_view transport_failure_text(TransportError::Kind kind) {
  using Kind = TransportError::Kind;
  switch (kind) {
    case Kind::ConnectTimeout:
      return "the server could not be reached in time";
    case Kind::Timeout:
      return "the server took too long to answer";
    case Kind::Connect:
      return "the server could not be reached";
    case Kind::Tls:
      return "a secure connection to the server could not be made";
    case Kind::BodyTooLarge:
      return "the answer is larger than the client accepts";
    case Kind::Refused:
      return "this address can't be opened";
    case Kind::Other:
      break;
  }
  return "the connection to the server was lost";
}

TransportError transport_failure(TransportError::Kind kind) {
  return TransportError{kind, std::string(transport_failure_text(kind))};
}

TransportError::Kind transport_kind_of(CURLcode code) {
  using Kind = TransportError::Kind;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return Kind::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Kind::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return Kind::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return Kind::Refused;
    default:
      return Kind::Other;
  }
}

// The library's own words go to the log; the error carries ours.
TransportError transport_error(CURLcode code, const char* detail) {
  const TransportError::Kind kind = transport_kind_of(code);
  veltra::log::logger(veltra::log::kHttpPoolTarget)
      ->info("exchange failed: {}{}{}", curl_easy_strerror(code), detail && *detail ? ": " : "",
             detail ? detail : "");
  return transport_failure(kind);
}

// Failures that a pooled connection which died while it sat idle gives
// when a request is sent on it.
bool lost_connection(CURLcode code) {
  return code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING;
}

}  // namespace tavik::api
