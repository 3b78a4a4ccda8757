#include "desktop_host/open_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop_host/engine_file_chooser.h"

namespace tavik::desktop_host {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(TestChooserAnswer, ChoosesTheListedFilesOrNothing) {
  struct Case {
    std::string text;
    bool multiple;
    Paths chosen;         // when read
    std::string refusal;  // a part of the reason, when refused
  } cases[] = {
      {R"({"files": ["/tmp/a.png", "/tmp/b.png"]})", true, {"/tmp/a.png", "/tmp/b.png"}, ""},
      {R"({"files": ["/tmp/a.png", "/tmp/b.png"]})", false, {"/tmp/a.png"}, ""},
      {R"({"files": []})", true, {}, ""},
      {R"({"cancel": true})", true, {}, ""},
      {R"({"cancel": false})", true, {}, "files is not a list"},
      {R"({"files": ["a.png"]})", true, {}, "absolute"},
      {R"({"files": [7]})", true, {}, "not a text"},
      {R"(["/tmp/a.png"])", true, {}, "no JSON object"},
      {"{", true, {}, "no JSON object"},
  };
  for (const Case& c : cases) {
    auto chosen = parse_test_chooser_answer(c.text, c.multiple);
    if (c.refusal.empty()) {
      ASSERT_TRUE(chosen) << c.text << ": " << chosen.error();
      EXPECT_EQ(*chosen, c.chosen) << c.text;
    } else {
      ASSERT_FALSE(chosen) << c.text;
      EXPECT_NE(chosen.error().find(c.refusal), std::string::npos) << c.text << ": " << chosen.error();
    }
  }
}

TEST(TestChooserAnswer, OnlyUnderAutomation) {
  ::setenv("TAVIK_TEST_FILE_CHOOSER", "/tmp/answer.json", 1);
  EXPECT_EQ(test_chooser_answer_file(true), std::filesystem::path("/tmp/answer.json"));
  EXPECT_EQ(test_chooser_answer_file(false), std::nullopt);
  ::unsetenv("TAVIK_TEST_FILE_CHOOSER");
  EXPECT_EQ(test_chooser_answer_file(true), std::nullopt);
}

TEST(EngineChooserFilter, NamedAsTheHostsPanelNamesTheSameAccept) {
  EXPECT_EQ(engine_filter_name({"image/*", ".pdf"}), "*.png, *.jpg, *.jpeg, *.gif, *.webp, *.pdf");
  EXPECT_EQ(engine_filter_name({"application/pdf"}), "application/pdf");
}

}  // namespace
}  // namespace tavik::desktop_host
