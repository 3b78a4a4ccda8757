// Page reloads are told to their listeners; the first page is no reload.

#include "veltra/page_life.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

TEST(PageLife, ListenersHearEveryPageAfterTheFirstUntilForgotten) {
  testing::reset_page_life();
  int heard = 0;
  std::uint64_t second = 0;
  const std::uint64_t id = listen_for_page_reloads([&] {
    ++heard;
    forget_page_reload_listener(second);  // a listener may forget another while told
  });
  int second_heard = 0;
  second = listen_for_page_reloads([&] { ++second_heard; });
  note_page_started();
  EXPECT_EQ(heard, 0) << "the first page is no reload";
  note_page_started();
  note_page_started();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(second_heard, 0);
  EXPECT_EQ(page_starts(), 3u);
  forget_page_reload_listener(id);
  note_page_started();
  EXPECT_EQ(heard, 2);
  testing::reset_page_life();
}

}  // namespace
}  // namespace veltra
