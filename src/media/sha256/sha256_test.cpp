/*
 * Compares the stream and the one-shot function with known SHA-256 digests. The cases vary where
 * the input is cut, since the digest must depend on the joined bytes alone; a second test covers
 * the byte count, the restart after a digest and the move of a half-fed stream.
 */
#include "src/media/sha256/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::sha256 {
namespace {

constexpr std::string_view kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// 56 bytes: with the padding byte and the 8-byte length that SHA-256 appends this makes 65, one
// more than a 64-byte block, so a second block is needed.
constexpr std::string_view kTwoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
constexpr std::string_view kTwoBlocksDigest =
    "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";

// A new stream for each call, so no state carries over between cases.
std::string fed(const std::vector<std::string_view>& pieces) {
  Sha256Stream hash;
  for (auto piece : pieces) hash.update(piece);
  return hash.finish_hex();
}

TEST(Sha256Stream, DigestOfThePiecesJoinedWhereverTheyAreCut) {
  const std::string million(1'000'000, 'a');
  std::vector<std::string_view> thousands;
  // 999 is no multiple of the 64-byte block, so the cuts drift across block borders. This gives
  // 1001 full pieces and a last one of a single byte; the views point into `million`, which must
  // outlive them.
  for (std::size_t at = 0; at < million.size(); at += 999)
    thousands.push_back(std::string_view(million).substr(at, 999));
  std::vector<std::string_view> bytes;
  for (std::size_t at = 0; at < kTwoBlocks.size(); ++at) bytes.push_back(kTwoBlocks.substr(at, 1));
  const struct {
    const char* what;
    std::vector<std::string_view> pieces;
    std::string_view digest;
  } cases[] = {
      {"nothing", {}, kEmpty},
      {"only empty pieces", {"", ""}, kEmpty},
      {"one piece", {"abc"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"one byte at a time", bytes, kTwoBlocksDigest},
      {"a million bytes in pieces across the blocks", thousands,
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fed(c.pieces), c.digest) << c.what;
    // The same bytes joined must give the same digest through the separate one-shot path.
    std::string whole;
    for (auto piece : c.pieces) whole += piece;
    EXPECT_EQ(sha256_hex(whole), c.digest) << c.what << ", in one call";
  }
  // Cut in two at every place, the second piece fed after the first.
  for (std::size_t cut = 0; cut <= kTwoBlocks.size(); ++cut)
    EXPECT_EQ(fed({kTwoBlocks.substr(0, cut), kTwoBlocks.substr(cut)}), kTwoBlocksDigest) << "cut at " << cut;
}

TEST(Sha256Stream, CountsWhatItWasFedAndStartsOverAfterItsDigest) {
  Sha256Stream hash;
  hash.update("ab");
  hash.update("c");
  // Read before finish_hex, which sets the count back to 0.
  EXPECT_EQ(hash.size(), 3u);
  EXPECT_EQ(hash.finish_hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hash.size(), 0u);
  EXPECT_EQ(hash.finish_hex(), kEmpty);
  // A moved stream goes on where it was.
  hash.update(kTwoBlocks.substr(0, 20));
  // 20 bytes do not fill a block, so the move must carry over the partly filled one as well as the
  // count.
  Sha256Stream moved(std::move(hash));
  moved.update(kTwoBlocks.substr(20));
  EXPECT_EQ(moved.size(), kTwoBlocks.size());
  EXPECT_EQ(moved.finish_hex(), kTwoBlocksDigest);
}

}  // namespace
}  // namespace tavik::sha256
