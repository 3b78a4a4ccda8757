#include "desktop_host/file_dialog.h"

#include <glib.h>

#include <memory>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace {

PageResponse failure(int status, const std::string& why) {
  host_log()->error("file dialog: {}", why);
  return PageResponse::text(status, why);
}

struct Pending {
  FileDialogRequest request;
  Responder respond;
  veltra::GObjectPtr<GtkFileChooserNative> chooser;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  std::vector<std::filesystem::path> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f != nullptr; f = f->next) chosen.emplace_back(static_cast<char*>(f->data));
    g_slist_free_full(files, g_free);
  }
  pending->respond(file_dialog_response(std::move(pending->request), chosen));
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

void run_file_dialog(GtkWindow* parent, const nlohmann::json& json, Responder respond) {
  auto request = parse_file_dialog_request(json);
  if (!request) {
    respond(failure(400, "Failed to parse x-veltra-data header as JSON: " + request.error()));
    return;
  }
  GtkFileChooserAction action =
      request->directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  // Ours until the answer: Pending holds it.
  auto owned = veltra::adopt(gtk_file_chooser_native_new(nullptr, parent, action, nullptr, nullptr));
  GtkFileChooserNative* chooser = owned.get();
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), request->multiple);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  if (!request->directory) {
    FileFilter filter = accept_filter(request->accept);
    if (!filter.any_file()) {
      GtkFileFilter* gtk_filter = gtk_file_filter_new();
      gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
      for (const auto& extension : filter.extensions) {
        gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
      }
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), gtk_filter);  // takes the filter
    }
  }
  auto* pending = new Pending{std::move(*request), std::move(respond), std::move(owned)};
  g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace tavik::desktop_host
