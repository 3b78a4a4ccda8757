#pragma once
// Fresh random names: the client nonce of a sent message, the name of a
// media blob. Any thread.

#include <string>

namespace tavik::models {

// 32 lower-case hexadecimal digits from a random source; never fails.
std::string new_client_nonce();

}  // namespace tavik::models
