/*
 * Feeds texts through consume_pending_group_link and compares three places afterwards: the stored
 * key, PENDING_GROUP_LINK_SLUG and the incoming signal. Resetting the global signals stands for a
 * new start, after which the loader has only the store to go by.
 */
#include "src/ui/state/group_link_open/pending_group_link_slug.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/group_link_open/pending_group_link.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/signal.h"

namespace tavik::group_link_open {
namespace {

class ConsumeGroupLink : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static std::optional<std::string> stored() {
    return local_store::get_string_value(kPendingGroupLinkSlugKey);
  }

  // Declared before pending_, which is built from its reference: members are initialised in
  // declaration order.
  veltra::detail::OwnedCell<std::string> cell_{std::string()};
  veltra::Signal<std::string> pending_{cell_.ref()};
};

TEST_F(ConsumeGroupLink, EachGroupLinkFormGivesItsCodeAndAnythingElseIsDropped) {
  const std::string host = config::app_config().web_front.host;
  struct Case {
    std::string text;
    std::optional<std::string> code;
  } cases[] = {
      {"abcdefghjk", "abcdefghjk"},
      {"/g/abcdefghjk", "abcdefghjk"},
      {host + "/g/abcdefghjk", "abcdefghjk"},
      {"https://" + host + "/g/abcdefghjk", "abcdefghjk"},
      {" https://" + host + "/g/mnpqrstuvw\n", "mnpqrstuvw"},
      {"tavik://auth/callback#access_token=x", std::nullopt},
      {"https://" + host + "/g/abcdefghj1", std::nullopt},
      {"https://elsewhere.example/g/abcdefghjk", std::nullopt},
      {"https://" + host + "/g/abcdefghjk/", std::nullopt},
      {"/g/abcdefghjk?x=1", std::nullopt},
      {"ABCDEFGHJK", std::nullopt},
      {"abcdefghji", std::nullopt},
      {"abcdefghjl", std::nullopt},
      {"abcdefghjo", std::nullopt},
      {"abcdefghj0", std::nullopt},
  };
  // The refused rows pin the edges: a trailing slash, a query, a foreign host, capitals, and i, l,
  // o, 0 or 1 in a code of the right length.
  for (const Case& c : cases) {
    // A refused text leaves an earlier code in place, so without a fresh account the code of a
    // previous row would still be stored and fail the nullopt rows.
    app_client_store::testing::start_fresh_account();
    pending_.set(c.text);
    consume_pending_group_link(pending_);
    EXPECT_EQ(stored(), c.code) << c.text;
    EXPECT_EQ(PENDING_GROUP_LINK_SLUG.peek(), c.code.value_or("")) << c.text;
    EXPECT_EQ(pending_.peek(), "") << c.text;
  }
}

TEST_F(ConsumeGroupLink, AnEmptySignalOrATextWithoutCodeKeepsTheWaitingCode) {
  local_store::put_string_value(kPendingGroupLinkSlugKey, "abcdefghjk");
  // Makes the next peek run the loader again, so the code put straight into the store is picked
  // up.
  veltra::reset_all_global_signals();
  EXPECT_EQ(PENDING_GROUP_LINK_SLUG.peek(), "abcdefghjk") << "the stored code waits from the start";

  // The signal is still empty here, which covers the early return; the second call covers text
  // that yields no code.
  consume_pending_group_link(pending_);
  pending_.set("not a group link");
  consume_pending_group_link(pending_);
  EXPECT_EQ(pending_.peek(), "");
  EXPECT_EQ(stored(), "abcdefghjk");
  EXPECT_EQ(PENDING_GROUP_LINK_SLUG.peek(), "abcdefghjk");
}

TEST_F(ConsumeGroupLink, AStoredSlugThatIsNoValidCodeStartsEmpty) {
  // Nine letters, eleven letters, a digit, capitals and a leading space. Link text may have white
  // space around it, a stored code may not.
  for (const std::string bad : {"abcdefghj", "abcdefghjkm", "abcdefghj1", "ABCDEFGHJK", " abcdefghjk"}) {
    local_store::put_string_value(kPendingGroupLinkSlugKey, bad);
    veltra::reset_all_global_signals();
    EXPECT_EQ(PENDING_GROUP_LINK_SLUG.peek(), "") << bad;
  }
}

}  // namespace
}  // namespace tavik::group_link_open
