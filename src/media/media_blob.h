#pragma once
// Media blobs: whole files that native code hands to the page through the
// host's "appmedia" scheme ("appmedia://blob/<name>"). The folder, the name
// rule and the file I/O live here so that the writers (the clip player) and
// the host's scheme handler share them. A blob name is 1 to 64 hexadecimal
// digits, so a name can never leave the folder.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavik::media {

// The folder "app_media_bridge" in the user's runtime directory (private to
// the user), created with mode 0700 when missing. A failure to create it is
// ignored: reads then fail and so do writes. Each running program keeps its
// blobs in a folder of its own inside it ("run-" and 16 hexadecimal digits),
// beside a lock file of that name and ".lock" that the program holds locked
// while it runs, so that the blobs a crash left behind can be told from a
// running program's.
std::filesystem::path app_media_bridge_root();

// This program's blob folder inside the root, made with its lock on first
// use (the root itself when that fails).
std::filesystem::path app_media_bridge_dir();

// Removes what programs that ended without clearing up left under `root`:
// each program folder whose lock no running program holds, with its lock
// file, and blob and temporary files lying in the root itself. A running
// program's folder, and a folder without a lock file, stay. Errors are
// ignored.
void remove_media_blob_leftovers(const std::filesystem::path& root);

// Removes every blob and temporary file in `folder` (the sign-out's end of
// this program's blobs); nothing else, so the root's lock files stay when
// the program had to fall back to it. Errors are ignored.
void remove_media_blobs(const std::filesystem::path& folder);

// 1 to 64 characters, each 0-9, a-f or A-F.
bool is_media_blob_name(std::string_view name);

// Whole-file blob I/O inside `folder`, never following a symbolic link. A
// write goes to a temporary file that is then renamed over the blob, so a
// reader sees the old bytes or the new ones, never a part. Errors are the
// system's texts.
std::expected<std::string, std::string> read_media_blob(const std::filesystem::path& folder,
                                                        std::string_view name);
std::expected<void, std::string> write_media_blob(const std::filesystem::path& folder, std::string_view name,
                                                  std::string_view bytes);

// Writes `bytes` as `file_name` (a plain name, no folders) inside `folder`
// the same way: a temporary file renamed over it, no link followed.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& folder,
                                                       std::string_view file_name, std::string_view bytes);

}  // namespace tavik::media
