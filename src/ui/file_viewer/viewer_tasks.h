#pragma once
// The viewer's talks with its page scripts. Each task evaluates one script,
// sends it one JSON value and reads at most one reply; a script that cannot
// run, ends without replying or replies with something else gives the empty
// result, which the overlay shows as its "Couldn't ..." message.

#include <string>
#include <string_view>
#include <vector>

#include "veltra/task.h"

namespace tavik::file_viewer {

// The entries of an archive, in the order the page listed them, or the
// verdict that the archive is too large to read in the page.
struct ArchiveListing {
  bool too_large = false;
  std::vector<std::string> entries;
  bool operator==(const ArchiveListing&) const = default;
};

// The listing scripts' reply: "__app_zip_too_large__", or a JSON array of
// texts; anything else is the empty list.
ArchiveListing parse_archive_reply(std::string_view reply);

// The converted PDF's URL of an office file, or "" when the conversion failed
// or an inspection refuses it (the page would send the file out; no script
// runs then).
veltra::Task<std::string> convert_to_pdf(std::string url, std::string name);
// The reader's answer for a text file of document kind `kind` (doc_kind);
// for a table kind it is the HTML of the sheets. "" when it failed.
veltra::Task<std::string> read_document(std::string url, std::string kind);
// `zip`: the ZIP reader (after the resumable downloader), else libarchive.
veltra::Task<ArchiveListing> list_archive_entries(std::string url, bool zip);

// The header's download: the page saves the whole file under `name`. The
// outcome is only logged.
veltra::Task<void> download_whole_file(std::string url, std::string name);
// An archive row's download: libarchive's entry script for an archive-kind
// file, else the ZIP entry download. Nothing is awaited.
veltra::Task<void> download_archive_entry(std::string url, std::string entry, bool archive);

}  // namespace tavik::file_viewer
