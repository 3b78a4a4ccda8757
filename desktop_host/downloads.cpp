/*
 * Sends the downloads of a WebKit context to one folder. When a download starts, handlers are
 * attached to it: one chooses the destination, the others log how it ended. Choosing takes the
 * folder, cleans the suggested name and then looks for a free path; the test for a taken path is
 * passed in, so the naming works without touching a disk.
 */
#include "desktop_host/downloads.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <system_error>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace fs = std::filesystem;

fs::path download_folder() {
  if (const char* chosen = std::getenv("TAVIK_DOWNLOAD_DIR"); chosen != nullptr && *chosen != '\0')
    return chosen;
  // GLib returns null when no such folder is configured, and it keeps ownership of the string; the
  // path copies it.
  if (const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); xdg != nullptr) return xdg;
  return fs::path(g_get_home_dir()) / "Downloads";
}

std::string download_file_name(std::string_view suggested) {
  // Cuts at either kind of slash: "..\evil.exe" leaves "evil.exe".
  const auto slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (char c : suggested) {
    // Without the cast, the bytes of non-ASCII UTF-8 characters would be negative where char is
    // signed, and would be dropped as control characters.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) name.push_back(c);
  }
  // Checked after the filtering, which can itself produce these names: ".\n." becomes "..".
  if (name.empty() || name == "." || name == "..") return "file";
  return name;
}

fs::path free_download_path(const fs::path& folder, std::string_view name,
                            const std::function<bool(const fs::path&)>& taken) {
  fs::path first = folder / std::string(name);
  if (!taken(first)) return first;
  // Searching from index 1 keeps a leading dot in the stem: ".bashrc" becomes ".bashrc (1)", and
  // "archive.tar.gz" becomes "archive (1).tar.gz".
  const auto dot = name.find('.', 1);
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extensions = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  for (unsigned n = 1;; ++n) {
    fs::path candidate =
        folder / (std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extensions));
    if (!taken(candidate)) return candidate;
  }
}

bool is_page_download(std::string_view url) { return url.starts_with("blob:veltra://"); }

namespace {

gboolean decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const fs::path folder = download_folder();
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path path = free_download_path(folder, download_file_name(suggested != nullptr ? suggested : ""),
                                           [](const fs::path& candidate) {
                                             std::error_code ignored;
                                             // symlink_status does not follow links, so a dangling
                                             // symlink also counts as taken.
                                             return fs::exists(fs::symlink_status(candidate, ignored));
                                           });
  veltra::GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  // The conversion needs an absolute path; a relative folder in TAVIK_DOWNLOAD_DIR ends here and
  // cancels the download.
  if (uri == nullptr) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // If a file appears at the path after the check above, the download fails instead of replacing
  // it.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  host_log()->info("download: saving to {}", path.string());
  return TRUE;
}

}  // namespace

void save_downloads_to_folder(WebKitWebContext* context) {
  // Each call adds another handler, so connect a context once. The unary plus turns the lambda
  // into the plain function pointer that G_CALLBACK can cast.
  g_signal_connect(context, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download) {
                     g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination),
                                      nullptr);
                     g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error) {
                                        host_log()->warn("download failed: {}",
                                                         error != nullptr ? error->message : "unknown");
                                      }),
                                      nullptr);
                     g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload* done) {
                                        const char* destination = webkit_download_get_destination(done);
                                        host_log()->info("download finished: {}",
                                                         destination != nullptr ? destination : "");
                                      }),
                                      nullptr);
                   }),
                   nullptr);
}

}  // namespace tavik::desktop_host
