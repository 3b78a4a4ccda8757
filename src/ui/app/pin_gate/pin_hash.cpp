/*
 * Turns a PIN into a hex string by hashing its prefixed text and then rehashing the raw digest.
 */
#include "src/ui/app/pin_gate/pin_hash.h"

#include <openssl/sha.h>

#include <array>

#include <fmt/format.h>

namespace tavik::pin_gate {
namespace {

// Changing the prefix or the round count changes the result, so hashes stored earlier would stop
// matching.
constexpr std::string_view kKeyPrefix = "app.tabs.lck_key.v2";
constexpr int kRounds = 100000;

}  // namespace

std::string hash_pin(std::string_view pin) {
  const std::string first = std::string(kKeyPrefix) + ":" + std::string(pin);
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(first.data()), first.size(), digest.data());
  // Starts at 1 because the hash above was the first round.
  for (int round = 1; round < kRounds; ++round) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> next{};
    SHA256(digest.data(), digest.size(), next.data());
    digest = next;
  }
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (unsigned char byte : digest) hex += fmt::format("{:02x}", byte);
  return hex;
}

}  // namespace tavik::pin_gate
