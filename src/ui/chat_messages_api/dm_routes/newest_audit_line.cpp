#include "src/ui/chat_messages_api/dm_routes/newest_audit_line.h"

#include <cstdint>
#include <map>
#include <string>

#include "src/ui/body_markers/audit_line.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

// A message as the look left it: a change to it, or a message put before
// it or taken out, shows as another message in its place.
struct Mark {
  std::uint32_t id = 0;
  std::int64_t server_id = 0;
  std::int64_t sent_at = 0;
  std::string text;
};

Mark mark_of(const wire::ChatMessage& m) {
  return {.id = m.id(), .server_id = m.server_message_id(), .sent_at = m.sent_at_ts(), .text = m.text()};
}

bool same(const Mark& mark, const wire::ChatMessage& m) {
  return mark.id == m.id() && mark.server_id == m.server_message_id() && mark.sent_at == m.sent_at_ts() &&
         mark.text == m.text();
}

// What the last look through a chat's list found: the number of messages
// looked through (from the oldest), the newest of them, and the newest audit
// line among them with its text.
struct Looked {
  std::size_t size = 0;
  Mark newest;
  std::optional<std::size_t> line;
  std::string line_text;
};

veltra::GlobalState<std::map<std::string, Looked, std::less<>>> LOOKED;

// Whether `messages` holds what `looked` saw, unchanged, at its oldest end.
bool grown_from(const Looked& looked, const std::vector<wire::ChatMessage>& messages) {
  if (looked.size == 0 || messages.size() < looked.size) return false;
  if (!same(looked.newest, messages[looked.size - 1])) return false;
  return !looked.line || messages[*looked.line].text() == looked.line_text;
}

std::optional<std::size_t> newest_line_in(const std::vector<wire::ChatMessage>& messages, std::size_t from) {
  for (std::size_t i = messages.size(); i > from; --i)
    if (body_markers::is_chat_audit_line(messages[i - 1].text())) return i - 1;
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> newest_audit_line(std::string_view chat_id,
                                                  const std::vector<wire::ChatMessage>& messages) {
  auto& all = *LOOKED;
  auto it = all.find(chat_id);
  if (it == all.end()) it = all.emplace(std::string(chat_id), Looked{}).first;
  Looked& looked = it->second;
  if (messages.empty()) {
    looked = Looked{};
    return std::nullopt;
  }
  const bool grown = grown_from(looked, messages);
  std::optional<std::size_t> line = newest_line_in(messages, grown ? looked.size : 0);
  if (!line && grown) line = looked.line;
  if (!grown || looked.size != messages.size()) looked.newest = mark_of(messages.back());
  looked.size = messages.size();
  if (!grown || line != looked.line) looked.line_text = line ? messages[*line].text() : std::string();
  looked.line = line;
  if (!line) return std::nullopt;
  return std::string_view(messages[*line].text());
}

std::string_view audit_line_method(std::string_view line) {
  const std::size_t by = line.find(" by ");
  return by == std::string_view::npos ? std::string_view() : line.substr(by + 4);
}

}  // namespace tavik::api
