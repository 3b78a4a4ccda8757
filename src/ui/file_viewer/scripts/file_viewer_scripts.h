#pragma once
// The file viewer's page scripts, each composed as it is evaluated. Every
// script reads its input with `await veltra.recv()` (except the archive
// entry download, whose values are written in) and answers at most once.
//
//   doc_text_script()             {url, kind} -> text, or the HTML of the
//                                 sheets for "csv", "tsv", "xlsx"; "" fails
//   zip_list_script()             url -> JSON list of entry paths, "[]",
//                                 or "__app_zip_too_large__"
//   zip_entry_download_script()   {url, entry} -> nothing (saves the entry)
//   libarchive_list_script()      url -> JSON list of entry paths, or "[]"
//   libarchive_entry_script(...)  nothing (saves the entry)
//   download_whole_file_script()  {url, name} -> a status text for the log
//   convert_pdf_script(base)      {url, name, token} -> the PDF's URL, or ""
//
// The ZIP scripts and the whole-file download run after the page's
// resumable downloader, so a cut download continues on the next try; the
// ZIP scripts load the page's ZIP library (/fflate/fflate.js) on first
// need, and the archive scripts import /libarchivejs/libarchive.js.

#include <string>
#include <string_view>

namespace tavik::file_viewer {

extern const std::string_view DOC_TEXT_JS;
extern const std::string_view ZIP_DIRECTORY_JS;
extern const std::string_view ZIP_PRELUDE_JS;
extern const std::string_view ZIP_LIST_JS;
extern const std::string_view ZIP_ENTRY_DOWNLOAD_JS;
extern const std::string_view LIBARCHIVE_PRELUDE_JS;
extern const std::string_view LIBARCHIVE_LIST_JS;
extern const std::string_view LIBARCHIVE_ENTRY_JS;
extern const std::string_view DOWNLOAD_WHOLE_FILE_JS;
extern const std::string_view CONVERT_PDF_JS;

// The answer of the ZIP listing when an entry or the whole is too large.
inline constexpr std::string_view kZipTooLarge = "__app_zip_too_large__";

std::string doc_text_script();
std::string zip_list_script();
std::string zip_entry_download_script();
std::string libarchive_list_script();
// `url` and `entry_path` are written in as JSON strings; a value that is not
// valid UTF-8 is written as "".
std::string libarchive_entry_script(std::string_view url, std::string_view entry_path);
std::string download_whole_file_script();
// `chat_api_base`: the chat API's origin ("https://host"), written in as a
// JSON string.
std::string convert_pdf_script(std::string_view chat_api_base);

}  // namespace tavik::file_viewer
