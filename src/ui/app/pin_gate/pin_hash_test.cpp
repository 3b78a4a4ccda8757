/*
 * Compares hash_pin with a second implementation that keeps its state in a string, and checks that
 * near-miss inputs and round counts give other hashes.
 */
#include "src/ui/app/pin_gate/pin_hash.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <string>

#include <fmt/format.h>

namespace tavik::pin_gate {
namespace {

// The same rounds written out plainly, as a check on the loop.
std::string reference(const std::string& pin, int rounds) {
  std::string bytes = "app.tabs.lck_key.v2:" + pin;
  for (int i = 0; i < rounds; ++i) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    // From here on the string holds 32 raw bytes, not text or hex, so the next round hashes just
    // those.
    bytes.assign(reinterpret_cast<const char*>(digest), sizeof digest);
  }
  std::string hex;
  for (unsigned char c : bytes) hex += fmt::format("{:02x}", c);
  return hex;
}

TEST(HashPin, HundredThousandRoundsOverTheRawDigest) {
  const std::string hash = hash_pin("123456");
  EXPECT_EQ(hash, reference("123456", 100000));
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash, hash_pin("123456"));
  EXPECT_NE(hash, hash_pin("123457"));
  EXPECT_NE(hash_pin(" 123456"), hash) << "not trimmed";
  // Catches a loop that is off by one round.
  EXPECT_NE(hash, reference("123456", 99999));
}

}  // namespace
}  // namespace tavik::pin_gate
