#pragma once
// Logging with per-target level filters. The filter comes from SPDLOG_LEVEL:
// comma-separated directives, each a level ("debug"), a target ("client_store",
// meaning every level) or target=level. The longest matching target wins over
// a bare level; a target no directive matches is off. With no valid directive
// every target logs at info. The HTTP connection pool is always held at
// warnings. With VELTRA_CLI_ENABLED present, lines carry no time and no target.

#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::log {

// The HTTP client's connection-pool target.
inline constexpr std::string_view kHttpPoolTarget = "http::pool";

struct Directive {
  std::optional<std::string> target;  // none: every target
  spdlog::level::level_enum level;
  bool operator==(const Directive&) const = default;
};

struct FilterParse {
  std::vector<Directive> directives;
  std::vector<std::string> invalid;  // pieces that were skipped
};

// Parses the filter text; empty pieces are skipped silently.
FilterParse parse_filter(std::string_view text);

struct LoggingSetup {
  std::vector<Directive> directives;
  std::vector<std::string> invalid;
  std::string pattern;
};

// The start-up configuration from the two environment values.
LoggingSetup logging_setup(const char* filter_env, bool cli_enabled);

// The level a target logs at under the directives (off when none matches).
spdlog::level::level_enum level_for(const std::vector<Directive>& directives, std::string_view target);

// Installs logging from the environment, once per process; later calls do
// nothing. Invalid directives are reported on standard error.
void install_logging();

// The logger of a target; its level follows the installed filter.
std::shared_ptr<spdlog::logger> logger(std::string_view target);

}  // namespace veltra::log
