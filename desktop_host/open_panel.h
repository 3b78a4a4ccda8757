#pragma once
// The native open panel that every file chooser of the host shows (the
// page's own file inputs through "__file_dialog", and the web engine's
// chooser for inputs that scripts make), and the test answer that stands in
// for the user.
//
// Test answer: only when the program runs under WebDriver (--automation),
// the environment variable TAVIK_TEST_FILE_CHOOSER names a JSON file, read
// at each request: {"files": [absolute paths]} chooses those files,
// {"cancel": true} closes the panel. No panel is shown then; everything
// after the choice (grants, the page's files and events) runs as it does
// for the user.

#include <gtk/gtk.h>

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

// The chosen paths, in the panel's order; none when it was closed.
using ChosenFiles = std::function<void(std::vector<std::filesystem::path>)>;

struct OpenPanel {
  bool multiple = false;
  bool directory = false;
  // The panel's one filter when set (its name is what the panel shows): a
  // floating one is taken, another gets a reference of the panel's own.
  GtkFileFilter* filter = nullptr;
};

// The test answer file of this run: TAVIK_TEST_FILE_CHOOSER under
// automation, else none.
std::optional<std::filesystem::path> test_chooser_answer_file(bool automation);

// Reads a test answer: the chosen files (empty for a cancel), or why the
// text is none. More files than the panel takes are cut to the first.
std::expected<std::vector<std::filesystem::path>, std::string> parse_test_chooser_answer(
    std::string_view json, bool multiple);

// The panel, not shown yet: transient for `parent` (kept above it) but not
// modal, so the window goes on answering while it is open (an incoming
// call's ring above all). Takes `panel.filter`. Main thread.
veltra::GObjectPtr<GtkFileChooserNative> new_open_chooser(GtkWindow* parent, const OpenPanel& panel);

// Shows the panel over `parent` (main thread) and calls `done` once,
// with the choice; with a test answer file, `done` gets that file's choice
// at once instead (a file that cannot be read chooses nothing, logged).
void show_open_panel(GtkWindow* parent, OpenPanel panel,
                     const std::optional<std::filesystem::path>& test_answer, ChosenFiles done);

}  // namespace tavik::desktop_host
