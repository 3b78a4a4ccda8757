/*
 * Checks account id texts and the direct-message chat ids built from two of them. Each account
 * text goes through both the lenient reader, which gives a number, and the strict test, which
 * accepts one spelling per number. The chat id tests rest on that strict form: an id counts only
 * if both accounts are canonical and stand in byte order.
 */
#include "src/models/account_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/models/chat_ids.h"

namespace tavik::models {
namespace {

TEST(AccountNumber, FromKey) {
  // Blanks around the text, a plus sign and leading zeros still give a number but are not
  // canonical. The long cases surround the 64-bit limit: 9223372036854775807 passes, and the same
  // length ending in 8 is refused by comparing digits. Twenty digits are refused by length, while
  // 1000000000000000000, also 19 digits, passes.
  struct Case {
    std::string text;
    std::optional<std::int64_t> number;
    bool canonical;
  } cases[] = {
      {"tavikaccountid42", 42, true},
      {" tavikaccountid42 ", 42, false},
      {"tavikaccountid+7", 7, false},
      {"tavikaccountid007", 7, false},
      {"tavikaccountid0", std::nullopt, false},
      {"tavikaccountid-5", std::nullopt, false},
      {"tavikaccountid", std::nullopt, false},
      {"tavikaccountid 7", std::nullopt, false},
      {"tavikaccountid7x", std::nullopt, false},
      {"account42", std::nullopt, false},
      {"tavikaccountid9223372036854775807", 9223372036854775807, true},
      {"tavikaccountid10000000000000000000", std::nullopt, false},
      {"tavikaccountid1000000000000000000", 1000000000000000000, true},
      {"tavikaccountid9223372036854775808", std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(account_number_from_key(c.text), c.number) << c.text;
    EXPECT_EQ(is_canonical_account_id(c.text), c.canonical) << c.text;
  }
}

TEST(ChatIds, DirectMessageIdNamesTwoCanonicalAccountsInByteOrder) {
  // The order is strict, so two equal accounts are refused. A trailing "-" fails as well, since
  // what follows the first account is then no canonical id.
  struct Case {
    std::string id;
    bool dm;
  } cases[] = {
      {"app-dm:tavikaccountid1-tavikaccountid2", true},
      // Byte order, not numeric order: "100" sorts before "20".
      {"app-dm:tavikaccountid100-tavikaccountid20", true},
      {"app-dm:tavikaccountid20-tavikaccountid100", false},
      {"app-dm:tavikaccountid5-tavikaccountid5", false},  // the own notes chat
      {"app-dm:tavikaccountid01-tavikaccountid2", false},
      {"app-dm:tavikaccountid1-tavikaccountid2-", false},
      {"app-dm:tavikaccountid1", false},
      {"app-id-dm:tavikaccountid1-tavikaccountid2", false},
      {"app-dm:", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_dm_chat_id(c.id), c.dm) << c.id;
}

TEST(ChatIds, ADirectMessageIdNamesItsTwoAccountsOnly) {
  // Accounts are compared whole: the bare prefix and the empty text occur inside the id but name
  // nobody. An id whose accounts stand in the wrong order names neither of them, even though the
  // text contains both.
  struct Case {
    std::string id;
    std::string account;
    bool names;
  } cases[] = {
      {"app-dm:tavikaccountid1-tavikaccountid2", "tavikaccountid1", true},
      {"app-dm:tavikaccountid1-tavikaccountid2", "tavikaccountid2", true},
      {"app-dm:tavikaccountid1-tavikaccountid2", "tavikaccountid3", false},
      {"app-dm:tavikaccountid1-tavikaccountid2", "tavikaccountid", false},
      {"app-dm:tavikaccountid1-tavikaccountid2", "", false},
      {"app-dm:tavikaccountid20-tavikaccountid100", "tavikaccountid20", false},  // not a DM id
      {"dm-f3a0c411", "tavikaccountid1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dm_chat_id_names(c.id, c.account), c.names) << c.id << " " << c.account;
}

}  // namespace
}  // namespace tavik::models
