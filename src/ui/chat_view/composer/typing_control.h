#pragma once
// The user's own typing signal to the open chat's other participants: at
// most one typing frame per 2,500 ms per chat, a stop frame when the text is
// cleared, when the user starts typing in another chat (for the previous
// one) and when the chat view goes. Never for "home" or "self". The chat the
// user is typing in is per-account state. Main thread only.

#include <cstdint>
#include <string_view>

namespace tavik::chat_view {

inline constexpr std::int64_t kTypingFrameIntervalMs = 2'500;

// Typing frames are sent for real chats only.
bool typing_applies(std::string_view chat_id);

// The composer's text changed in `chat_id`: empty stops typing there; text
// sends a typing frame unless one went for the chat less than 2,500 ms ago.
void note_composer_typing(std::string_view chat_id, bool has_text);

// When the user is typing in exactly this chat: forgets it and sends the stop
// frame. Otherwise nothing.
void stop_typing(std::string_view chat_id);

}  // namespace tavik::chat_view
