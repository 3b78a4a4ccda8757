#pragma once
// The computed texts of the settings root: the rows' subtitles, the storage
// size, the private account ID and the product web site's addresses. Pure
// functions of what they are given, plus the readers that take the stored
// values (each read subscribes, so a render that asks follows a change).
// Main thread only for the readers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/birthday/birthday.h"
#include "src/ui/contacts/lobby_location/proto/lobby_location.pb.h"

namespace tavik::settings {

// "0 B" below 1; up to four divisions by 1024: "1023 B", "1.5 KB", "1024.0 TB".
std::string storage_used_text(std::uint64_t bytes);

// The OCD row: whether any per-action gate switch is on.
std::string pin_gate_summary(bool any_gate_on);
// "Jul 4 1990"; "?" for a month outside 1 to 12; "Not set yet ..." without a year.
std::string birthday_summary(const std::optional<birthday::BirthdayParts>& parts);
// Place, else label, else "lat, lng" with four decimals; "Not set" without one.
std::string location_summary(const std::optional<store::LobbyLocation>& location);

// The private account ID of the footer: the cached record's id when it is
// not blank, else the session's, both trimmed; none when neither has one.
std::optional<std::string> private_account_id(std::optional<std::string_view> cached_record_id,
                                              std::optional<std::string_view> session_id);

// "https://" + the configured product site host + `path` ("/terms/", "/").
std::string product_site_url(std::string_view path);

// The readers over the stored values.
bool any_ocd_gate_on();
std::string current_birthday_summary();
std::string current_location_summary();
// The storage line's size part: "—" without a cached account record.
std::string current_storage_text();
std::optional<std::string> current_private_account_id();

}  // namespace tavik::settings
