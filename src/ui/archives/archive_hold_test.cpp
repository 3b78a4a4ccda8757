#include "src/ui/archives/archive_hold.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/testing/body_folder.h"

namespace tavik::archives {
namespace {

constexpr std::string_view kAccount = "tavikaccountid7";

class ArchiveHold : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  // Two device-only chats set aside by a sign-out, whose wipe then emptied
  // the list; the names of their body files.
  std::vector<std::string> hold_two() {
    std::vector<ArchiveChat> chats;
    for (const char* id : {"first", "second"}) {
      ArchiveChat chat;
      chat.id = id;
      chat.title = id;
      ArchiveMessage message;
      message.id = 1;
      message.body = std::string("body of ") + id;
      chat.messages.push_back(message);
      chats.push_back(chat);
    }
    save_archive_chats(ArchiveSource::WhatsApp, chats);
    std::vector<std::string> names;
    for (const auto& entry : load_archive_entries(ArchiveSource::WhatsApp)) names.push_back(entry.body_file);
    EXPECT_EQ(hold_device_only_archives(kAccount), 2u);
    save_archive_entries(ArchiveSource::WhatsApp, {});
    return names;
  }

  // "id: first message's body" of each listed chat.
  static std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const auto& chat : load_archive_chats(ArchiveSource::WhatsApp))
      out.push_back(chat.id + ": " + (chat.messages.empty() ? "" : chat.messages[0].body));
    return out;
  }

  testing::TemporaryBodyFolder bodies_;
};

TEST_F(ArchiveHold, BodyThatCannotMoveBackStaysHeldUntilItCan) {
  const std::vector<std::string> names = hold_two();
  const std::filesystem::path held = held_body_folder(kAccount);
  // A folder where the second body would go makes its move fail.
  const std::filesystem::path blocker = bodies_.path() / names[1];
  std::filesystem::create_directories(blocker / "in-the-way");

  const HeldRestore first = restore_held_archives(kAccount);
  EXPECT_EQ(first.restored, 1u);
  EXPECT_EQ(first.still_held, 1u);
  EXPECT_EQ(listed(), std::vector<std::string>{"first: body of first"});
  EXPECT_TRUE(std::filesystem::is_regular_file(held / names[1])) << "the body stays where it was held";
  EXPECT_TRUE(tell_of_held_archives_once(kAccount));
  EXPECT_FALSE(tell_of_held_archives_once(kAccount)) << "told once";

  // A second try while it still cannot move changes nothing and says nothing.
  EXPECT_EQ(restore_held_archives(kAccount).still_held, 1u);
  EXPECT_EQ(listed().size(), 1u);
  EXPECT_FALSE(tell_of_held_archives_once(kAccount));

  std::filesystem::remove_all(blocker);
  const HeldRestore second = restore_held_archives(kAccount);
  EXPECT_EQ(second.restored, 1u);
  EXPECT_EQ(second.still_held, 0u);
  EXPECT_EQ(listed(), (std::vector<std::string>{"first: body of first", "second: body of second"}));
  EXPECT_TRUE(app_client_store::keys_with_prefix("archives_held.").empty());
  EXPECT_FALSE(std::filesystem::exists(held));
}

TEST_F(ArchiveHold, BodyMovedBackBeforeTheKeyWasWrittenIsListed) {
  // A run that ended after moving a body back, before it wrote the held key.
  const std::vector<std::string> names = hold_two();
  std::filesystem::rename(held_body_folder(kAccount) / names[0], bodies_.path() / names[0]);

  const HeldRestore restored = restore_held_archives(kAccount);
  EXPECT_EQ(restored.restored, 2u);
  EXPECT_EQ(restored.still_held, 0u);
  EXPECT_EQ(listed(), (std::vector<std::string>{"first: body of first", "second: body of second"}));
}

}  // namespace
}  // namespace tavik::archives
