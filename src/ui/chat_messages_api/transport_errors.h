#pragma once
// How the HTTP client's failures read: a curl failure becomes one of the
// client's own kinds with the program's own words (its text may reach a
// toast); the library's words go to the log only.

#include <curl/curl.h>

#include <string_view>

#include "src/ui/chat_messages_api/http_exchange.h"

namespace tavik::api {

// The program's words for a failure of `kind`.
std::string_view transport_failure_text(TransportError::Kind kind);
TransportError transport_failure(TransportError::Kind kind);

// The kind of a curl failure.
TransportError::Kind transport_kind_of(CURLcode code);
// The error of a curl failure, its `detail` (curl's error buffer) logged.
TransportError transport_error(CURLcode code, const char* detail);

// Failures that a pooled connection which died while it sat idle gives
// when a request is sent on it.
bool lost_connection(CURLcode code);

}  // namespace tavik::api
