#include "src/ui/contact_sync/contact_uploads.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/spawn.h"

namespace tavik::contact_sync {
namespace {

using nlohmann::json;

const PendingUploads kThree = {{"6591234567", "Ann"}, {"6598765432", "Bo"}, {"6581112222", "Cy"}};

class ContactUploadDrain : public api::StandInTest {
 protected:
  static json requests() { return stand_in().requests("chat_api", "/v1/contacts"); }
  // The sent contacts as (phone, name) pairs.
  static std::set<std::pair<std::string, std::string>> sent_pairs(const json& request) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (const json& contact : json::parse(request.at("body_text").get<std::string>()).at("contacts"))
      pairs.emplace(contact.at("phone"), contact.at("name"));
    return pairs;
  }
  static bool queue_key_stored() { return app_client_store::detail::find_bytes(kContactPendingUploadsKey); }
  static void fail_uploads(int status) {
    stand_in().add_fault({{"path", "/v1/contacts"}, {"method", "POST"}, {"status", status}});
  }
};

TEST_F(ContactUploadDrain, TheQueueGoesInOneRequestAndLeavesTheStoreWhenAccepted) {
  save_contact_pending_uploads(kThree);
  const auto generation = api::PROFILE_CACHE_VERSION.peek();
  run(drain_contact_pending_uploads(load_contact_pending_uploads()));

  const json sent = requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("method"), "POST");
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "content-type"), "application/json");
  const json body = json::parse(sent[0].at("body_text").get<std::string>());
  ASSERT_EQ(body.size(), 1u);
  for (const json& contact : body.at("contacts")) EXPECT_EQ(contact.size(), 2u) << contact;
  EXPECT_EQ(sent_pairs(sent[0]),
            (std::set<std::pair<std::string, std::string>>(kThree.begin(), kThree.end())));
  EXPECT_TRUE(load_contact_pending_uploads().empty());
  EXPECT_FALSE(queue_key_stored()) << "an empty queue removes its key";
  EXPECT_EQ(api::PROFILE_CACHE_VERSION.peek(), generation + 1);
}

TEST_F(ContactUploadDrain, ARefusalOrNoSessionKeepsTheWholeQueue) {
  save_contact_pending_uploads(kThree);
  const auto generation = api::PROFILE_CACHE_VERSION.peek();
  for (int status : {500, 401, 403}) {
    SCOPED_TRACE(status);
    stand_in().reset();
    fail_uploads(status);
    run(drain_contact_pending_uploads(kThree));
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(load_contact_pending_uploads(), kThree);
  }
  stand_in().reset();
  local_store::testing::sign_in_as("tavikaccountid7", "");  // signed out
  run(drain_contact_pending_uploads(kThree));
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(load_contact_pending_uploads(), kThree);
  EXPECT_EQ(api::PROFILE_CACHE_VERSION.peek(), generation);
}

// While the request is under way the sync queues a fourth contact and the
// first phone again under a new name: both wait for the next drain.
TEST_F(ContactUploadDrain, ContactsQueuedDuringTheRequestStayWithTheirNewNames) {
  save_contact_pending_uploads(kThree);
  stand_in().add_fault(
      {{"path", "/v1/contacts"}, {"method", "POST"}, {"action", "delay"}, {"delay_ms", 300}});
  {
    veltra::TaskScope scope;
    bool done = false;
    scope.spawn([&done]() -> veltra::Task<void> {
      co_await drain_contact_pending_uploads(load_contact_pending_uploads());
      done = true;
    });
    ASSERT_TRUE(veltra::testing::run_until([] { return requests().size() == 1; }, std::chrono::seconds(30)));
    PendingUploads queued = load_contact_pending_uploads();
    queued["6570000004"] = "Dee";
    queued["6591234567"] = "Ann Lee";
    save_contact_pending_uploads(queued);
    ASSERT_TRUE(veltra::testing::run_until([&done] { return done; }, std::chrono::seconds(30)));
  }
  EXPECT_EQ(load_contact_pending_uploads(),
            (PendingUploads{{"6570000004", "Dee"}, {"6591234567", "Ann Lee"}}));
  EXPECT_EQ(sent_pairs(requests()[0]).count({"6591234567", "Ann"}), 1u);
}

TEST_F(ContactUploadDrain, AnEmptyBatchIsAcceptedWithoutARequest) {
  EXPECT_TRUE(run(upload_contacts({})));
  local_store::testing::sign_in_as("tavikaccountid7", "");
  EXPECT_FALSE(run(upload_contacts({{"Ann", "6591234567"}})));
  EXPECT_TRUE(requests().empty());
}

TEST_F(ContactUploadDrain, TheQueueReadsEmptyWhenAbsentOrUndecodable) {
  EXPECT_TRUE(load_contact_pending_uploads().empty());
  app_client_store::detail::put_bytes(kContactPendingUploadsKey, "\xff\xff\xff");
  EXPECT_TRUE(load_contact_pending_uploads().empty());
  save_contact_pending_uploads({{"1", "A"}});
  EXPECT_EQ(load_contact_pending_uploads(), (PendingUploads{{"1", "A"}}));
  save_contact_pending_uploads({});
  EXPECT_FALSE(queue_key_stored());
}

}  // namespace
}  // namespace tavik::contact_sync
