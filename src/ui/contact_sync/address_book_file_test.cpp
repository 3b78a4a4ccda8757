#include "src/ui/contact_sync/address_book_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_sync/contact_inbox.h"
#include "src/ui/contact_sync/contact_uploads.h"
#include "src/ui/contact_sync/contacts_changed_hook.h"
#include "src/ui/contact_sync/contacts_poll.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_address_book.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::contact_sync {
namespace {

using nlohmann::json;
using Pairs = std::set<std::pair<std::string, std::string>>;

constexpr const char* kFile = "/home/me/contacts.vcf";

class AddressBookFile : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    contacts_poll_wake().forget_kept();
  }
  void TearDown() override {
    contacts_poll_wake().forget_kept();
    api::StandInTest::TearDown();
  }
  static json uploads() { return stand_in().requests("chat_api", "/v1/contacts"); }
  // The request body is JSON kept as text, so it is parsed a second time. The result is a set of
  // (phone, name) pairs, which makes the order of the contacts irrelevant.
  static Pairs sent(const json& request) {
    Pairs pairs;
    for (const json& contact : json::parse(request.at("body_text").get<std::string>()).at("contacts"))
      pairs.emplace(contact.at("phone"), contact.at("name"));
    return pairs;
  }
  static bool uploaded(std::size_t count) {
    // Waits for exactly this count, so an extra upload that carries the total past it makes the
    // wait fail.
    return veltra::testing::run_until([&] { return uploads().size() == count; }, std::chrono::seconds(30));
  }

  veltra::testing::FakeDocument page_;
  // Declared after page_ because it is built from it; members are destroyed in reverse, so the
  // installation ends before the page does.
  veltra::DocumentInstallation page_installed_{page_};
  veltra::testing::FakeAddressBook book_;
};

TEST(AddressBookInboxText, IsTheArrayThePageHookWouldSend) {
  EXPECT_EQ(address_book_inbox_text({{"Ann \"A\"", "+65 9123 4567"}, {"", "1"}}),
            R"([{"name":"Ann \"A\"","phone":"+65 9123 4567"},{"name":"","phone":"1"}])");
  EXPECT_EQ(address_book_inbox_text({}), "[]");
}

// The start reads the remembered file and sends its contacts under digit
// keys; a contact added to the file goes alone, and the watch ends with the
// poll.
TEST_F(AddressBookFile, TheRememberedFileIsSentAtStartAndEachChangeSendsWhatIsNew) {
  local_store::put_string_value(kAddressBookPathKey, kFile);
  book_.files[kFile] = {{"Ann", "+65 9123-4567"}, {"Bo", "(65) 9876 5432"}, {"Cy", "6581112222"}};
  {
    veltra::TaskScope scope;
    scope.spawn(contacts_poll_task());
    ASSERT_TRUE(uploaded(1));
    // Phones are reduced to their digits: "(65) 9876 5432" loses its brackets and spaces and
    // becomes "6598765432", while "6581112222" stays as it is.
    EXPECT_EQ(sent(uploads()[0]), (Pairs{{"6591234567", "Ann"}, {"6598765432", "Bo"}, {"6581112222", "Cy"}}));
    EXPECT_EQ(book_.watched(), std::vector<std::string>{kFile});
    // The first upload must be settled before the file changes, or its contacts could still be
    // pending when the second one is put together.
    ASSERT_TRUE(veltra::testing::run_until([] { return load_contact_pending_uploads().empty(); },
                                           std::chrono::seconds(30)));

    book_.files[kFile].push_back({"Di", "+65 8000 0001"});
    // Editing the fake's file map alone tells nobody; this call fires the watch, which reads the
    // whole file again. Only Di is new among the four contacts, so only Di is sent.
    book_.change(kFile);
    ASSERT_TRUE(uploaded(2)) << "the change wakes the poll";
    EXPECT_EQ(sent(uploads()[1]), (Pairs{{"6580000001", "Di"}}));
  }
  EXPECT_TRUE(book_.watched().empty());
  // Lets any work left over run out first, so that a late third upload would show in the count
  // below.
  veltra::testing::run_until_idle();
  EXPECT_EQ(uploads().size(), 2u);
}

TEST_F(AddressBookFile, NothingIsReadWithoutAFileOrFromOneThatCannotBeRead) {
  EXPECT_FALSE(read_address_book()) << "no file remembered";
  // The remembered path is checked before the port is asked, so the fake counts no read.
  EXPECT_EQ(book_.reads, 0);
  local_store::put_string_value(kAddressBookPathKey, kFile);
  EXPECT_FALSE(read_address_book()) << "the fake has no such file";
  EXPECT_TRUE(load_contact_inbox().empty());
}

TEST_F(AddressBookFile, APickedFileIsRememberedReadAndWatchedInPlaceOfTheOldOne) {
  // The fake has no file at this path, so the poll's start uploads nothing, yet the path is still
  // watched. The single upload awaited at the end therefore comes from the picked file.
  local_store::put_string_value(kAddressBookPathKey, "/old.vcf");
  book_.files["/new.vcf"] = {{"Ann", "+65 9123 4567"}};
  veltra::TaskScope scope;
  scope.spawn(contacts_poll_task());
  veltra::testing::run_until_idle();
  EXPECT_EQ(book_.watched(), std::vector<std::string>{"/old.vcf"});

  book_.next_pick = std::nullopt;
  pick_address_book();
  EXPECT_EQ(local_store::get_string_value(kAddressBookPathKey), "/old.vcf")
      << "a closed panel changes nothing";

  book_.next_pick = "/new.vcf";
  pick_address_book();
  EXPECT_EQ(local_store::get_string_value(kAddressBookPathKey), "/new.vcf");
  EXPECT_EQ(book_.watched(), std::vector<std::string>{"/new.vcf"});
  ASSERT_TRUE(uploaded(1));
  EXPECT_EQ(sent(uploads()[0]), (Pairs{{"6591234567", "Ann"}}));
}

}  // namespace
}  // namespace tavik::contact_sync
