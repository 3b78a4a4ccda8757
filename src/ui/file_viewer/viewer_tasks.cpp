/*
 * Runs the file viewer's page scripts and turns their replies into C++ values. The tasks that
 * return something go through `ask_page`, which folds its failures into an empty string; for a
 * listing, `parse_archive_reply` then turns that into an empty list. The two downloads evaluate
 * their scripts directly, as they have no value to return. All of them need a current document
 * before a script can be evaluated.
 */
#include "src/ui/file_viewer/viewer_tasks.h"

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/file_viewer/scripts/file_viewer_scripts.h"
#include "veltra/logging.h"
#include "veltra/vdom/document.h"

namespace tavik::file_viewer {

namespace {

// Evaluates `script`, sends `input` and reads one text reply; "" for any
// failure on the way.
veltra::Task<std::string> ask_page(std::string script, nlohmann::json input) {
  if (!veltra::DocumentInstallation::current()) co_return std::string();
  auto page = veltra::evaluate(script);
  if (!page->send(input)) co_return std::string();
  auto reply = co_await page->recv();
  // A failed receive and a reply of another JSON type both end as "", so a caller cannot tell them
  // from a script that answered with an empty text.
  if (!reply || !reply->is_string()) co_return std::string();
  co_return reply->get<std::string>();
}

}  // namespace

ArchiveListing parse_archive_reply(std::string_view reply) {
  // The marker is not JSON, so it has to be compared before the parse, which would reduce it to an
  // ordinary empty list.
  if (reply == kZipTooLarge) return ArchiveListing{.too_large = true, .entries = {}};
  ArchiveListing listing;
  // With exceptions off, unreadable text gives a discarded value, which is no array. The "" of a
  // failed `ask_page` ends here as well.
  const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
  if (!parsed.is_array()) return listing;
  for (const auto& entry : parsed) {
    // One entry that is no text drops those already read: `["a", 1]` gives an empty listing, not
    // `a` alone.
    if (!entry.is_string()) return ArchiveListing{};
    listing.entries.push_back(entry.get<std::string>());
  }
  return listing;
}

veltra::Task<std::string> convert_to_pdf(std::string url, std::string name) {
  // The page posts the file's bytes to the service itself: not while inspecting.
  if (api::refuse_while_inspecting(api::HttpMethod::Post, api::api_url("/v1/convert/office-to-pdf")))
    co_return "";
  nlohmann::json input = {{"url", url}, {"name", name}, {"token", api::auth_token().value_or("")}};
  co_return co_await ask_page(convert_pdf_script(api::api_url("")), std::move(input));
}

veltra::Task<std::string> read_document(std::string url, std::string kind) {
  co_return co_await ask_page(doc_text_script(), {{"url", url}, {"kind", kind}});
}

veltra::Task<ArchiveListing> list_archive_entries(std::string url, bool zip) {
  const std::string reply = co_await ask_page(zip ? zip_list_script() : libarchive_list_script(), url);
  co_return parse_archive_reply(reply);
}

veltra::Task<void> download_whole_file(std::string url, std::string name) {
  auto log = veltra::log::logger("file_viewer");
  if (!veltra::DocumentInstallation::current()) co_return;
  auto page = veltra::evaluate(download_whole_file_script());
  (void)page->send({{"url", url}, {"name", name}});
  auto reply = co_await page->recv();
  if (!reply) {
    log->info("[diag] download_whole_file: recv error: {}", reply.error().message);
  } else {
    // `get<std::string>` would throw on a reply of another type, so that one is logged as its JSON
    // text.
    log->info("[diag] download_whole_file: {}",
              reply->is_string() ? reply->get<std::string>() : reply->dump());
  }
}

veltra::Task<void> download_archive_entry(std::string url, std::string entry, bool archive) {
  if (!veltra::DocumentInstallation::current()) co_return;
  if (archive) {
    // The URL and entry path are already constants in this script, so there is nothing to send.
    veltra::evaluate(libarchive_entry_script(url, entry));
    co_return;
  }
  auto page = veltra::evaluate(zip_entry_download_script());
  (void)page->send({{"url", url}, {"entry", entry}});
}

}  // namespace tavik::file_viewer
