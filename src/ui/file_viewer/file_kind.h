#pragma once
// What the viewer makes of a file: its kind flags, the one view its body
// shows, and the document kind its text reader is asked for. Name tests run
// on the file name with its ASCII letters lower-cased; MIME tests are exact,
// case-sensitive prefix tests (so "Image/PNG" is not a picture).

#include <string>
#include <string_view>

namespace tavik::file_viewer {

struct FileKinds {
  bool image = false;
  bool pdf = false;
  bool office = false;  // .docx, .pptx: converted to PDF by the chat API
  bool zip = false;
  bool archive = false;  // rar, 7z, tar and the like, read by libarchive
  bool text = false;
  bool table = false;  // shown as a table; the panel widens to 96vw
  bool monospace = false;
  bool operator==(const FileKinds&) const = default;
};

FileKinds file_kinds(std::string_view mime, std::string_view name);

// The body's one view, in this order of precedence.
enum class ViewKind { Image, Office, Pdf, Archive, Text, None };
ViewKind view_kind(const FileKinds& kinds);

// The reader's kind for a text file: "xlsx", "csv", "tsv" or "text"; empty
// when the file is not of text kind.
std::string doc_kind(std::string_view mime, std::string_view name);

}  // namespace tavik::file_viewer
