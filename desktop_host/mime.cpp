/*
 * Picks a content type from a file's name, its bytes or both. For a file, the "svg" extension
 * wins, then a confident guess from the bytes, then the extension table; a path without its bytes
 * goes straight to the table. Guesses pass a filter first, because a generic or doubtful text type
 * would otherwise hide a better answer from the extension.
 */
#include "desktop_host/mime.h"
#include "veltra/gobject_ptr.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tavik::desktop_host {

namespace {

// The extension after the last dot of the last component; empty when none.
std::string_view extension_of(std::string_view file_name) {
  // Folders are cut off first, so the dot in "a.d/file" does not count.
  auto slash = file_name.rfind('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  auto dot = file_name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".css" gives none, while "a.tar.gz" gives
  // "gz".
  if (dot == std::string_view::npos || dot == 0) return {};
  return file_name.substr(dot + 1);
}

// GLib's recogniser names text by weak rules (a leading "/*" reads as C
// source); only these text kinds count as recognised, the rest fall back to
// the extension.
bool trusted_text_kind(std::string_view type) {
  return type == "text/html" || type == "text/xml" || type == "application/xml" ||
         type == "application/x-shellscript";
}

std::optional<std::string> recognise(std::span<const char> bytes) {
  // The length is given because the literal starts with a NUL, which would otherwise end the view
  // at once.
  static constexpr std::string_view kWasmMagic{"\0asm", 4};
  // Taking the smaller size keeps a short file from being read past its end; fewer than four bytes
  // cannot match.
  if (std::string_view(bytes.data(), std::min(bytes.size(), kWasmMagic.size())) == kWasmMagic) {
    return "application/wasm";
  }
  gboolean uncertain = FALSE;
  // No file name is passed, so the guess rests on the bytes alone.
  veltra::GCharPtr guessed(
      g_content_type_guess(nullptr, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &uncertain));
  std::optional<std::string> out;
  if (guessed != nullptr && !uncertain) {
    veltra::GCharPtr mime(g_content_type_get_mime_type(guessed.get()));
    std::string type = mime != nullptr ? mime.get() : "";
    bool generic = type.empty() || type == "text/plain" || type == "application/octet-stream" ||
                   type == "application/x-zerosize";
    bool text = type.starts_with("text/") || type == "application/x-shellscript" || type == "application/xml";
    // "image/png" passes as it is not text; "text/x-csrc" is text outside the accepted kinds, so
    // the result stays empty and the caller turns to the extension.
    if (!generic && (!text || trusted_text_kind(type))) out = std::move(type);
  }
  return out;
}

}  // namespace

std::string mime_for_extension(std::string_view extension) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTable{{
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json; charset=utf-8"},
      {"svg", "image/svg+xml; charset=utf-8"},
      {"html", "text/html; charset=utf-8"},
      {"bin", "application/octet-stream"},
      {"csv", "text/csv"},
      {"ico", "image/vnd.microsoft.icon"},
      {"jsonld", "application/ld+json"},
      {"rtf", "application/rtf"},
      {"mp4", "video/mp4"},
  }};
  // No extension gives plain binary, unlike an extension outside the table, which gets the HTML
  // type at the end.
  if (extension.empty()) return "application/octet-stream";
  for (const auto& [ext, type] : kTable) {
    if (ext == extension) return std::string(type);
  }
  return "text/html; charset=utf-8";
}

std::string mime_for_path(std::string_view path) {
  std::string_view extension = extension_of(path);
  if (!g_utf8_validate(extension.data(), static_cast<gssize>(extension.size()), nullptr)) extension = {};
  return mime_for_extension(extension);
}

std::string content_type_for_file(std::string_view file_name, std::span<const char> bytes) {
  std::string_view extension = extension_of(file_name);
  // Checked before the bytes, so a guess cannot rename an SVG; this type carries no charset,
  // unlike the table's entry.
  if (extension == "svg") return "image/svg+xml";
  if (auto recognised = recognise(bytes)) return *recognised;
  return mime_for_extension(extension);
}

}  // namespace tavik::desktop_host
