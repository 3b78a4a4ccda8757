/*
 * Gives notes and Home events their message ids in the notes chat and turns a Home event into a
 * chat message. Ids are an offset plus the local id, added in 64 bits and then capped to 32. An
 * event is either a chat-audit line, passed through early, or an ordinary event whose text is
 * rewritten around its recipient when it names one.
 */
#include "src/ui/state/self_notes_sync/notes_chat_messages.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::self_notes {

namespace {

constexpr std::uint64_t kLowNoteOffset = 60'000;
constexpr std::uint32_t kLowNoteLimit = 10'000;
constexpr std::uint64_t kHighNoteOffset = std::uint64_t{1} << 31;
constexpr std::uint64_t kHomeEventOffset = 70'000;

// The sum arrives in 64 bits, so a large id stops at 4,294,967,295 instead of wrapping round to a
// small one.
std::uint32_t capped(std::uint64_t id) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(id, std::numeric_limits<std::uint32_t>::max()));
}

// Searches the original text only, so inserted text is never matched again. `from` must not be
// empty: the search would then find it at the same place for ever.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    out.append(text.substr(at, found - at)).append(to);
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::uint32_t self_note_message_id(std::uint32_t note_id) {
  // Note 9,999 gets 69,999, the last id below the Home events; note 10,000 jumps to 2,147,483,648.
  return capped((note_id < kLowNoteLimit ? kLowNoteOffset : kHighNoteOffset) + note_id);
}

wire::ChatMessage home_event_chat_message(const store::HomeEventRecord& event) {
  wire::ChatMessage message;
  message.set_id(capped(kHomeEventOffset + event.id()));
  message.set_sent_at_ts(event.created_at());
  message.set_time(device_time::format_time_ago(event.created_at()));
  if (body_markers::starts_with_chat_audit(event.text())) {
    message.set_text(event.text());
    return message;
  }
  if (event.has_source_chat_id()) message.set_source_chat_id(event.source_chat_id());
  if (event.has_source_message_id()) message.set_source_message_id(event.source_message_id());
  const std::string_view recipient = models::trim_white_space(event.recipient_name());
  if (recipient.empty()) {
    message.set_text(event.text());
    return message;
  }
  const std::string label = member_names::member_label(recipient);
  // The recipient is replaced before the colons, since a name containing a colon would no longer
  // be found afterwards. Colons within the label change as well.
  const std::string text = replace_all(replace_all(event.text(), recipient, label), ":", " \u2014");
  // Cuts the label at " @", so "Ann Lee @ann_l" gives "Ann Lee"; a label without it is used whole.
  std::string_view name = models::trim_white_space(std::string_view(label).substr(0, label.find(" @")));
  if (name.empty()) name = label;
  message.set_text(std::string(name).append(": ").append(text));
  return message;
}

}  // namespace tavik::self_notes
