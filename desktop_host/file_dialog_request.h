#pragma once
// The "__file_dialog" exchange: the page's request for a native open panel
// (a click on a file input), the panel's filter made from the input's accept
// attribute, and the answer: the request echoed with the input's form
// entries replaced by one entry per chosen file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavik::desktop_host {

struct FileEntryRecord {
  std::string path;
  std::uint64_t size = 0;
  std::uint64_t last_modified = 0;  // Unix milliseconds
  std::optional<std::string> content_type;
  std::optional<std::vector<std::uint8_t>> contents;  // the host writes none
  bool operator==(const FileEntryRecord&) const = default;
};

// One entry of a form: a text or a file.
struct FormSnapshot {
  std::string key;
  std::optional<std::string> text;
  std::optional<FileEntryRecord> file;
  bool operator==(const FormSnapshot&) const = default;
};

struct FileDialogRequest {
  std::optional<std::string> accept;
  bool multiple = false;
  bool directory = false;
  std::string event;
  std::uint64_t target = 0;
  bool bubbles = false;
  std::string target_name;
  std::vector<FormSnapshot> values;
  bool operator==(const FileDialogRequest&) const = default;
};

// Reads the page's request; the error says what is wrong with it.
std::expected<FileDialogRequest, std::string> parse_file_dialog_request(const nlohmann::json& json);

// Compact JSON with the keys in the order of the records above. Fails on a
// text that is not UTF-8 ("path contains invalid UTF-8 characters").
std::expected<std::string, std::string> file_dialog_answer(const FileDialogRequest& request);

// The panel's one filter: each extension prefixed by "*." and joined by ", "
// as its name. No accept attribute gives the extension "*".
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
  bool operator==(const FileFilter&) const = default;
  // An empty list, or "*" among the extensions: every file passes.
  bool any_file() const;
};
FileFilter accept_filter(const std::optional<std::string>& accept);

// The record of a chosen file: its metadata, its content type by extension.
std::expected<FileEntryRecord, std::string> file_entry_for(const std::filesystem::path& path);

// Replaces the input's entries (key == target_name) by the chosen files, at
// the place where its first entry stood (the end when there was none); each
// file goes to that same index, so they stand in reverse panel order.
std::expected<void, std::string> apply_chosen_files(FileDialogRequest& request,
                                                    const std::vector<std::filesystem::path>& chosen);

}  // namespace tavik::desktop_host
