#pragma once
// The TLS sessions every HTTP client of the process keeps for the hosts it
// has spoken to: a new connection to a host resumes the session of an
// earlier one (a short handshake, without the certificate chain), whichever
// client opened it. Connections themselves are pooled per client.

#include <curl/curl.h>

namespace tavik::api {

// The process's share of TLS sessions (built on the first call, from any
// thread; locked, so that the workers of several clients may use it at
// once). Null when curl cannot make one: connections then make full
// handshakes. Set on an easy handle as CURLOPT_SHARE.
CURLSH* tls_session_share();

}  // namespace tavik::api
