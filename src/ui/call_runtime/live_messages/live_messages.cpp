/*
 * Stores each chat's messages as compact records in a ring and builds the full message again only
 * on reading. A delivered text is packed into its record's single buffer, with the sizes telling
 * its parts apart; a message given whole is held behind a shared pointer instead. Both ways take
 * their record from the same ring step, so order and cap hold across the two.
 */
#include "src/ui/call_runtime/live_messages/live_messages.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace tavik::call_runtime {

namespace {

wire::ChatMessage chat_message_of(const LiveText& message) {
  wire::ChatMessage m;
  m.set_text(message.text.data(), message.text.size());
  m.set_sender_id(message.sender_id.data(), message.sender_id.size());
  m.set_sender_name(message.sender_name.data(), message.sender_name.size());
  if (message.client_nonce) m.set_client_nonce(message.client_nonce->data(), message.client_nonce->size());
  m.set_is_delivered(true);
  m.set_sent_at_ts(message.sent_at_ts);
  m.set_server_message_id(message.server_message_id);
  return m;
}

}  // namespace

// The record comes back with its former contents once the ring is full, so each append must set
// whatever message() will look at.
LiveList::Record& LiveList::next() {
  if (slots_.size() < kLiveMessagesPerChat) {
    // Grown as a vector would, but never past the cap.
    if (slots_.size() == slots_.capacity())
      slots_.reserve(std::min(kLiveMessagesPerChat, std::max<std::size_t>(8, 2 * slots_.capacity())));
    return slots_.emplace_back();
  }
  Record& record = slots_[oldest_];
  oldest_ = (oldest_ + 1) % slots_.size();
  return record;
}

void LiveList::append(const LiveText& message) {
  const std::size_t sizes = message.text.size() + message.sender_id.size() + message.sender_name.size() +
                            (message.client_nonce ? message.client_nonce->size() : 0);
  // The part sizes are kept in 32 bits; a longer message is stored whole rather than cut.
  if (sizes > std::numeric_limits<std::uint32_t>::max()) return append(chat_message_of(message));
  Record& record = next();
  // message() looks at this pointer first, so one left from the record's former message would hide
  // the new texts.
  record.other.reset();
  record.server_message_id = message.server_message_id;
  record.sent_at_ts = message.sent_at_ts;
  record.text_size = static_cast<std::uint32_t>(message.text.size());
  record.sender_id_size = static_cast<std::uint32_t>(message.sender_id.size());
  record.sender_name_size = static_cast<std::uint32_t>(message.sender_name.size());
  record.has_nonce = message.client_nonce.has_value();
  // Written in place: the buffer is kept when it is large enough.
  record.texts.resize_and_overwrite(sizes, [&](char* out, std::size_t) {
    for (const std::string_view part : {message.text, message.sender_id, message.sender_name,
                                        message.client_nonce.value_or(std::string_view())}) {
      if (!part.empty()) out = std::copy(part.begin(), part.end(), out);
    }
    return sizes;
  });
}

void LiveList::append(const wire::ChatMessage& message) {
  // The right side is evaluated first, so a copy that throws leaves the ring as it was. Old texts
  // and sizes may remain, unread while the pointer is set.
  next().other = std::make_shared<const wire::ChatMessage>(message);
}

wire::ChatMessage LiveList::Record::message() const {
  if (other) return *other;
  const std::string_view all = texts;
  // For "hi", "u1", "Ann" and nonce "n7" the buffer is "hiu1Annn7": the name starts at 4 and the
  // nonce at 7, running to the end. The flag tells an empty nonce from none.
  const std::size_t name_at = text_size + sender_id_size;
  const std::size_t nonce_at = name_at + sender_name_size;
  return chat_message_of({.text = all.substr(0, text_size),
                          .sender_id = all.substr(text_size, sender_id_size),
                          .sender_name = all.substr(name_at, sender_name_size),
                          .server_message_id = server_message_id,
                          .sent_at_ts = sent_at_ts,
                          .client_nonce = has_nonce ? std::optional(all.substr(nonce_at)) : std::nullopt});
}

LiveList& live_list_of(LiveMessages& live, std::string_view chat_id) {
  return live.by_chat.try_emplace(chat_id).first->second;
}

void push_live_message(std::string_view chat_id, const LiveText& message) {
  LIVE_MESSAGES.with_mut([&](LiveMessages& live) { live_list_of(live, chat_id).append(message); });
}

}  // namespace tavik::call_runtime
