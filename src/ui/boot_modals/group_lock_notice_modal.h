#pragma once
// A locked group, while GROUP_LOCK_NOTICE holds one: which group and the
// appeal. Main thread only.

#include <string>
#include <string_view>

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

// From the trimmed name and handle: "<name> (<handle>) has been locked,
// please appeal.", without " (<handle>)" when the handle is empty, and
// "This group has been locked." when the name is empty.
std::string group_lock_text(std::string_view group_name, std::string_view group_handle);

// "Got it" and the backdrop clear GROUP_LOCK_NOTICE.
veltra::Element GroupLockNoticeModal();

}  // namespace tavik::boot_modals
