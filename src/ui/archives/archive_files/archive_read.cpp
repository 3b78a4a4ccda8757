/*
 * Takes an export from the user's pick to stored archives. A pick arrives by one of two roads, a
 * script run in the page whose answer is parsed here or a host file read under a size limit, and
 * both end in a PickedFile. load_picked_file turns that into shared text with the senders to offer
 * and a fingerprint; import_loaded_text then parses the text and writes the message bodies into
 * the body folder. Both run their work on the worker pool and hand failures back as texts in
 * std::expected. The ImportProgress shared with the caller carries the message count out and the
 * cancel flag in.
 */
#include "src/ui/archives/archive_files/archive_read.h"

#include <glib.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/base64.h"
#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_id.h"
#include "src/ui/archives/archive_parsers/archive_import.h"
#include "src/ui/archives/archive_parsers/telegram_export.h"
#include "src/ui/archives/archive_parsers/wechat_export.h"
#include "src/ui/archives/archive_parsers/whatsapp_export.h"
#include "src/ui/archives/archive_store.h"
#include "veltra/blocking.h"

namespace tavik::archive_files {

// A const at namespace scope has internal linkage by default, so without extern this name and its
// definition would not be the same object.
extern const std::string_view kArchivePickerJs;

namespace {

using archives::ArchiveSource;

constexpr std::string_view kCouldNotReadFile = "Couldn't read the file.";
constexpr std::string_view kCouldNotReadZip = "Couldn't read the .zip file.";

std::string web_host() { return config::app_config().web_front.host; }

bool has_zip_name(std::string_view name) {
  // Without this, size() - 4 would wrap round for a shorter name and substr would throw. A name
  // that is just ".zip" passes.
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = g_ascii_tolower(c);
  return tail == ".zip";
}

PickResult failure(std::string_view text) { return std::unexpected(std::string(text)); }

}  // namespace

// The callers here ask zip_refusal first, so a source that has no .zip at all gets that text and
// not this one. The 64 MB is written out in the words, not taken from kMaxZipFileBytes, so the two
// have to be changed together.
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

// Tells three outcomes apart: an error text, an empty optional when the page answered with no
// string or an empty one, and a picked file.
PickResult picked_file_from_answer(ArchiveSource source, const veltra::EvalResult<nlohmann::json>& answer) {
  if (!answer) return failure(kCouldNotReadFile);
  if (!answer->is_string()) return std::optional<PickedFile>();
  // Taken by reference because the answer can hold a whole file.
  const std::string& text = answer->get_ref<const std::string&>();
  if (text.empty()) return std::optional<PickedFile>();
  // The two exact codes must be tested before the general "ERR:" prefix, which would otherwise
  // show them raw. Any other code is shown in brackets: "ERR:denied" gives "Couldn't read the
  // file. (denied)".
  if (text == "ERR:zip_too_large")
    return std::unexpected(zip_refusal(source).value_or(zip_too_large_text(source)));
  if (text == "ERR:text_too_large") return std::unexpected(text_too_large_text());
  if (text.starts_with("ERR:"))
    return std::unexpected(fmt::format("Couldn't read the file. ({})", text.substr(4)));
  // With exceptions switched off, malformed JSON gives a discarded value, which is not an object
  // and so fails the next check.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return failure(kCouldNotReadFile);
  const auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return failure(kCouldNotReadFile);
  PickedFile file{.name = name->get<std::string>(), .is_zip = false, .content = {}};
  // Both fields are optional but must be strings when present; the typed reads below would throw
  // on anything else.
  for (const char* key : {"text", "zip_b64"}) {
    if (auto field = json.find(key); field != json.end() && !field->is_string())
      return failure(kCouldNotReadFile);
  }
  // The ZIP bytes win when both fields are there. With neither, the pick stays a text file with
  // empty content.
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
  // The picker's definitions have to come before the call that uses them.
  return std::string(kArchivePickerJs) + "\nawait pickArchiveFile(veltra, document);\n";
}

veltra::Task<PickResult> pick_archive_file(ArchiveSource source) {
  auto script = veltra::evaluate(archive_picker_script());
  co_return picked_file_from_answer(source, co_await script->recv());
}

// The kind is judged by the name alone, and it decides the size limit, the error texts and whether
// the bytes are decoded here. Unlike the page's picker, this road never returns an empty optional.
veltra::Task<PickResult> read_archive_file(ArchiveSource source, veltra::HostFileRecord file) {
  const bool zip = has_zip_name(file.name());
  // A .zip the source never exports is refused for what it is, not its size.
  if (zip) {
    if (auto refused = zip_refusal(source)) co_return std::unexpected(std::move(*refused));
  }
  auto bytes = co_await file.read_bytes_up_to(zip ? kMaxZipFileBytes : kMaxTextFileBytes);
  if (!bytes) {
    if (bytes.error().too_large)
      co_return std::unexpected(zip ? zip_too_large_text(source) : text_too_large_text());
    co_return failure(zip ? kCouldNotReadZip : kCouldNotReadFile);
  }
  PickedFile picked{.name = file.name(), .is_zip = zip, .content = std::move(*bytes)};
  if (!zip) {
    // extract_archive_text passes a text file's text on unchanged, so the bytes must be made valid
    // UTF-8 here. The content is moved out to the pool and put back below, which spares a second
    // copy of a large file.
    auto text = co_await veltra::blocking(
        [content = std::move(picked.content)]() mutable { return transcript_text(std::move(content)); });
    if (!text) co_return std::unexpected(std::move(text.error()));
    picked.content = std::move(*text);
  }
  co_return std::optional<PickedFile>(std::move(picked));
}

veltra::Task<std::expected<LoadedArchive, std::string>> load_picked_file(ArchiveSource source,
                                                                         PickedFile file) {
  co_return co_await veltra::blocking(
      [source, file = std::move(file)]() mutable -> std::expected<LoadedArchive, std::string> {
        // Caught inside the job, so that running out of memory on a large file comes back as an
        // ordinary error text.
        try {
          auto extracted = extract_archive_text(source, std::move(file));
          if (!extracted) return std::unexpected(std::move(extracted.error()));
          // The senders and the fingerprint are read from the text before it is moved into the
          // shared object below; after that move it would be gone from here. The fingerprint is
          // that of the extracted text, not of the file's bytes.
          auto senders = archives::offer_archive_senders(source, extracted->text);
          std::string fingerprint = archives::imported_file_fingerprint(extracted->text);
          return LoadedArchive{std::make_shared<const ExtractedText>(std::move(*extracted)),
                               std::move(senders), std::move(fingerprint)};
        } catch (const std::bad_alloc&) {
          return std::unexpected(std::string(kTooLargeToImport));
        } catch (const std::length_error&) {
          return std::unexpected(std::string(kTooLargeToImport));
        }
      });
}

namespace {

using Imported = ImportedEntries;

// Thrown from a message sink to stop the parser when the user cancelled;
// the parse unwinds and the body writer removes what it wrote.
struct Cancelled {};

// Counts a written message; stops the import once it was cancelled.
void count_message(ImportProgress& progress) {
  // Checked before counting, so the message at which a cancel is noticed is neither counted nor
  // written. Relaxed order is enough because the flag and the count guard no other data.
  if (progress.cancelled.load(std::memory_order_relaxed)) throw Cancelled{};
  progress.messages.fetch_add(1, std::memory_order_relaxed);
}

// One chat of WhatsApp or WeChat, its messages written as they are read.
Imported import_streamed(ArchiveSource source, std::string_view text, std::string_view sender,
                         std::string_view name, const archives::ImportClock& clock,
                         const std::filesystem::path& folder, ImportProgress& progress) {
  // Created before the parse because the sink needs it from the first message on. Any return
  // before finish drops the writer, and its unfinished body with it.
  auto writer = archives::ArchiveBodyWriter::create(folder);
  if (!writer) return std::unexpected(fmt::format("Couldn't store the archive: {}", writer.error()));
  const archives::MessageSink sink = [&](const archives::ArchiveMessageView& message) {
    count_message(progress);
    writer->add(message);
  };
  auto chat = source == ArchiveSource::WhatsApp
                  ? archives::import_whatsapp_export(text, sender, name, clock, sink)
                  : archives::import_wechat_export(text, sender, name, clock, sink);
  if (!chat) return std::unexpected(std::move(chat.error()));
  const std::uint32_t count = writer->count();
  auto body = writer->finish();
  if (!body) return std::unexpected(fmt::format("Couldn't store the archive: {}", body.error()));
  archives::ArchiveEntry entry = archives::entry_of(*chat);
  // The count, the file and the stamp come from the writer, since it was the writer that received
  // the messages through the sink.
  entry.message_count = count;
  entry.body_file = std::move(*body);
  entry.body_stamp = writer->stamp();
  std::vector<archives::ArchiveEntry> entries;
  entries.push_back(std::move(entry));
  return entries;
}

// Telegram's chats, each written once read.
Imported import_telegram(std::string_view text, std::string_view sender, const archives::ImportClock& clock,
                         const std::filesystem::path& folder, ImportProgress& progress) {
  // Reads the whole export before anything is written, so a cancel during the parse is noticed
  // only in the loop below.
  auto chats = archives::import_telegram_export(text, sender, clock);
  if (!chats) return std::unexpected(std::move(chats.error()));
  std::vector<archives::ArchiveEntry> entries;
  // Each chat already stored is a finished file that no writer cleans up any more. If the third of
  // five chats fails, the two bodies before it are removed here.
  const auto give_up = [&](std::string why) -> Imported {
    for (const auto& written : entries) archives::remove_archive_body(folder, written.body_file);
    return std::unexpected(std::move(why));
  };
  for (auto& chat : *chats) {
    if (progress.cancelled.load(std::memory_order_relaxed)) return give_up(std::string(kImportCancelled));
    auto entry = archives::store_archive_body(folder, chat);
    if (!entry) return give_up(fmt::format("Couldn't store the archive: {}", entry.error()));
    // The count grows by a whole chat at a time, and must be taken before the messages are let go
    // below.
    progress.messages.fetch_add(chat.messages.size(), std::memory_order_relaxed);
    entries.push_back(std::move(*entry));
    // Lets go of messages that are now on disk, so memory shrinks as the loop goes on.
    chat.messages = {};
  }
  return entries;
}

}  // namespace

// Turns the parsers' two ways of stopping, a returned error and an exception, into one kind of
// result. archive_name is not used for Telegram, where one export can give several entries.
Imported import_text_into_bodies(ArchiveSource source, std::string_view text, std::string_view chosen_sender,
                                 std::string_view archive_name, const archives::ImportClock& clock,
                                 const std::filesystem::path& body_folder, ImportProgress& progress) {
  try {
    return source == ArchiveSource::Telegram
               ? import_telegram(text, chosen_sender, clock, body_folder, progress)
               : import_streamed(source, text, chosen_sender, archive_name, clock, body_folder, progress);
  } catch (const Cancelled&) {
    return std::unexpected(std::string(kImportCancelled));
  } catch (const std::bad_alloc&) {
    return std::unexpected(std::string(kTooLargeToImport));
  } catch (const std::length_error&) {
    // Thrown when a string or vector is asked to grow past its maximum size, a different failure
    // from the allocator running out but with the same meaning for the user.
    return std::unexpected(std::string(kTooLargeToImport));
  }
}

// The parameters are taken by value because a coroutine outlives the call that starts it. The
// shared pointer keeps the text alive while the worker reads it through views, without copying it.
veltra::Task<std::expected<std::vector<archives::ArchiveEntry>, std::string>> import_loaded_text(
    ArchiveSource source, std::shared_ptr<const ExtractedText> loaded, std::string chosen_sender,
    std::string archive_name, std::filesystem::path body_folder, std::shared_ptr<ImportProgress> progress) {
  // Taken once, so that every chat of one import gets the same time, in whole seconds.
  const std::int64_t imported_at = models::now_unix_ms() / 1000;
  // The worker dereferences it, so a caller who passes none gets a private one.
  if (!progress) progress = std::make_shared<ImportProgress>();
  struct Parsed {
    Imported entries;
    std::vector<std::string> id_titles;  // by the placeholder index each entry's id holds
  };
  // Ids come from the main thread's id maker: the pool's clock notes each
  // chat's id title under a placeholder, replaced below.
  Parsed parsed = co_await veltra::blocking(
      [source, loaded = std::move(loaded), chosen_sender = std::move(chosen_sender),
       archive_name = std::move(archive_name), imported_at, folder = body_folder, progress] {
        auto titles = std::make_shared<std::vector<std::string>>();
        archives::ImportClock clock{imported_at, [titles](std::string_view title) {
                                      titles->emplace_back(title);
                                      // The title is added first, so the first chat gets "0", the
                                      // second "1", each the index of its own title.
                                      return std::to_string(titles->size() - 1);
                                    }};
        Imported entries = import_text_into_bodies(source, loaded->text, chosen_sender, archive_name, clock,
                                                   folder, *progress);
        return Parsed{std::move(entries), std::move(*titles)};
      });
  if (!parsed.entries) co_return std::unexpected(std::move(parsed.entries.error()));
  // Cancel stays on screen until the import has returned here: a press
  // after the last message was read, while the bodies were being closed,
  // still cancels.
  if (progress->cancelled.load(std::memory_order_relaxed)) {
    // The bodies are finished files by now and must be removed one by one. This is why the folder
    // was copied into the job above and not moved.
    for (const auto& written : *parsed.entries) archives::remove_archive_body(body_folder, written.body_file);
    co_return std::unexpected(std::string(kImportCancelled));
  }
  for (archives::ArchiveEntry& entry : *parsed.entries) {
    entry.source = source;
    // Turns the placeholder back into an index: an entry with id "1" gets an id made from the
    // second title noted. Looking it up by id and not by position keeps this right even if the
    // entries' order differs from the order in which ids were asked for.
    entry.id = archives::make_archive_id(parsed.id_titles.at(std::stoul(entry.id)));
  }
  co_return std::move(*parsed.entries);
}

}  // namespace tavik::archive_files
