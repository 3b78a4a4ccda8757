/*
 * Recognises a forward line at the end of a body, and writes one. Parsing, stripping and writing
 * all go through one finder that works on views of the body; the parser copies them into an owned
 * header, while the stripper hands its view on. The writer strips first, so forwarding a forwarded
 * copy replaces the line instead of stacking a second one.
 */
#include "src/ui/body_markers/forward_header.h"

#include <fmt/format.h>
#include <string.h>

#include "src/models/chat_ids.h"
#include "src/models/decimal.h"
#include "src/models/white_space.h"

namespace tavik::body_markers {

namespace {

constexpr std::string_view kForwardOpen = "[fwd:";

// Hyphens must stand at 8, 13, 18 and 23 (the 8-4-4-4-12 layout) and lower-case hex digits
// elsewhere; the version digit is not checked.
bool is_lower_hyphenated_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

bool is_forward_source_chat(std::string_view chat) {
  return chat == "self" || chat == "home" || models::is_dm_chat_id(chat) || is_lower_hyphenated_uuid(chat);
}

// Where the last "[fwd:" starts. Most texts hold no '[' at all, and a search
// for the one byte passes over them faster than one for the whole marker.
std::size_t last_forward_open(std::string_view t) {
  std::size_t end = t.size();
  // Only the first end bytes are searched, so moving end to a "[" that failed leaves it out of the
  // next round. In "[fwd:self|1] [x" the "[" at 13 fails and the one at 0 is returned.
  while (const void* found = memrchr(t.data(), '[', end)) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - t.data());
    if (t.substr(at).starts_with(kForwardOpen)) return at;
    end = at;
  }
  return std::string_view::npos;
}

// Its views point into the body given to find_forward_line and must not outlive that storage.
struct ForwardLine {
  std::string_view text;
  std::string_view chat;
  std::int64_t message_id;
};

std::optional<ForwardLine> find_forward_line(std::string_view body) {
  const std::string_view t = models::trim_end_white_space(body);
  // The last "[fwd:": a body that quotes one before its own forward line
  // still names its source.
  const auto open = last_forward_open(t);
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view rest = t.substr(open + kForwardOpen.size());
  // Trailing blanks are already gone, so "]" has to be the very last character; "[fwd:self|42]
  // tail" ends here.
  if (!rest.ends_with(']')) return std::nullopt;
  rest.remove_suffix(1);
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::string_view chat = rest.substr(0, bar);
  if (!is_forward_source_chat(chat)) return std::nullopt;
  // A number outside the signed 64-bit range, such as 9223372036854775808, makes the whole line
  // invalid.
  const auto message_id = models::parse_i64(rest.substr(bar + 1));
  if (!message_id) return std::nullopt;
  std::string_view text = t.substr(0, open);
  while (text.ends_with('\n') || text.ends_with('\r')) text.remove_suffix(1);
  return ForwardLine{text, chat, *message_id};
}

}  // namespace

std::optional<ForwardHeader> parse_forward_header(std::string_view body) {
  auto line = find_forward_line(body);
  if (!line) return std::nullopt;
  return ForwardHeader{std::string(line->chat), line->message_id, std::string(line->text)};
}

std::string_view forward_stripped_text(std::string_view body) {
  auto line = find_forward_line(body);
  return line ? line->text : body;
}

// For the copy to parse back, source_chat must be one that is_forward_source_chat accepts.
std::string forward_body(std::string_view body, std::string_view source_chat,
                         std::int64_t source_message_id) {
  const std::string_view text = forward_stripped_text(body);
  if (text.empty()) return fmt::format("[fwd:{}|{}]", source_chat, source_message_id);
  return fmt::format("{}\n[fwd:{}|{}]", text, source_chat, source_message_id);
}

}  // namespace tavik::body_markers
