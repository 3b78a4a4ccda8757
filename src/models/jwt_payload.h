#pragma once
// The account id that an access token carries in its payload. Sessions signed
// in through a browser may store only the token, so this is how their account
// is known.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::models {

// The payload's "tavikaccountid" when it is a non-empty JSON string; none for
// a token without a second "."-separated piece, a piece that is not Base64url
// (padding is added as needed), bytes that are not a JSON object, or a claim
// of any other type. Pieces after the second are not looked at. Pure.
std::optional<std::string> parse_jwt_payload(std::string_view access_token);

}  // namespace tavik::models
