#pragma once
// The banned-account notice's text when the service gives none.

#include <string>

namespace tavik::api {

// Names the cached account id (twice) and the support address; without a
// cached record it asks the user to sign out and back in to see the id.
std::string banned_account_message();

}  // namespace tavik::api
