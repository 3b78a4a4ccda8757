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

// How the panel stands to the window, read in a process of its own: GTK
// keeps what its start allocates until the process ends. 0 when the panel is
// transient for the window and not modal, and takes the multiple choice.
int panel_standing() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  for (const bool directory : {false, true}) {
    OpenPanel panel;
    panel.directory = directory;
    panel.multiple = !directory;
    auto chooser = new_open_chooser(GTK_WINDOW(window), panel);
    if (!chooser) return 1;
    if (gtk_native_dialog_get_modal(GTK_NATIVE_DIALOG(chooser.get()))) return 2;
    if (gtk_native_dialog_get_transient_for(GTK_NATIVE_DIALOG(chooser.get())) != GTK_WINDOW(window)) return 3;
    if (gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(chooser.get())) != !directory) return 4;
  }
  return 0;
}

// The panel stays above the window without holding it: an incoming call's
// ring must stay answerable while a file is being picked. Needs a display
// (the e2e run's virtual one will do).
TEST(OpenPanel, StaysAboveTheWindowWithoutHoldingIt) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(gtk_init_check(nullptr, nullptr) ? panel_standing() : 5),
              ::testing::ExitedWithCode(0), "")
      << "1: no panel, 2: modal, 3: not above the window, 4: the wrong choice, 5: no display";
}

}  // namespace
}  // namespace tavik::desktop_host
