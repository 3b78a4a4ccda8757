#pragma once
// The services directory of the accounts service (GET /v1/services), which
// names the moderation service by its "moderation"."report_url", and the
// URLs derived from it. A report URL is taken only when it is https on one
// of the configured service hosts: the bearer and appeal tokens follow it.
// Main thread only.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// A stored directory text that answers without a request; read, never written.
inline constexpr std::string_view kServicesDirectoryKey = "app_services_v1";

// The report URL: the stored directory's, else the accounts service's
// answer ("https://host" taken as "https://host/"). Network in transport,
// the status's error outside 200 to 299 (no response gate), MalformedResponse
// for a body that is not JSON, a missing or blank "report_url", or one off
// the hosts.
veltra::Task<std::expected<std::string, ApiError>> fetch_services_directory();

// The report URL's origin and path without a trailing "/reports", otherwise
// without the path's last segment ("https://host" stays "https://host").
// None for a URL that is not https on a service host with a plain target
// (parse_service_url): the bearer and appeal tokens follow the base.
std::optional<std::string> moderation_base(std::string_view report_url);

// moderation_base + "/appeals".
veltra::Task<std::expected<std::string, ApiError>> load_services_directory();

// moderation_base + "/tickets".
veltra::Task<std::expected<std::string, ApiError>> ticket_base_url();

}  // namespace tavik::api
