/*
 * Builds the short texts of the settings screen in two layers. The lower functions format only
 * what they are given, and the current_ functions at the end fetch the stored value, hand it down
 * and return the result. Missing input comes out as a placeholder text or nullopt, not as an
 * error.
 */
#include "src/ui/settings/screen/settings_texts.h"

#include <fmt/format.h>

#include <array>

#include "config/app_config.h"
#include "src/models/white_space.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::settings {

std::string storage_used_text(std::uint64_t bytes) {
  if (bytes < 1) return "0 B";
  static constexpr std::array<const char*, 5> kUnits{"B", "KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  std::size_t divisions = 0;
  // 1536 is divided once and gives "1.5 KB". The limit of four divisions keeps the index inside
  // kUnits, so larger sizes stay in TB.
  while (value >= 1024 && divisions < 4) {
    value /= 1024;
    ++divisions;
  }
  if (divisions == 0) return fmt::format("{} B", bytes);
  return fmt::format("{:.1f} {}", value, kUnits[divisions]);
}

std::string pin_gate_summary(bool any_gate_on) {
  return any_gate_on ? "Some gates ON \u00b7 per-action PIN protection"
                     : "Per-action PIN gates against accidental delete / edit";
}

std::string birthday_summary(const std::optional<birthday::BirthdayParts>& parts) {
  // A year below 1 counts as no birthday, even when month and day are filled in.
  if (!parts || parts->year < 1) return "Not set yet \u2014 required for Nearby & Global Lobby";
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* month = parts->month >= 1 && parts->month <= 12 ? kMonths[parts->month - 1] : "?";
  return fmt::format("{} {} {}", month, parts->day, parts->year);
}

std::string location_summary(const std::optional<store::LobbyLocation>& location) {
  if (!location) return "Not set";
  // An empty place or label falls through to the next choice; 51.5 and -0.12 alone give "51.5000,
  // -0.1200".
  if (!location->place().empty()) return location->place();
  if (!location->label().empty()) return location->label();
  return fmt::format("{:.4f}, {:.4f}", location->lat(), location->lng());
}

std::optional<std::string> private_account_id(std::optional<std::string_view> cached_record_id,
                                              std::optional<std::string_view> session_id) {
  // The order of this list is the order of preference. An id of white space alone is passed over
  // like a missing one.
  for (const auto& id : {cached_record_id, session_id}) {
    if (!id) continue;
    const std::string_view trimmed = models::trim_white_space(*id);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::nullopt;
}

std::string product_site_url(std::string_view path) {
  // The host is checked as a host name when the configuration loads; the
  // path is one of the fixed texts of the footer.
  return "https://" + config::app_config().login.legal_host + std::string(path);
}

bool any_ocd_gate_on() {
  bool any = false;
  // Read every switch, so the row follows each of them.
  for (std::string_view key : pin_gate::kOcdGateKeys) {
    // A key without a registered signal is skipped and counts as off.
    if (const auto* gate = pin_gate::OCD_GATE_SIGNALS.by_key(key); gate != nullptr && gate->read())
      any = true;
  }
  return any;
}

std::string current_birthday_summary() {
  return birthday_summary(birthday::parse_birthday(birthday::PROFILE_BIRTHDAY.read()));
}

std::string current_location_summary() {
  return location_summary(lobby_location::read_lobby_location_tracked());
}

std::string current_storage_text() {
  // The value is dropped on purpose: the read only subscribes the render, so the cached record is
  // loaded again after a revision change.
  profile::PROFILE_REVISION.read();
  const auto me = local_store::load_cached_me();
  return me ? storage_used_text(me->storage_used_bytes()) : std::string("\u2014");
}

std::optional<std::string> current_private_account_id() {
  profile::PROFILE_REVISION.read();
  const auto me = local_store::load_cached_me();
  const auto session = identity::load_account_session();
  // The views borrow from me and session, which must outlive the call; the result is a string of
  // its own.
  return private_account_id(
      me ? std::optional<std::string_view>(me->tavikaccountid()) : std::nullopt,
      session ? std::optional<std::string_view>(session->tavikaccountid()) : std::nullopt);
}

}  // namespace tavik::settings
