#pragma once
// The account id the notices show and copy. Main thread only.

#include <string>
#include <string_view>

namespace tavik::boot_modals {

inline constexpr std::string_view kUnknownAccountId = "(unknown — sign out and back in)";

// The cached account record's id, or kUnknownAccountId without one.
std::string notice_account_id();

// "Copy ID": onto the desktop's clipboard (nothing where there is none);
// the modal stays open.
void copy_account_id(const std::string& id);

}  // namespace tavik::boot_modals
