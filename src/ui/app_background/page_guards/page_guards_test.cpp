#include "src/ui/app_background/page_guards/page_guards.h"

#include <gtest/gtest.h>

namespace tavik::page_guards {
namespace {

// The header's names reach the embedded files (their behaviour is tested
// under Node), each with the window flag that keeps it to one install.
TEST(PageGuards, TheHeaderNamesTheEmbeddedScripts) {
  EXPECT_TRUE(kImageGuardScript.find("if (window.__appImgGuardInit) return;") != std::string_view::npos);
  EXPECT_TRUE(kDragScrollScript.find("if (window.__appDragScrollInit) return;") != std::string_view::npos);
}

}  // namespace
}  // namespace tavik::page_guards
