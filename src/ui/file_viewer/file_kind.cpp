/*
 * Turns a MIME type and a file name into kind flags that may overlap, then narrows them to one
 * view by precedence. doc_kind starts from the same flags, so it names a kind exactly when the
 * text flag is set.
 */
#include "src/ui/file_viewer/file_kind.h"

#include <initializer_list>

#include "src/models/ascii_case.h"

namespace tavik::file_viewer {

namespace {

bool ends_with_any(std::string_view name, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view suffix : suffixes)
    if (name.ends_with(suffix)) return true;
  return false;
}

}  // namespace

FileKinds file_kinds(std::string_view mime, std::string_view name) {
  const std::string lower = models::ascii_lower(name);
  const std::string_view n = lower;
  FileKinds k;
  k.image = mime.starts_with("image/") || ends_with_any(n, {".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp",
                                                            ".svg", ".heic", ".heif", ".avif"});
  k.pdf = mime.starts_with("application/pdf") || n.ends_with(".pdf");
  k.office = ends_with_any(n, {".pptx", ".docx"});
  // The MIME test looks for "zip" anywhere, so application/x-zip-compressed counts even for a file
  // named "bundle".
  k.zip = (mime.find("zip") != std::string_view::npos && mime.find("rar") == std::string_view::npos) ||
          n.ends_with(".zip");
  // Plain .gz is not listed: backup.tar.gz is an archive, while photo.gz with an empty MIME gets
  // no flag.
  k.archive = ends_with_any(n, {".rar", ".7z", ".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tbz2", ".bz2",
                                ".tar.xz", ".txz", ".xz", ".cab"});
  k.text = n.ends_with(".xlsx") || mime.starts_with("text/") ||
           ends_with_any(n, {".txt", ".csv", ".tsv", ".log", ".md", ".json"});
  k.table = ends_with_any(n, {".xlsx", ".csv", ".tsv"}) || mime.starts_with("text/csv") ||
            mime.starts_with("text/tab-separated-values");
  k.monospace = ends_with_any(n, {".log", ".json"});
  return k;
}

ViewKind view_kind(const FileKinds& k) {
  // Flags can overlap, so the order decides: memo.docx sent as application/pdf sets office and
  // pdf, and Office wins.
  if (k.image) return ViewKind::Image;
  if (k.office) return ViewKind::Office;
  if (k.pdf) return ViewKind::Pdf;
  if (k.zip || k.archive) return ViewKind::Archive;
  if (k.text) return ViewKind::Text;
  return ViewKind::None;
}

std::string doc_kind(std::string_view mime, std::string_view name) {
  if (!file_kinds(mime, name).text) return {};
  const std::string lower = models::ascii_lower(name);
  const std::string_view n = lower;
  // Earlier tests win: data.tsv with MIME text/csv gives "csv".
  if (n.ends_with(".xlsx")) return "xlsx";
  if (n.ends_with(".csv") || mime.starts_with("text/csv")) return "csv";
  if (n.ends_with(".tsv") || mime.starts_with("text/tab-separated-values")) return "tsv";
  return "text";
}

}  // namespace tavik::file_viewer
