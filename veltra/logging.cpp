/*
 * Turns filter text into directives, picks a level per target from them and builds one stderr
 * logger per target. logging_setup() works only on its arguments, while install_logging() reads
 * the environment and applies the result once. Loggers may be requested before that: they start at
 * info with the full pattern, and installation updates them in place, so pointers handed out
 * earlier follow the new filter. One mutex guards the registry's flag, directives, pattern and
 * logger map.
 */
#include "veltra/logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace veltra::log {

namespace {

constexpr const char* kFullPattern = "%Y-%m-%dT%H:%M:%S.%eZ %^%5l%$ %n: %v";
constexpr const char* kCliPattern = "%^%5l%$ %v";

// Ignores case and accepts only the names below. Anything else gives nullopt, which lets
// parse_directive() try the piece as a target instead.
std::optional<spdlog::level::level_enum> parse_level(std::string_view s) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "trace") return spdlog::level::trace;
  if (lower == "debug") return spdlog::level::debug;
  if (lower == "info") return spdlog::level::info;
  if (lower == "warn" || lower == "warning") return spdlog::level::warn;
  if (lower == "error") return spdlog::level::err;
  if (lower == "off") return spdlog::level::off;
  return std::nullopt;
}

bool valid_target(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.';
  });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Without '=', a level name wins over a target name: "debug" is a bare level, "client_store" a
// target at trace. With '=', the first one splits the piece: "wire=error" gives target wire at
// err, while "a=b=info" fails because "b=info" is no level.
std::optional<Directive> parse_directive(std::string_view piece) {
  auto eq = piece.find('=');
  if (eq == std::string_view::npos) {
    if (auto level = parse_level(piece)) return Directive{std::nullopt, *level};
    if (valid_target(piece)) return Directive{std::string(piece), spdlog::level::trace};
    return std::nullopt;
  }
  std::string_view target = piece.substr(0, eq);
  auto level = parse_level(piece.substr(eq + 1));
  if (!level || !valid_target(target)) return std::nullopt;
  return Directive{std::string(target), *level};
}

struct Registry {
  std::mutex mutex;
  bool installed = false;
  std::vector<Directive> directives{Directive{std::nullopt, spdlog::level::info}};
  std::string pattern = kFullPattern;
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
};

Registry& registry() {
  static auto* r = new Registry;  // loggers are used until the very end
  return *r;
}

// The caller must hold r.mutex, since the pattern and the directives are read here.
std::shared_ptr<spdlog::logger> make_logger(Registry& r, const std::string& target) {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  auto l = std::make_shared<spdlog::logger>(target, sink);
  l->set_pattern(r.pattern, spdlog::pattern_time_type::utc);
  l->set_level(level_for(r.directives, target));
  return l;
}

}  // namespace

FilterParse parse_filter(std::string_view text) {
  FilterParse out;
  while (!text.empty()) {
    auto comma = text.find(',');
    std::string_view piece = trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (piece.empty()) continue;
    if (auto d = parse_directive(piece)) {
      out.directives.push_back(std::move(*d));
    } else {
      out.invalid.emplace_back(piece);
    }
  }
  return out;
}

LoggingSetup logging_setup(const char* filter_env, bool cli_enabled) {
  LoggingSetup setup;
  FilterParse parsed = parse_filter(filter_env ? filter_env : "");
  setup.directives = std::move(parsed.directives);
  setup.invalid = std::move(parsed.invalid);
  // Info is the fallback only when no piece was valid; "client_store=debug" alone leaves the other
  // targets off. The check must come before the pool directive is added, or the list would never
  // be empty.
  if (setup.directives.empty()) setup.directives.push_back({std::nullopt, spdlog::level::info});
  // Comes last because level_for() lets the later of two equal targets win, so this beats
  // "http::pool=debug" from the environment.
  setup.directives.push_back({std::string(kHttpPoolTarget), spdlog::level::warn});
  setup.pattern = cli_enabled ? kCliPattern : kFullPattern;
  return setup;
}

// Keeps the best match so far: a matching target beats a bare level, a longer target beats a
// shorter one, and of two equals the later wins. With "warn,client_store=trace",
// client_store::sqlite gets trace and wire gets warn.
spdlog::level::level_enum level_for(const std::vector<Directive>& directives, std::string_view target) {
  const Directive* best = nullptr;
  for (const Directive& d : directives) {
    if (d.target) {
      if (!target.starts_with(*d.target)) continue;
      if (!best || !best->target || best->target->size() <= d.target->size()) best = &d;
    } else if (!best || !best->target) {
      best = &d;  // a later bare level replaces an earlier one
    }
  }
  return best ? best->level : spdlog::level::off;
}

void install_logging() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.installed) return;
  r.installed = true;
  LoggingSetup setup =
      logging_setup(std::getenv("SPDLOG_LEVEL"), std::getenv("VELTRA_CLI_ENABLED") != nullptr);
  for (const auto& piece : setup.invalid)
    std::fprintf(stderr, "warning: ignoring invalid logging directive \"%s\"\n", piece.c_str());
  r.directives = std::move(setup.directives);
  r.pattern = std::move(setup.pattern);
  for (auto& [target, l] : r.loggers) {
    l->set_pattern(r.pattern, spdlog::pattern_time_type::utc);
    l->set_level(level_for(r.directives, target));
  }
  try {
    auto def = make_logger(r, "veltra");
    spdlog::set_default_logger(def);
  } catch (const std::exception&) {
    // Logging stays on spdlog's own default.
  }
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The map's std::less<> allows this lookup by string_view without building a string.
  auto it = r.loggers.find(target);
  if (it != r.loggers.end()) return it->second;
  auto l = make_logger(r, std::string(target));
  r.loggers.emplace(std::string(target), l);
  return l;
}

}  // namespace veltra::log
