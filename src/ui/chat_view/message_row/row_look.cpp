/*
 * Decides what a message row is looked up by, which shape it takes and what its status slot says.
 * The functions keep no state and work from their arguments alone. The id helpers test whether a
 * field is present, not its value, and differ in which ids they fall back to.
 */
#include "src/ui/chat_view/message_row/row_look.h"

#include <fmt/format.h>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/state/message_texts/censored_text.h"

namespace tavik::chat_view::message_row {

namespace {
// Expects a trimmed id; the comparison is exact, so " home " would pass as a real chat.
bool names_no_chat(std::string_view id) { return id.empty() || id == "home" || id == "self"; }
}  // namespace

std::string effective_chat_id(const wire::ChatMessage& m, std::string_view chat_id,
                              const std::optional<std::string>& own_notes_id) {
  if (m.has_source_chat_id()) {
    const std::string_view source = models::trim_white_space(m.source_chat_id());
    if (!names_no_chat(source)) return std::string(source);
  }
  const std::string_view chat = models::trim_white_space(chat_id);
  if (!names_no_chat(chat)) return std::string(chat);
  if (own_notes_id) return *own_notes_id;
  // Returned untrimmed: source " home " with chat "self" gives " home " when signed out, but the
  // own notes id when there is one.
  return m.has_source_chat_id() ? m.source_chat_id() : std::string(chat_id);
}

std::optional<std::int64_t> censor_message_id(const wire::ChatMessage& m) {
  if (m.has_server_message_id()) return m.server_message_id();
  if (m.has_source_message_id()) return m.source_message_id();
  return std::nullopt;
}

std::int64_t message_number(const wire::ChatMessage& m) { return censor_message_id(m).value_or(m.id()); }

// Skips the source id, unlike message_number: with source id 44, local id 5 and no server id, the
// key holds 5 while message_number gives 44.
std::pair<std::string, std::int64_t> revealed_key(const wire::ChatMessage& m, std::string_view chat_id) {
  return {std::string(chat_id), m.has_server_message_id() ? m.server_message_id() : std::int64_t{m.id()}};
}

bool is_censorship_sentence(std::string_view text) {
  return models::trim_white_space(text) == message_texts::kCensoredPlaceholder;
}

RowShape row_shape(const ShapeInputs& in) {
  // Comes first so that revealing a blocked sender does not uncover a censored message.
  if (in.censored) return RowShape::Censored;
  if (in.blocked_sender && !in.revealed) return RowShape::Blocked;
  if (in.system && in.system_row_flag) return RowShape::SystemPill;
  return RowShape::Full;
}

std::string cut_reason(std::string_view reason) {
  // Counts characters, not bytes. A reason of 48 fits as it is, since 47 and the ellipsis take 48
  // as well.
  if (models::char_count(reason) <= 48) return std::string(reason);
  return models::shortened(reason, 47);
}

std::string_view status_text(Delivery delivery, bool self_chat) {
  if (self_chat) return "self";
  switch (delivery) {
    case Delivery::Read:
      return "read";
    case Delivery::Delivered:
      return "delivered";
    // Leaves the switch for the final return, which also covers a value outside the enum.
    case Delivery::Sent:
      break;
  }
  return "sent";
}

WaitingLabel waiting_label(const std::optional<std::string>& last_error) {
  if (last_error) {
    // The label gets the cut reason, the tooltip the whole error.
    return {
        fmt::format("\U0001F550 waiting \u2014 {}", cut_reason(*last_error)),
        fmt::format("{}. Saved on your device and will send automatically once this resolves.", *last_error)};
  }
  return {"\U0001F550 waiting for connection",
          "Waiting for internet connection. This message is saved on your device and will send automatically "
          "once you're back online."};
}

}  // namespace tavik::chat_view::message_row
