/*
 * Encodes values for request URLs and checks that a finished URL still points where it was meant
 * to. format_path screens each parameter with refusal_reason before encoding it, while
 * is_plain_request_target looks at a whole URL and also recognises dot segments whose dots are
 * percent-encoded. The functions share no mutable state.
 */
#include "src/ui/chat_messages_api/uri_encoding.h"

#include <algorithm>
#include <optional>

namespace tavik::api {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool is_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The high four bits give the first digit and the low four the second: 0xC3 gives 12 and 3, so
// "%C3". The byte must be unsigned, since a negative char would index outside kHex.
void append_escaped(std::string& out, unsigned char c) {
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 0x0F]);
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Unlike encode_uri_component, this escapes "~", "!", "'" and the parentheses. A literal "+"
// becomes "%2B", so it stays distinct from an encoded space.
std::string form_encode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (is_alnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      append_escaped(out, c);
    }
  }
  return out;
}

// Gives the reason for a refusal, or none when the parameter may be used. A "%" passes here
// because the encoding that follows turns it into "%25".
std::optional<std::string> refusal_reason(std::string_view param) {
  if (param.empty()) return "an empty path parameter";
  if (param == "." || param.find("..") != std::string_view::npos) return "a dot segment in a path parameter";
  for (unsigned char c : param) {
    if (c == '/' || c == '\\' || c == '?' || c == '#') return "a path parameter that names another target";
    if (is_control(c)) return "a control character in a path parameter";
  }
  return std::nullopt;
}

// "." or "..", also with its dots percent-encoded ("%2e%2E").
bool is_dot_segment(std::string_view segment) {
  // Counts dots and gives up at the first other character, so "%2e." counts two and "..c" is no
  // dot segment. An empty segment counts zero and "..." three; neither matches.
  std::size_t dots = 0;
  while (!segment.empty()) {
    if (segment.front() == '.') {
      segment.remove_prefix(1);
    } else if (segment.size() >= 3 && segment[0] == '%' && segment[1] == '2' &&
               (segment[2] == 'e' || segment[2] == 'E')) {
      segment.remove_prefix(3);
    } else {
      return false;
    }
    ++dots;
  }
  return dots == 1 || dots == 2;
}

}  // namespace

std::string encode_uri_component(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (is_alnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
        c == '(' || c == ')') {
      out.push_back(static_cast<char>(c));
    } else {
      append_escaped(out, c);
    }
  }
  return out;
}

std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    // After the first pair the text holds at least "?=", so later pairs get "&" even when names
    // and values are empty.
    out += out.empty() ? '?' : '&';
    out += form_encode(name);
    out += '=';
    out += form_encode(value);
  }
  return out;
}

std::expected<std::string, PathRefusal> format_path(std::string_view pattern,
                                                    std::initializer_list<std::string_view> params) {
  std::string out;
  auto next = params.begin();
  std::size_t at = 0;
  for (;;) {
    // The search runs over the pattern alone, so text put in for a parameter is never taken for a
    // slot. For "/v1/users/{}/mute" the slot is at 10 and the scan resumes at 12.
    const std::size_t slot = pattern.find("{}", at);
    out.append(pattern.substr(at, slot == std::string_view::npos ? std::string_view::npos : slot - at));
    if (slot == std::string_view::npos) break;
    if (next == params.end()) return std::unexpected(PathRefusal{"fewer parameters than the path needs"});
    if (auto reason = refusal_reason(*next)) return std::unexpected(PathRefusal{std::move(*reason)});
    out += encode_uri_component(*next++);
    at = slot + 2;
  }
  if (next != params.end()) return std::unexpected(PathRefusal{"more parameters than the path takes"});
  return out;
}

bool is_plain_request_target(std::string_view url) {
  for (unsigned char c : url) {
    if (is_control(c) || c == ' ' || c == '\\' || c == '#') return false;
  }
  // The path: after "scheme://authority", up to the query.
  std::size_t start = url.find("://");
  start = start == std::string_view::npos ? 0 : url.find('/', start + 3);
  if (start == std::string_view::npos) return true;
  // Without a "?" the length is far larger than what is left, and substr cuts it to the end of the
  // URL.
  const std::string_view path = url.substr(start, url.find('?', start) - start);
  std::size_t at = 0;
  while (at < path.size()) {
    // Here `at` stands on a "/" and the segment runs to the next one or to the end. In
    // "/v1/../admin" the segments start after 0, 3 and 6, and the second is refused. A trailing
    // "/" gives an empty segment, which passes.
    const std::size_t end = std::min(path.find('/', at + 1), path.size());
    if (is_dot_segment(path.substr(at + 1, end - at - 1))) return false;
    at = end;
  }
  return true;
}

}  // namespace tavik::api
