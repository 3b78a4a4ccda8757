#pragma once
// The web engine's own file chooser: a file input that a page script made
// (outside the runtime's tree) gets its files, as the engine's file objects,
// from the host's open panel over the window. The input then fires "change"
// with the files, or "cancel" when the panel was closed. (A view under
// WebDriver never asks: the engine hands its chooser to the automation
// session, which fills the input with the files WebDriver sends to it, or
// closes the chooser at once.)

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavik::desktop_host {

// Answers the view's "run-file-chooser" with the open panel (open_panel.h)
// over the view's window; `test_answer` chooses in place of the user. The
// panel's filter is the engine's filter of the input's accept types, named
// as the "__file_dialog" panel names its filter.
void answer_engine_file_choosers(WebKitWebView* view, std::optional<std::filesystem::path> test_answer);

// The name of the panel's filter for an input's accept types (MIME types
// and ".ext" entries, as the engine reports them): the "__file_dialog"
// panel's name for the same accept text, else the types themselves.
std::string engine_filter_name(const std::vector<std::string>& accept_types);

}  // namespace tavik::desktop_host
