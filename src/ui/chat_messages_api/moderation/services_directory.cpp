/*
 * Finds the moderation service and derives its URLs. A stored directory text is tried first, then
 * the accounts service is asked; report_url_of reads both and accepts only what parse_service_url
 * does. moderation_base cuts the report URL down to a base, and load_services_directory and
 * ticket_base_url append their own path to it. Nothing fetched is stored here, so a call without a
 * usable stored text sends a new request.
 */
#include "src/ui/chat_messages_api/moderation/services_directory.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/logging.h"

namespace tavik::api {

namespace {

auto directory_log() { return veltra::log::logger("api"); }

// "moderation"."report_url" of a directory text, when it is usable.
std::optional<std::string> report_url_of(std::string_view text) {
  const nlohmann::json directory = models::parse_json_or_discarded(text, "the services directory");
  if (!directory.is_object()) return std::nullopt;
  auto moderation = directory.find("moderation");
  if (moderation == directory.end() || !moderation->is_object()) return std::nullopt;
  auto url = moderation->find("report_url");
  if (url == moderation->end() || !url->is_string()) return std::nullopt;
  // The view points into the string held by directory, so directory must outlive it.
  const std::string_view trimmed = models::trim_white_space(url->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  std::optional<ServiceUrl> parsed = parse_service_url(trimmed);
  if (!parsed) {
    directory_log()->warn("services directory: ignoring a report URL off the service hosts");
    return std::nullopt;
  }
  // "https://host" is the host's root: the pipeline sends only to a URL with a path.
  if (parsed->path.empty()) parsed->path = "/";
  // Rebuilt from the parsed parts, keeping the query; a host alone comes back with "/" as its
  // path.
  return parsed->origin + parsed->path + parsed->query;
}

// The directory's report URL made into a moderation URL: its base + `suffix`.
veltra::Task<std::expected<std::string, ApiError>> moderation_url(std::string_view suffix) {
  auto report_url = co_await fetch_services_directory();
  // The directory's error goes to the caller unchanged.
  if (!report_url) co_return report_url;
  std::optional<std::string> base = moderation_base(*report_url);
  if (!base) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  // The coroutine holds only a view of suffix across the await; both callers pass string literals,
  // which outlive it.
  co_return *base + std::string(suffix);
}

}  // namespace

veltra::Task<std::expected<std::string, ApiError>> fetch_services_directory() {
  if (auto stored = local_store::get_string_value(kServicesDirectoryKey)) {
    // A stored text without a usable URL is no error: control falls through to the request.
    if (auto url = report_url_of(*stored)) co_return std::move(*url);
  }
  HttpRequest request{
      HttpMethod::Get, accounts_url("/v1/services"), {}, std::nullopt, service_hosts().test_ca_file};
  HttpOutcome outcome = co_await http_client()->send(std::move(request));
  if (!outcome) {
    directory_log()->debug("services directory: transport failure: {}", outcome.error().message);
    co_return std::unexpected(ApiError::of(ApiError::Kind::Network));
  }
  // Not a bearer request: no response gate.
  auto body = accept_answer(std::move(*outcome), Gate::Skip);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto url = report_url_of(*body);
  if (!url) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  co_return std::move(*url);
}

std::optional<std::string> moderation_base(std::string_view report_url) {
  const std::optional<ServiceUrl> url = parse_service_url(report_url);
  if (!url) return std::nullopt;
  std::string_view path = url->path;
  // For "/v1/reports" this leaves "/v1".
  if (constexpr std::string_view kReports = "/reports"; path.ends_with(kReports)) {
    path.remove_suffix(kReports.size());
  } else {
    // "/v1/report-queue" becomes "/v1", and "/reports/" becomes "/reports" because its last slash
    // is the final character. A path without a slash, such as the empty one, gives an empty path.
    const std::size_t slash = path.rfind('/');
    path = path.substr(0, slash == std::string_view::npos ? 0 : slash);
  }
  // The query is dropped, so a suffix can follow the path directly.
  return url->origin + std::string(path);
}

veltra::Task<std::expected<std::string, ApiError>> load_services_directory() {
  return moderation_url("/appeals");
}

veltra::Task<std::expected<std::string, ApiError>> ticket_base_url() { return moderation_url("/tickets"); }

}  // namespace tavik::api
