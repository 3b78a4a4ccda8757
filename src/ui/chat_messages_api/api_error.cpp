/*
 * Turns an HTTP status into an ApiError; only 400 keeps the body and only the default keeps the
 * number, so 503 becomes Other with status 503.
 */
#include "src/ui/chat_messages_api/api_error.h"

#include <utility>

namespace tavik::api {

ApiError api_error_for_status(std::uint16_t status, std::string body) {
  switch (status) {
    case 400:
      return ApiError::bad_request(std::move(body));
    case 401:
      return ApiError::of(ApiError::Kind::Unauthorized);
    case 403:
      return ApiError::of(ApiError::Kind::Forbidden);
    case 404:
      return ApiError::of(ApiError::Kind::NotFound);
    default:
      return ApiError::other(status);
  }
}

}  // namespace tavik::api
