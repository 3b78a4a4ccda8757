#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"

#include <gtest/gtest.h>

#include "veltra/testing/test_dom.h"

namespace tavik::chat_list {
namespace {

using veltra::testing::TestDom;

TEST(ChannelAccessEditor, NamesTheChannelAndOnlyCloseOrTheBackdropCloses) {
  int closes = 0;
  TestDom dom(ChannelAccessEditor, {.group_id = "g1",
                                    .channel_id = "0b6d1f2e-3c4a-4b5c-8d9e-0f1a2b3c4d5e",
                                    .channel_name = "general",
                                    .on_close = [&closes] { ++closes; }});
  const auto title = dom.find_by_text("# general");
  ASSERT_TRUE(title);
  dom.click(*title);
  EXPECT_EQ(closes, 0) << "a click inside the card";
  dom.click(*dom.find_by_attribute("class", "channel-access-close"));
  EXPECT_EQ(closes, 1);
  dom.click(*dom.find_by_attribute("id", "channel-access-editor"));
  EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace tavik::chat_list
