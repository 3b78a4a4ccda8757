#pragma once
// How the user reached each direct message in this run (the start method),
// recorded by chat opening and the message send. In memory only. Main
// thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::dm_genesis {

using DmStartMethods = std::map<std::string, std::string, std::less<>>;

namespace detail {
inline DmStartMethods no_start_methods() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<DmStartMethods> DM_START_METHODS{detail::no_start_methods};

// Nothing for a blank chat id; the method is trimmed and a blank one is
// recorded as "username".
void remember_dm_start_method(std::string_view chat_id, std::string_view method);

std::optional<std::string> dm_start_method_for(std::string_view chat_id);

}  // namespace tavik::dm_genesis
