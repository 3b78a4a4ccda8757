/*
 * Composes each page script by joining JavaScript pieces in a fixed order: written-in constants or
 * the resumable downloader first where a script has them, then shared helpers, then the piece that
 * uses them. The functions keep no state and build a new string on each call; evaluating it is
 * left to the caller.
 */
#include "src/ui/file_viewer/scripts/file_viewer_scripts.h"

#include <initializer_list>

#include "src/models/script_literal.h"
#include "src/ui/resumable_download/prelude/resumable_download_prelude.h"

namespace tavik::file_viewer {

namespace {

// The pieces one after another, each on lines of its own.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string script;
  for (std::string_view piece : pieces) {
    script.append(piece);
    // Without the line break, a `//` comment ending one piece would swallow the start of the next.
    script.push_back('\n');
  }
  return script;
}

// Text that cannot be quoted becomes `""`, so the script still parses; leaving it out would give
// `const url = ;`.
std::string literal_or_empty(std::string_view text) { return models::script_literal(text).value_or("\"\""); }

}  // namespace

std::string doc_text_script() { return joined({ZIP_DIRECTORY_JS, DOC_TEXT_JS}); }

std::string zip_list_script() {
  return joined(
      {resumable_download::kResumableDownloadPrelude, ZIP_DIRECTORY_JS, ZIP_PRELUDE_JS, ZIP_LIST_JS});
}

std::string zip_entry_download_script() {
  return joined({resumable_download::kResumableDownloadPrelude, ZIP_DIRECTORY_JS, ZIP_PRELUDE_JS,
                 ZIP_ENTRY_DOWNLOAD_JS});
}

std::string libarchive_list_script() { return joined({LIBARCHIVE_PRELUDE_JS, LIBARCHIVE_LIST_JS}); }

std::string libarchive_entry_script(std::string_view url, std::string_view entry_path) {
  const std::string values =
      "const url = " + literal_or_empty(url) + ";\nconst entryPath = " + literal_or_empty(entry_path) + ";";
  return joined({values, LIBARCHIVE_PRELUDE_JS, LIBARCHIVE_ENTRY_JS});
}

std::string download_whole_file_script() {
  return joined({resumable_download::kResumableDownloadPrelude, DOWNLOAD_WHOLE_FILE_JS});
}

std::string convert_pdf_script(std::string_view chat_api_base) {
  // The concatenated temporary lives until the full expression ends, so `joined` can copy from a
  // view of it.
  return joined({"const CHAT_API_BASE = " + literal_or_empty(chat_api_base) + ";", CONVERT_PDF_JS});
}

}  // namespace tavik::file_viewer
