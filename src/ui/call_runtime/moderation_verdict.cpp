/*
 * Turns the server's moderation verdict into the shell's moderation state.
 * apply_moderation_verdict first turns away a verdict that is absent, for another app or out of
 * range, and only then reads appeal and expiry and hands everything over in one call. Group lock
 * frames use appeal_state_from as well, so both read appeal texts alike.
 */
#include "src/ui/call_runtime/moderation_verdict.h"

#include <limits>

#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/state/ui_flags/moderation_notices.h"

namespace tavik::call_runtime {

namespace {

constexpr std::string_view kThisApp = "chat";

// proto3 int64 cannot exceed the signed range, but a negative value is a
// uint64 beyond it that the sender wrote: no usable end, as the response gate
// reads it.
std::optional<std::int64_t> expiry_of(const wire::ModerationVerdict& verdict) {
  // A present 0 is kept as a time; only an absent or negative value gives none.
  if (!verdict.has_expires_at_ms() || verdict.expires_at_ms() < 0) return std::nullopt;
  return verdict.expires_at_ms();
}

// Serves the log line. With no default label, the compiler can point out a kind added later.
std::string_view appeal_text(const ui_flags::AppealStatus& appeal) {
  switch (appeal.kind) {
    case ui_flags::AppealStatus::Kind::Pending:
      return "pending";
    case ui_flags::AppealStatus::Kind::Rejected:
      return "rejected";
    case ui_flags::AppealStatus::Kind::NotAppealed:
      break;
  }
  return "none";
}

}  // namespace

// The match is exact, so "Pending" or an empty text gives NotAppealed, and the time is used only
// for a rejection.
ui_flags::AppealStatus appeal_state_from(std::string_view status, std::optional<std::int64_t> decided_at_ms) {
  if (status == "pending") return ui_flags::AppealStatus::pending();
  if (status == "rejected") return ui_flags::AppealStatus::rejected(decided_at_ms);
  return ui_flags::AppealStatus::not_appealed();
}

void apply_moderation_verdict(const wire::ModerationVerdict* verdict, std::string_view source) {
  if (verdict == nullptr) return;
  if (!verdict->app().empty() && verdict->app() != kThisApp) {
    realtime_log()->debug("moderation verdict for a different app — ignored frame_app={} this_app={}",
                          verdict->app(), kThisApp);
    return;
  }
  // Without this check a 3 would come out as neither banned nor restricted below, and so lift a
  // standing ban.
  if (verdict->verdict() > 2 || verdict->verdict() < 0) {
    realtime_log()->warn(
        "moderation verdict: unrecognised enum value — leaving the current state untouched verdict={} "
        "source={}",
        verdict->verdict(), source);
    return;
  }
  // At most one of the two is true; for 0 both are false, which lifts.
  const bool banned = verdict->verdict() == 2;
  const bool restricted = verdict->verdict() == 1;
  const auto appeal = appeal_state_from(
      verdict->appeal_status(),
      verdict->has_decided_at_ms() ? std::optional(verdict->decided_at_ms()) : std::nullopt);
  const auto expires = expiry_of(*verdict);
  realtime_log()->info(
      "moderation verdict applied from the wire source={} tavikaccountid={} banned={} restricted={} "
      "expires_at_ms={} "
      "permanent={} appeal_status={}",
      source, verdict->tavikaccountid(), banned, restricted, expires ? std::to_string(*expires) : "none",
      verdict->permanent(), appeal_text(appeal));
  ui_flags::apply_moderation_state(banned, restricted, expires, verdict->permanent(), appeal);
}

}  // namespace tavik::call_runtime
