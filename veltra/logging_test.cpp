/*
 * Checks the filter logic through its plain functions, without touching the environment or the
 * process-wide registry. A table runs filter texts through logging_setup() and level_for(), and a
 * second test looks at what parse_filter() rejects. The line layouts are checked by formatting one
 * message into a string stream.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>

#include "veltra/logging.h"

namespace veltra::log {
namespace {

using spdlog::level::level_enum;
namespace lvl = spdlog::level;

struct FilterCase {
  const char* env;  // nullptr: unset
  const char* target;
  level_enum expected;
};

TEST(Logging, StartUpFilterTable) {
  const FilterCase cases[] = {
      {nullptr, "client_store", lvl::info},
      {nullptr, "http::pool", lvl::warn},
      {"", "client_store", lvl::info},
      {"debug", "client_store", lvl::debug},
      {"debug", "http::pool", lvl::warn},        // the pool directive beats a bare level
      {"trace", "http::pool::idle", lvl::warn},  // and covers the pool's sub-targets
      {"%%% not a directive", "client_store", lvl::info},
      {"chat=bogus", "chat", lvl::info},  // bad level: the piece is skipped
      {",,debug,,", "wire", lvl::debug},
      {"client_store=debug", "client_store", lvl::debug},
      {"client_store=debug", "wire", lvl::off},  // a valid filter leaves others off
      {"warn,client_store=trace", "client_store::sqlite", lvl::trace},
      {"warn,client_store=trace", "wire", lvl::warn},
      {"client_store", "client_store", lvl::trace},   // a bare target enables every level
      {"http::pool=debug", "http::pool", lvl::warn},  // the pool limit always comes last
      {"ERROR", "x", lvl::err},
  };
  for (const auto& c : cases) {
    // The CLI flag affects only the pattern, so false serves for every row.
    LoggingSetup setup = logging_setup(c.env, false);
    EXPECT_EQ(level_for(setup.directives, c.target), c.expected)
        << "env=" << (c.env ? c.env : "(unset)") << " target=" << c.target;
  }
}

TEST(Logging, InvalidPiecesAreReportedAndSkipped) {
  // Trimming removes the blanks around "a b", but the one inside makes it no valid target.
  // "x=loud" fails on its level and "=info" on its empty target, which leaves debug and
  // wire=error.
  FilterParse p = parse_filter("debug, a b ,x=loud,=info,wire=error");
  EXPECT_EQ(p.invalid, (std::vector<std::string>{"a b", "x=loud", "=info"}));
  ASSERT_EQ(p.directives.size(), 2u);
  EXPECT_EQ(p.directives[1], (Directive{"wire", lvl::err}));
}

std::string format_line(const std::string& pattern) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(out);
  spdlog::logger l("client_store", sink);
  l.set_pattern(pattern, spdlog::pattern_time_type::utc);
  l.info("hello");
  return out.str();
}

TEST(Logging, CliLayoutHasNeitherTimeNorTarget) {
  std::string full = format_line(logging_setup(nullptr, false).pattern);
  std::string cli = format_line(logging_setup(nullptr, true).pattern);
  EXPECT_NE(full.find("client_store: hello"), std::string::npos) << full;
  EXPECT_NE(full.find("T"), std::string::npos);
  // The colour marks in the pattern print nothing here, and %5l pads "info" to five characters,
  // hence the leading space.
  EXPECT_EQ(cli, " info hello\n");
}

}  // namespace
}  // namespace veltra::log
