/*
 * Builds a nonce from 32 independent draws of one hexadecimal digit each.
 */
#include "src/models/client_nonce.h"

#include <random>
#include <string_view>

namespace tavik::models {

std::string new_client_nonce() {
  // Each thread seeds its own engine on first use, so concurrent callers share no state.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 15);
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string nonce;
  nonce.reserve(32);
  for (int i = 0; i < 32; ++i) nonce.push_back(kDigits[static_cast<std::size_t>(digit(engine))]);
  return nonce;
}

}  // namespace tavik::models
