#pragma once
// Files the page saves (an anchor with a download name, on an object URL of
// the page) land in the user's Downloads folder: the XDG download folder,
// or the folder named by TAVIK_DOWNLOAD_DIR (tests). A saved file never
// overwrites one that is there: it takes a free name ("report (1).pdf"),
// and a name never carries a folder.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace tavik::desktop_host {

// TAVIK_DOWNLOAD_DIR when set and not empty, else the XDG download folder,
// else "Downloads" in the home folder.
std::filesystem::path download_folder();

// The last "/"-separated part of the page's suggested name, without control
// characters; "file" when nothing usable remains ("", ".", "..").
std::string download_file_name(std::string_view suggested);

// The first path in `folder` for `name` that `taken` says is free: the name
// itself, then "<stem> (1)<extensions>", "<stem> (2)<extensions>", ...
// where the extensions start at the first dot after the first character.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view name,
                                         const std::function<bool(const std::filesystem::path&)>& taken);

// Whether a navigation to `url` is a download of the page's own object URL.
bool is_page_download(std::string_view url);

// Connects the context's downloads to the Downloads folder. Main thread.
void save_downloads_to_folder(WebKitWebContext* context);

}  // namespace tavik::desktop_host
