/*
 * Pins the numbering of screen kinds, the depth of a clone and the way contacts compare. The clone
 * test needs both value and address checks, because contacts holding the same pointer also compare
 * equal.
 */
#include "src/ui/state/app_screen/app_screen.h"

#include <gtest/gtest.h>

namespace tavik::app {
namespace {

// The index is the position in the variant, so inserting a kind before Contact would move it from
// 4 to 5 and fail here.
TEST(AppScreenTest, KindsAreNumberedInTableOrder) {
  EXPECT_EQ(AppScreen{screens::Home{}}.kind_index(), 0u);
  EXPECT_EQ(AppScreen{screens::Contact{}}.kind_index(), 4u);
  EXPECT_EQ(AppScreen{screens::SignIn{}}.kind_index(), 6u);
  EXPECT_EQ(AppScreen{screens::LeArchiveConversation{}}.kind_index(), 15u);
}

// Builds three levels, a Contact returning to a Contact returning to a Chat, so that cloning only
// the first level would be caught.
TEST(AppScreenTest, CloneCopiesNestedReturnScreensDeeply) {
  screens::Chat chat;
  chat.chat_id = "app-dm:tavikaccountid1-tavikaccountid2";
  chat.return_tab = static_cast<std::uint8_t>(HomeTab::Chats);
  screens::Contact inner;
  inner.account_id = "tavikaccountid2";
  inner.return_screen = std::make_shared<const AppScreen>(AppScreen{chat});
  screens::Contact outer;
  outer.account_id = "tavikaccountid3";
  outer.return_screen = std::make_shared<const AppScreen>(AppScreen{inner});
  const AppScreen original{outer};

  const AppScreen copy = clone_screen_state(original);

  EXPECT_EQ(copy, original);
  const auto& copy_outer = std::get<screens::Contact>(copy.kind);
  const auto& copy_inner = std::get<screens::Contact>(copy_outer.return_screen->kind);
  // Different addresses at both levels show that new screens were allocated; a plain copy would
  // pass the equality check above but fail here.
  EXPECT_NE(copy_outer.return_screen.get(), outer.return_screen.get());
  EXPECT_NE(copy_inner.return_screen.get(), inner.return_screen.get());
  EXPECT_EQ(std::get<screens::Chat>(copy_inner.return_screen->kind), chat);
}

TEST(AppScreenTest, ContactsCompareByTheirReturnScreensValue) {
  screens::Contact a;
  a.return_screen = std::make_shared<const AppScreen>(AppScreen{screens::Home{HomeTab::Settings}});
  screens::Contact b = a;
  // The assignment above shared the pointer, so a second allocation is needed to make the
  // comparison look at the screens' values.
  b.return_screen = std::make_shared<const AppScreen>(AppScreen{screens::Home{HomeTab::Settings}});
  EXPECT_EQ(a, b);
  b.return_screen = std::make_shared<const AppScreen>(AppScreen{screens::Home{HomeTab::Chats}});
  EXPECT_NE(a, b);
  b.return_screen = nullptr;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tavik::app
