#include "desktop_host/file_dialog.h"

#include <glib.h>

#include <utility>

#include "desktop_host/host_log.h"
#include "desktop_host/open_panel.h"

namespace tavik::desktop_host {

namespace {

PageResponse failure(int status, const std::string& why) {
  host_log()->error("file dialog: {}", why);
  return PageResponse::text(status, why);
}

}  // namespace

std::string extension_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Glob characters of an extension are taken literally.
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

PageResponse file_dialog_response(FileDialogRequest request,
                                  const std::vector<std::filesystem::path>& chosen) {
  if (auto applied = apply_chosen_files(request, chosen); !applied) return failure(500, applied.error());
  auto answer = file_dialog_answer(request);
  if (!answer) return failure(500, "Failed to serialize FileDialogRequest to JSON: " + answer.error());
  return PageResponse{200, {{"Content-Type", "application/json"}}, std::move(*answer)};
}

void run_file_dialog(GtkWindow* parent, const nlohmann::json& json, Responder respond,
                     const std::optional<std::filesystem::path>& test_answer) {
  auto request = parse_file_dialog_request(json);
  if (!request) {
    respond(failure(400, "Failed to parse x-veltra-data header as JSON: " + request.error()));
    return;
  }
  OpenPanel panel;
  panel.multiple = request->multiple;
  panel.directory = request->directory;
  if (!request->directory) {
    FileFilter filter = accept_filter(request->accept);
    if (!filter.any_file()) {
      panel.filter = gtk_file_filter_new();
      gtk_file_filter_set_name(panel.filter, filter.name.c_str());
      for (const auto& extension : filter.extensions) {
        gtk_file_filter_add_pattern(panel.filter, extension_pattern(extension).c_str());
      }
    }
  }
  show_open_panel(parent, panel, test_answer,
                  [request = std::move(*request),
                   respond = std::move(respond)](std::vector<std::filesystem::path> chosen) mutable {
                    respond(file_dialog_response(std::move(request), chosen));
                  });
}

}  // namespace tavik::desktop_host
