#pragma once
// The "Birthday" settings page. Outside Law Enforcement mode: the birthday
// picker over three field texts that follow the stored birthday, saving
// through set_birthday and showing its refusal. In Law Enforcement mode: the
// inspected account's birthday, read only. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/settings/sub_pages/sub_page_states.h"
#include "veltra/vdom/element.h"

namespace tavik::settings_sub_pages {

// Writes the parts of PROFILE_BIRTHDAY into the field texts, without
// leading zeros (empty for a part that is absent), each only when it differs.
void sync_birthday_fields(const BirthdayFields& f);

// The picker's change: each field parsed as it stands as an unsigned number;
// any that does not parse means no save.
void on_birthday_save(const BirthdayFields& f);

// The inspected birthday's title: "Mar 05 2001" from "2001-03-05" ("?" for a
// month outside 1 to 12); "Not set" unless ten characters in three parts.
std::string le_birthday_title(std::string_view text);
// "Confirmed — <age>", "Confirmed" (no set time) or "Not confirmed".
std::string le_birthday_line(bool confirmed, std::int64_t set_at_ms);

veltra::Element birthday_page(const BirthdayFields& f);

}  // namespace tavik::settings_sub_pages
