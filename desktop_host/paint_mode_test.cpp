#include "desktop_host/paint_mode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace tavik::desktop_host {
namespace {

namespace fs = std::filesystem;

TEST(PaintModeTest, OnlyAFolderWithoutRenderNodesAndNoChoiceTurnsCpuPaintingOn) {
  char pattern[] = "/tmp/paint_mode_test_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  const fs::path absent = root / "absent";
  const fs::path display_only = root / "display-only";  // a card node without a render node
  const fs::path with_render = root / "with-render";
  fs::create_directory(display_only);
  std::ofstream(display_only / "card0").put('x');
  fs::create_directory(with_render);
  std::ofstream(with_render / "card0").put('x');
  std::ofstream(with_render / "renderD128").put('x');

  struct Case {
    std::optional<std::string_view> chosen;
    fs::path folder;
    bool on;
  };
  const Case cases[] = {
      {std::nullopt, absent, true},
      {std::nullopt, display_only, true},
      {std::nullopt, with_render, false},
      // The environment's choice stands either way, "0" included.
      {"0", absent, false},
      {"1", absent, false},
      {"", display_only, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paint_on_cpu(c.chosen, c.folder), c.on)
        << (c.chosen ? "chosen \"" + std::string(*c.chosen) + "\"" : "no choice") << ", " << c.folder;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavik::desktop_host
