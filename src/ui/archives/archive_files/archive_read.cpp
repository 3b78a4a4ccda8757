#include "src/ui/archives/archive_files/archive_read.h"

#include <glib.h>

#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/base64.h"
#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/archives/archive_id.h"
#include "src/ui/archives/archive_parsers/archive_import.h"
#include "veltra/blocking.h"

namespace tavik::archive_files {

extern const std::string_view kArchivePickerJs;

namespace {

using archives::ArchiveSource;

constexpr std::string_view kCouldNotReadFile = "Couldn't read the file.";
constexpr std::string_view kCouldNotReadZip = "Couldn't read the .zip file.";

std::string web_host() { return config::app_config().web_front.host; }

bool has_zip_name(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = g_ascii_tolower(c);
  return tail == ".zip";
}

PickResult failure(std::string_view text) { return std::unexpected(std::string(text)); }

}  // namespace

std::string zip_too_large_text(ArchiveSource source) {
  if (source == ArchiveSource::WhatsApp) {
    return fmt::format(
        "That .zip is over 64 MB \u2014 almost certainly a \"with media\" export, and only the text "
        "transcript is "
        "imported anyway. Export the chat again and choose \"Without Media\", or import this file from a "
        "computer at {}.",
        web_host());
  }
  return fmt::format(
      "That .zip is over 64 MB \u2014 too large to import on this device. Try importing from a computer at "
      "{}.",
      web_host());
}

std::string text_too_large_text() {
  return fmt::format(
      "That file is over 128 MB \u2014 too large to import on this device. Try importing from a computer at "
      "{}.",
      web_host());
}

PickResult picked_file_from_answer(ArchiveSource source, const veltra::EvalResult<nlohmann::json>& answer) {
  if (!answer) return failure(kCouldNotReadFile);
  if (!answer->is_string()) return std::optional<PickedFile>();
  const std::string& text = answer->get_ref<const std::string&>();
  if (text.empty()) return std::optional<PickedFile>();
  if (text == "ERR:zip_too_large") return std::unexpected(zip_too_large_text(source));
  if (text == "ERR:text_too_large") return std::unexpected(text_too_large_text());
  if (text.starts_with("ERR:"))
    return std::unexpected(fmt::format("Couldn't read the file. ({})", text.substr(4)));
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return failure(kCouldNotReadFile);
  const auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return failure(kCouldNotReadFile);
  PickedFile file{.name = name->get<std::string>(), .is_zip = false, .content = {}};
  for (const char* key : {"text", "zip_b64"}) {
    if (auto field = json.find(key); field != json.end() && !field->is_string())
      return failure(kCouldNotReadFile);
  }
  if (auto zip = json.find("zip_b64"); zip != json.end()) {
    auto bytes = models::decode_base64_standard(models::trim_white_space(zip->get_ref<const std::string&>()));
    if (!bytes) return failure(kCouldNotReadZip);
    file.is_zip = true;
    file.content = std::move(*bytes);
  } else if (auto body = json.find("text"); body != json.end()) {
    file.content = body->get<std::string>();
  }
  return std::optional<PickedFile>(std::move(file));
}

std::string archive_picker_script() {
  return std::string(kArchivePickerJs) + "\nawait pickArchiveFile(veltra, document);\n";
}

veltra::Task<PickResult> pick_archive_file(ArchiveSource source) {
  auto script = veltra::evaluate(archive_picker_script());
  co_return picked_file_from_answer(source, co_await script->recv());
}

veltra::Task<PickResult> read_archive_file(ArchiveSource source, veltra::HostFileRecord file) {
  const bool zip = has_zip_name(file.name());
  auto bytes = co_await file.read_bytes_up_to(zip ? kMaxZipFileBytes : kMaxTextFileBytes);
  if (!bytes) {
    if (bytes.error().too_large)
      co_return std::unexpected(zip ? zip_too_large_text(source) : text_too_large_text());
    co_return failure(zip ? kCouldNotReadZip : kCouldNotReadFile);
  }
  PickedFile picked{.name = file.name(), .is_zip = zip, .content = std::move(*bytes)};
  if (!zip) {
    picked.content = co_await veltra::blocking([content = std::move(picked.content)]() mutable {
      return models::is_valid_utf8(content) ? std::move(content) : models::repaired_utf8(content);
    });
  }
  co_return std::optional<PickedFile>(std::move(picked));
}

veltra::Task<std::expected<LoadedArchive, std::string>> load_picked_file(ArchiveSource source,
                                                                         PickedFile file) {
  co_return co_await veltra::blocking(
      [source, file = std::move(file)]() -> std::expected<LoadedArchive, std::string> {
        auto extracted = extract_archive_text(source, file);
        if (!extracted) return std::unexpected(std::move(extracted.error()));
        auto senders = archives::collect_archive_senders(source, extracted->text);
        return LoadedArchive{std::move(*extracted), std::move(senders)};
      });
}

veltra::Task<std::expected<std::vector<archives::ArchiveChat>, std::string>> import_loaded_text(
    ArchiveSource source, std::string text, std::string chosen_sender, std::string archive_name) {
  const std::int64_t imported_at = models::now_unix_ms() / 1000;
  struct Parsed {
    std::expected<std::vector<archives::ArchiveChat>, std::string> chats;
    std::vector<std::string> id_titles;  // by the placeholder index each chat's id holds
  };
  // Ids come from the main thread's id maker: the pool's clock notes each
  // chat's id title under a placeholder, replaced below.
  Parsed parsed =
      co_await veltra::blocking([source, text = std::move(text), chosen_sender = std::move(chosen_sender),
                                 archive_name = std::move(archive_name), imported_at] {
        auto titles = std::make_shared<std::vector<std::string>>();
        archives::ImportClock clock{imported_at, [titles](std::string_view title) {
                                      titles->emplace_back(title);
                                      return std::to_string(titles->size() - 1);
                                    }};
        auto chats = archives::import_archive(source, text, chosen_sender, archive_name, clock);
        return Parsed{std::move(chats), std::move(*titles)};
      });
  if (!parsed.chats) co_return std::unexpected(std::move(parsed.chats.error()));
  for (archives::ArchiveChat& chat : *parsed.chats) {
    chat.id = archives::make_archive_id(parsed.id_titles.at(std::stoul(chat.id)));
  }
  co_return std::move(*parsed.chats);
}

}  // namespace tavik::archive_files
