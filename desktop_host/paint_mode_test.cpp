/*
 * Checks the GPU probe against scratch folders and the two painting decisions against a table of
 * inputs. The decisions take their inputs as arguments, so the table needs neither a real GPU nor
 * changes to the environment.
 */
#include "desktop_host/paint_mode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace tavik::desktop_host {
namespace {

namespace fs = std::filesystem;

TEST(PaintModeTest, OnlyAFolderWithARenderNodeIsAGpu) {
  // A writable array, because mkdtemp replaces the X's in place with the name of the folder it
  // made.
  char pattern[] = "/tmp/paint_mode_test_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  const fs::path display_only = root / "display-only";  // a card node without a render node
  const fs::path with_render = root / "with-render";
  fs::create_directory(display_only);
  // The temporary stream closes at the end of the statement, so the file exists before the probe
  // runs. Only its name counts, not its content.
  std::ofstream(display_only / "card0").put('x');
  fs::create_directory(with_render);
  std::ofstream(with_render / "card0").put('x');
  std::ofstream(with_render / "renderD128").put('x');

  EXPECT_FALSE(has_render_node(root / "absent"));
  EXPECT_FALSE(has_render_node(display_only));
  EXPECT_TRUE(has_render_node(with_render));
  fs::remove_all(root);
}

TEST(PaintModeTest, WithoutAGpuThePagePaintsOnTheCpuUncompositedUnlessTheEnvironmentChose) {
  struct Case {
    std::optional<std::string_view> cpu_chosen;
    std::optional<std::string_view> compositing_chosen;
    bool gpu;
    bool cpu_painting;
    Compositing compositing;
  };
  // Each row gives the two choices, the GPU, then both expected results. In the third row "0"
  // counts as a choice, so paint_on_cpu is false even without a GPU, while compositing, left
  // unset, still falls to Never.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false, true, Compositing::Never},
      {std::nullopt, std::nullopt, true, false, Compositing::EngineDefault},
      // The environment's choice stands either way, "0" and "" included.
      {"0", std::nullopt, false, false, Compositing::Never},
      {"1", std::nullopt, true, false, Compositing::EngineDefault},
      {"", std::nullopt, false, false, Compositing::Never},
      {std::nullopt, "always", false, true, Compositing::Always},
      {std::nullopt, "never", true, false, Compositing::Never},
      {std::nullopt, "engine", false, true, Compositing::EngineDefault},
      // A word it does not know is no choice.
      {std::nullopt, "ALWAYS", false, true, Compositing::Never},
      {std::nullopt, "", true, false, Compositing::EngineDefault},
  };
  for (const Case& c : cases) {
    // The label names the row's inputs, since a failure inside the loop would otherwise not tell
    // which case broke.
    const std::string label =
        std::string(c.cpu_chosen ? "cpu \"" + std::string(*c.cpu_chosen) + "\"" : "no cpu") + ", " +
        (c.compositing_chosen ? "compositing \"" + std::string(*c.compositing_chosen) + "\""
                              : "no compositing") +
        (c.gpu ? ", gpu" : ", no gpu");
    EXPECT_EQ(paint_on_cpu(c.cpu_chosen, c.gpu), c.cpu_painting) << label;
    EXPECT_EQ(compositing_for(c.compositing_chosen, c.gpu), c.compositing) << label;
  }
}

}  // namespace
}  // namespace tavik::desktop_host
