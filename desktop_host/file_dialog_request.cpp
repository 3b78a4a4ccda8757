#include "desktop_host/file_dialog_request.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>

#include "desktop_host/mime.h"
#include "src/models/white_space.h"

namespace tavik::desktop_host {

namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

std::expected<void, std::string> need(bool ok, std::string_view what) {
  if (ok) return {};
  return std::unexpected(std::string(what));
}

std::expected<std::optional<std::string>, std::string> optional_text(const json& value,
                                                                     std::string_view what) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) return std::unexpected(std::string(what) + " is not a string");
  return value.get<std::string>();
}

std::expected<std::optional<std::vector<std::uint8_t>>, std::string> contents_of(const json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }
  if (!value.is_array()) return std::unexpected("contents is not bytes");
  std::vector<std::uint8_t> bytes;
  for (const json& b : value) {
    if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255)
      return std::unexpected("contents is not bytes");
    bytes.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
  }
  return bytes;
}

std::expected<FileEntryRecord, std::string> file_entry_of(const json& value) {
  if (!value.is_object()) return std::unexpected("file is not an object");
  FileEntryRecord out;
  auto path = value.find("path");
  auto size = value.find("size");
  auto modified = value.find("last_modified");
  if (path == value.end() || !path->is_string()) return std::unexpected("file.path is missing");
  if (size == value.end() || !size->is_number_unsigned()) return std::unexpected("file.size is missing");
  if (modified == value.end() || !modified->is_number_unsigned()) {
    return std::unexpected("file.last_modified is missing");
  }
  out.path = path->get<std::string>();
  out.size = size->get<std::uint64_t>();
  out.last_modified = modified->get<std::uint64_t>();
  if (auto type = value.find("content_type"); type != value.end()) {
    auto text = optional_text(*type, "file.content_type");
    if (!text) return std::unexpected(text.error());
    out.content_type = *text;
  }
  if (auto contents = value.find("contents"); contents != value.end()) {
    auto bytes = contents_of(*contents);
    if (!bytes) return std::unexpected(bytes.error());
    out.contents = std::move(*bytes);
  }
  return out;
}

std::expected<FormSnapshot, std::string> form_snapshot_of(const json& value) {
  const json null;
  const json *key, *text = &null, *file = &null;
  if (value.is_array()) {
    if (value.size() != 3) return std::unexpected("a form entry array is not [key, text, file]");
    key = &value[0];
    text = &value[1];
    file = &value[2];
  } else if (value.is_object()) {
    auto k = value.find("key");
    if (k == value.end()) return std::unexpected("a form entry has no key");
    key = &*k;
    if (auto t = value.find("text"); t != value.end()) text = &*t;
    if (auto f = value.find("file"); f != value.end()) file = &*f;
  } else {
    return std::unexpected("a form entry is neither an object nor an array");
  }
  if (!key->is_string()) return std::unexpected("a form entry key is not a string");
  FormSnapshot out{key->get<std::string>(), std::nullopt, std::nullopt};
  auto t = optional_text(*text, "a form entry text");
  if (!t) return std::unexpected(t.error());
  out.text = *t;
  if (!file->is_null()) {
    auto f = file_entry_of(*file);
    if (!f) return std::unexpected(f.error());
    out.file = std::move(*f);
  }
  return out;
}

ordered file_json(const FileEntryRecord& file) {
  ordered out = ordered::object();
  out["path"] = file.path;
  out["size"] = file.size;
  out["last_modified"] = file.last_modified;
  out["content_type"] = file.content_type ? ordered(*file.content_type) : ordered(nullptr);
  out["contents"] = file.contents ? ordered(*file.contents) : ordered(nullptr);
  return out;
}

}  // namespace

std::expected<FileDialogRequest, std::string> parse_file_dialog_request(const json& value) {
  if (!value.is_object()) return std::unexpected("the request is not an object");
  auto get = [&](std::string_view key) -> const json* {
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
  };
  FileDialogRequest out;
  const json* accept = get("accept");
  if (accept != nullptr) {
    auto text = optional_text(*accept, "accept");
    if (!text) return std::unexpected(text.error());
    out.accept = *text;
  }
  const json* multiple = get("multiple");
  const json* directory = get("directory");
  const json* event = get("event");
  const json* target = get("target");
  const json* bubbles = get("bubbles");
  const json* target_name = get("target_name");
  const json* values = get("values");
  for (auto check : {need(multiple && multiple->is_boolean(), "multiple is missing"),
                     need(directory && directory->is_boolean(), "directory is missing"),
                     need(event && event->is_string(), "event is missing"),
                     need(target && target->is_number_unsigned(), "target is missing"),
                     need(bubbles && bubbles->is_boolean(), "bubbles is missing"),
                     need(target_name && target_name->is_string(), "target_name is missing"),
                     need(values && values->is_array(), "values is missing")}) {
    if (!check) return std::unexpected(check.error());
  }
  out.multiple = multiple->get<bool>();
  out.directory = directory->get<bool>();
  out.event = event->get<std::string>();
  out.target = target->get<std::uint64_t>();
  out.bubbles = bubbles->get<bool>();
  out.target_name = target_name->get<std::string>();
  for (const json& entry : *values) {
    auto snapshot = form_snapshot_of(entry);
    if (!snapshot) return std::unexpected(snapshot.error());
    out.values.push_back(std::move(*snapshot));
  }
  return out;
}

std::expected<std::string, std::string> file_dialog_answer(const FileDialogRequest& request) {
  ordered out = ordered::object();
  out["accept"] = request.accept ? ordered(*request.accept) : ordered(nullptr);
  out["multiple"] = request.multiple;
  out["directory"] = request.directory;
  out["event"] = request.event;
  out["target"] = request.target;
  out["bubbles"] = request.bubbles;
  out["target_name"] = request.target_name;
  ordered values = ordered::array();
  for (const FormSnapshot& entry : request.values) {
    ordered e = ordered::object();
    e["key"] = entry.key;
    e["text"] = entry.text ? ordered(*entry.text) : ordered(nullptr);
    e["file"] = entry.file ? file_json(*entry.file) : ordered(nullptr);
    values.push_back(std::move(e));
  }
  out["values"] = std::move(values);
  try {
    return out.dump();
  } catch (const nlohmann::json::type_error&) {
    return std::unexpected("path contains invalid UTF-8 characters");
  }
}

bool FileFilter::any_file() const {
  return extensions.empty() || std::ranges::find(extensions, "*") != extensions.end();
}

FileFilter accept_filter(const std::optional<std::string>& accept) {
  std::string_view text = accept ? std::string_view(*accept) : std::string_view(".*");
  FileFilter filter;
  for (std::size_t start = 0;;) {
    std::size_t comma = text.find(',', start);
    std::string_view item = models::trim_white_space(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (item.starts_with('.')) {
      filter.extensions.emplace_back(item.substr(1));
    } else if (item == "audio/*") {
      filter.extensions.insert(filter.extensions.end(), {"mp3", "wav", "ogg"});
    } else if (item == "video/*") {
      filter.extensions.insert(filter.extensions.end(), {"mp4", "webm"});
    } else if (item == "image/*") {
      filter.extensions.insert(filter.extensions.end(), {"png", "jpg", "jpeg", "gif", "webp"});
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  for (std::size_t i = 0; i < filter.extensions.size(); ++i) {
    if (i > 0) filter.name += ", ";
    filter.name += "*." + filter.extensions[i];
  }
  return filter;
}

std::expected<FileEntryRecord, std::string> file_entry_for(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::unexpected("Failed to get file metadata");
  FileEntryRecord entry;
  entry.path = path.string();
  entry.size = static_cast<std::uint64_t>(info.st_size);
  if (info.st_mtim.tv_sec < 0) return std::unexpected("Failed to get file modified time");
  entry.last_modified = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 +
                        static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1'000'000;
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  if (!g_utf8_validate(extension.data(), static_cast<gssize>(extension.size()), nullptr)) extension.clear();
  entry.content_type = mime_for_extension(extension);
  return entry;
}

std::expected<void, std::string> apply_chosen_files(FileDialogRequest& request,
                                                    const std::vector<std::filesystem::path>& chosen) {
  auto& values = request.values;
  auto first =
      std::ranges::find_if(values, [&](const FormSnapshot& e) { return e.key == request.target_name; });
  auto index = static_cast<std::size_t>(first - values.begin());
  std::erase_if(values, [&](const FormSnapshot& e) { return e.key == request.target_name; });
  index = std::min(index, values.size());
  for (const auto& path : chosen) {
    auto entry = file_entry_for(path);
    if (!entry) return std::unexpected(entry.error());
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(index),
                  FormSnapshot{request.target_name, std::nullopt, std::move(*entry)});
  }
  return {};
}

}  // namespace tavik::desktop_host
