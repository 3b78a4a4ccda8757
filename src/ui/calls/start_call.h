#pragma once
// Starting a call from a chat. Until calls run here this only records the
// request.

#include <string_view>

namespace tavik::calls {

void start_call(std::string_view chat, bool video, bool is_group);

}  // namespace tavik::calls
