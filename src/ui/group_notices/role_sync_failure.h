#pragma once
// The message of the last role, power, colour or channel-access write that
// gave up; none while nothing is to be shown. A second failure before the
// user dismissed the first replaces its text. Not stored. Main thread only.

#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::group_notices {

inline veltra::GlobalSignal<std::optional<std::string>> ROLE_SYNC_FAILURE{
    []() -> std::optional<std::string> { return std::nullopt; }};

void show_role_sync_failure(std::string message);

}  // namespace tavik::group_notices
