#include "src/models/jwt_payload.h"

#include <gtest/gtest.h>

namespace tavik::models {
namespace {

TEST(ParseJwtPayload, ReadsOnlyAStringClaimFromTheSecondPiece) {
  struct Case {
    const char* token;
    std::optional<std::string> id;
  } cases[] = {
      {"h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0.s", "42"},
      {"h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0", "42"},  // no signature piece
      {"h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0.s.extra.pieces", "42"},
      // Base64url with "_" and without padding.
      {"h.eyJzdWIiOiJ4IiwidGF2aWthY2NvdW50aWQiOiJ0YXZpa2FjY291bnRpZDkiLCJuIjoiPz4_In0.s", "tavikaccountid9"},
      {"eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0", std::nullopt},  // one piece only
      {"", std::nullopt},
      {"h..s", std::nullopt},                                  // an empty payload is no JSON
      {"h.bm90IGpzb24.s", std::nullopt},                       // "not json"
      {"h.eyJ0YXZpa2FjY291bnRpZCI6NDJ9.s", std::nullopt},      // a numeric claim
      {"h.eyJ0YXZpa2FjY291bnRpZCI6IiJ9.s", std::nullopt},      // an empty claim
      {"h.WzFd.s", std::nullopt},                              // [1]
      {"h.e!J0.s", std::nullopt},                              // not Base64 at all
      {"h.eyJ0YXZpa2FjY291bnRpZCI6IjQyIn0x.s", std::nullopt},  // one stray character
  };
  for (const Case& c : cases) EXPECT_EQ(parse_jwt_payload(c.token), c.id) << c.token;
}

}  // namespace
}  // namespace tavik::models
