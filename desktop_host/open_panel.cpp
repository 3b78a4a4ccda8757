/*
 * Lets the user pick files through GTK's native chooser, or takes the choice from a JSON file when
 * a test answer is given. show_open_panel picks the way: with a test answer it calls `done` before
 * returning, while the real panel leaves that to on_response later. In between, a heap-allocated
 * PendingPanel carries the callback and keeps the chooser alive. A closed panel, a cancel and an
 * unusable test answer all arrive as an empty list.
 */
#include "desktop_host/open_panel.h"

#include <glib.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace {

struct PendingPanel {
  ChosenFiles done;
  veltra::GObjectPtr<GtkFileChooserNative> chooser;
};

// Takes back ownership of the PendingPanel behind `data`, so the callback and the chooser
// reference go when this returns. It must therefore run once per panel.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingPanel> pending(static_cast<PendingPanel*>(data));
  std::vector<std::filesystem::path> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f != nullptr; f = f->next) chosen.emplace_back(static_cast<char*>(f->data));
    // The paths hold their own copies by now, so the list and its strings can go.
    g_slist_free_full(files, g_free);
  }
  pending->done(std::move(chosen));
}

std::vector<std::filesystem::path> test_choice(const std::filesystem::path& file, bool multiple) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // `in` is false when the file could not be opened. An empty file gets past this and fails in the
  // parser, as no JSON object.
  auto chosen = in ? parse_test_chooser_answer(text.str(), multiple) : std::unexpected("it cannot be read");
  if (!chosen) {
    host_log()->error("file chooser: the test answer {} chooses nothing: {}", file.string(), chosen.error());
    return {};
  }
  host_log()->info("file chooser: the test answer chose {} file(s)", chosen->size());
  return std::move(*chosen);
}

}  // namespace

std::optional<std::filesystem::path> test_chooser_answer_file(bool automation) {
  const char* file = std::getenv("TAVIK_TEST_FILE_CHOOSER");
  if (!automation || file == nullptr || *file == '\0') return std::nullopt;
  return std::filesystem::path(file);
}

std::expected<std::vector<std::filesystem::path>, std::string> parse_test_chooser_answer(
    std::string_view json, bool multiple) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // fails the next check.
  const auto answer = nlohmann::json::parse(json, nullptr, false);
  if (!answer.is_object()) return std::unexpected("the answer is no JSON object");
  // Checked before `files`, so a cancel needs no list and wins over one. A false value goes on to
  // `files`.
  if (const auto cancel = answer.find("cancel"); cancel != answer.end() && *cancel == true) {
    return std::vector<std::filesystem::path>{};
  }
  const auto files = answer.find("files");
  if (files == answer.end() || !files->is_array()) return std::unexpected("files is not a list");
  std::vector<std::filesystem::path> chosen;
  for (const auto& file : *files) {
    if (!file.is_string()) return std::unexpected("a file is not a text");
    std::filesystem::path path(file.get<std::string>());
    if (!path.is_absolute()) return std::unexpected("a file is not an absolute path");
    chosen.push_back(std::move(path));
  }
  // Cut after every entry was checked: for a single choice, ["/a", "b"] is an error, not /a.
  if (!multiple && chosen.size() > 1) chosen.resize(1);
  return chosen;
}

veltra::GObjectPtr<GtkFileChooserNative> new_open_chooser(GtkWindow* parent, const OpenPanel& panel) {
  GtkFileChooserAction action =
      panel.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  auto chooser = veltra::adopt(gtk_file_chooser_native_new(nullptr, parent, action, nullptr, nullptr));
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser.get()), panel.multiple);
  // Above the window, never holding it: a call that rings while the panel is
  // open must stay answerable.
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), FALSE);
  if (panel.filter != nullptr)
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser.get()), panel.filter);  // takes it
  return chooser;
}

void show_open_panel(GtkWindow* parent, OpenPanel panel,
                     const std::optional<std::filesystem::path>& test_answer, ChosenFiles done) {
  if (test_answer) {
    veltra::adopt(panel.filter);  // the filter nobody shows goes at once
    done(test_choice(*test_answer, panel.multiple));
    return;
  }
  // Ours until the answer: PendingPanel holds it.
  auto owned = new_open_chooser(parent, panel);
  // Taken before the move below, which leaves `owned` empty.
  GtkFileChooserNative* chooser = owned.get();
  // If `owned` kept the reference, it would be dropped as this function returns, with the panel
  // still open.
  auto* pending = new PendingPanel{std::move(done), std::move(owned)};
  g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace tavik::desktop_host
