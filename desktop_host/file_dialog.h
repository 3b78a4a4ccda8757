#pragma once
// The native open panel behind a file input of the page.

#include <gtk/gtk.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "desktop_host/file_dialog_request.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// Shows the panel for the page's request over `parent` (main thread) and
// answers once the user has chosen: 200 with the request echoed as JSON, the
// chosen files in place of the input's entries (none when cancelled). A
// request that cannot be read, or files whose metadata cannot be read, are
// answered with an error status, so the page never waits for ever. A test
// answer file (open_panel.h) chooses in place of the user.
void run_file_dialog(GtkWindow* parent, const nlohmann::json& request, Responder respond,
                     const std::optional<std::filesystem::path>& test_answer = std::nullopt);

// The answer to a request once the panel has given its paths.
PageResponse file_dialog_response(FileDialogRequest request,
                                  const std::vector<std::filesystem::path>& chosen);

// A case-insensitive glob for one extension ("png" -> "*.[pP][nN][gG]").
std::string extension_pattern(std::string_view extension);

}  // namespace tavik::desktop_host
