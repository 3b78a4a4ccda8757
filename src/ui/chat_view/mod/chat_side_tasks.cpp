#include "src/ui/chat_view/mod/chat_side_tasks.h"

#include "src/ui/calls/start_call.h"

namespace tavik::chat_view {

veltra::Task<void> resolve_open_dm_room(ChatViewState /*state*/, std::string /*chat_id*/) { co_return; }

void start_voice_call(const std::string& chat, bool is_group) { calls::start_call(chat, false, is_group); }
void start_video_call(const std::string& chat, bool is_group) { calls::start_call(chat, true, is_group); }

}  // namespace tavik::chat_view
