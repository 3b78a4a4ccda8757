/*
 * Draws the strip of reachability pills and carries out what a tap on one does. reachability_pills
 * builds a button for each entry of kReachabilityPaths, with reachability_on giving its look, and
 * hands taps to reachability_pill_tap by label. A tap either switches a findability path off and
 * explains it, opens the typed-phrase dialog, or just explains. The confirm functions finish the
 * turn-on that such a dialog began. Renders use read to follow the switches, while tap handlers
 * use peek.
 */
#include "src/ui/settings/home_settings/reachability.h"

#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::home_settings {

namespace {

// Like the other explanations here, this text marks its paragraphs with blank lines, which
// explanation_sheet keeps through white-space: pre-wrap.
constexpr std::string_view kFriendsListText =
    "Friends list \u2014 always on.\n\n"
    "Anyone you've accepted as a friend on Tavik can DM you and send you messages. This is the "
    "consenting-connection layer of the app: you opted in to each of them one at a time when you accepted "
    "their friend request, and we never auto-add people to your Friends list.\n\n"
    "There's no global switch to disable it because the only sensible way to \"turn off\" a friend is to "
    "remove that specific person (open their contact card \u2192 Already Friend \u2192 type-confirm to "
    "delete). "
    "A global \"block all my friends\" would lose information without any matching gain.\n\n"
    "Mutual friends can always reach you too. If you and someone share a friend in common \u2014 or one of "
    "your friends shares your contact card with them \u2014 their message comes through even when you've "
    "turned off username DMs or friend-requests-by-username. A mutual connection counts as an introduction, "
    "the same as a direct friend.";

constexpr std::string_view kPhoneNumberText =
    "Phone number \u2014 always on, and always wins.\n\n"
    "When your phone number is on your contact card, anyone who has that number saved in their phone's "
    "contacts can find you on Tavik under Friends \u2192 Phone and DM you or send a friend request. This is "
    "how Tavik works as a real-world address-book app: people who already know your number can reach you "
    "without you also having to add them first.\n\n"
    "Phone is the ULTIMATE override. If someone has your number, they can always reach you \u2014 regardless "
    "of any per-group Direct Message / Friend Request toggle, regardless of whether your Username switch is "
    "off, regardless of whether you share a group with them at all. The other findability paths (Username, "
    "group toggles, Nearby) can each be locked down independently, but the phone path is unconditional.\n\n"
    "It can't be disabled and the phone number can't be removed once set. If someone reaches out by phone "
    "and you'd rather not hear from them, block them from their contact card \u2014 that stops further DMs "
    "and friend requests from that specific person.";

// Nearby has no switch in this strip, so its text sends the user to the tab that has one.
constexpr std::string_view kNearbyText =
    "Nearby cannot be toggled on or off from here. Please go to the Nearby tab to toggle it.";

// Shown both when the username path has just been switched off and when reachability_explanation
// is asked for it.
constexpr std::string_view kUsernameText =
    "\u26a0 Keep this OFF to stay safe. A scammer could use your username to message you and try to scam "
    "you. Turn this ON only if you want scammers to be able to contact you.\n\n"
    "\u26a0 To scammers: do not try to scam people here. We turned this off on purpose to stop you. Tavik is "
    "for talking to family and friends.";

constexpr std::string_view kEmailText =
    "\u26a0 Find me by email is OFF by default.\n\n"
    "When ON, people who know your email can find your profile and start a chat with you. Same playing field "
    "as phone: if someone finds you by email, your email is shown to them in that 1-on-1 (and theirs to "
    "you) \u2014 exactly like phone-number discovery.\n\n"
    "Leave this OFF if you don't want strangers reaching you by email.";

// The e-mail switch lives in three places, changed together: the signal
// (which stores it), the user-state push and the server's own switch.
void change_email_findability(bool on) {
  // Set first, so that the pill changes at once without waiting for either of the two steps below.
  app_switches::DISCOVER_EMAIL.set(on);
  app_switches::schedule_user_state_push();
  // The task takes its own copy of the value because this function returns without waiting for the
  // request. The request's result is discarded, and the pill goes by the local signal.
  identity::spawn_for_session(
      [on]() -> veltra::Task<void> { (void)co_await api::set_allow_email_search(on); });
}

}  // namespace

bool reachability_on(ReachKind kind) {
  // There is no default case, so a compiler can warn when a new ReachKind is not handled here. The
  // return after the switch covers only a value outside the enum.
  switch (kind) {
    case ReachKind::LockedOn:
      return true;
    case ReachKind::StatusNearby:
      return app::NEARBY_VISIBLE.read();
    case ReachKind::Toggle:
      return app_switches::DISCOVER_USERNAME.read();
    case ReachKind::EmailToggle:
      return app_switches::DISCOVER_EMAIL.read();
  }
  return false;
}

// Labels are compared exactly, case included, and must stay equal to those in kReachabilityPaths.
// After a rename in the table alone, "E-mail" for example, the lookup would give an empty text.
std::string_view reachability_explanation(std::string_view label) {
  if (label == "Friends list") return kFriendsListText;
  if (label == "Phone number") return kPhoneNumberText;
  if (label == "Nearby") return kNearbyText;
  if (label == "Username") return kUsernameText;
  if (label == "Email") return kEmailText;
  return {};
}

// The label selects the branch, so "Username" and "Email" must match the table here as well.
// Turning off needs no confirmation; turning on changes no switch yet, it only opens the dialog.
void reachability_pill_tap(const HomeSettingsState& state, std::string_view label) {
  if (label == "Username") {
    if (app_switches::DISCOVER_USERNAME.peek()) {
      // The username switch has its own function in app_switches, whereas the e-mail switch goes
      // through change_email_findability above.
      app_switches::set_username_discoverability(false);
      state.info_text.set(std::string(kUsernameText));
    } else {
      // Cleared before the dialog opens, so a phrase typed last time can't leave "Turn on" enabled
      // from the start.
      state.username_phrase.set("");
      state.username_dialog_open.set(true);
    }
    return;
  }
  if (label == "Email") {
    // Same two paths as for the username, with the e-mail's own phrase and dialog signals.
    if (app_switches::DISCOVER_EMAIL.peek()) {
      change_email_findability(false);
      state.info_text.set(std::string(kEmailText));
    } else {
      state.email_phrase.set("");
      state.email_dialog_open.set(true);
    }
    return;
  }
  // Friends list, Phone number and Nearby end up here, and no switch is touched.
  state.info_text.set(std::string(reachability_explanation(label)));
}

// Does not check the phrase itself; phrase_dialog does that before it runs its action. The typed
// phrase is left in place, since the next opening clears it.
void confirm_username_findability(const HomeSettingsState& state) {
  app_switches::set_username_discoverability(true);
  state.username_dialog_open.set(false);
}

// Goes through the same helper as turning off, so the signal, the user-state push and the server
// call can't get out of step between the two directions.
void confirm_email_findability(const HomeSettingsState& state) {
  change_email_findability(true);
  state.email_dialog_open.set(false);
}

veltra::Element reachability_pills(const HomeSettingsState& state) {
  using namespace veltra::html;
  std::vector<veltra::Element> pills;
  for (std::size_t i = 0; i < kReachabilityPaths.size(); ++i) {
    const ReachabilityPath& path = kReachabilityPaths[i];
    // Read during the render, so the strip is drawn again when one of these switches changes.
    const bool on = reachability_on(path.kind);
    std::string css =
        "display: inline-flex; align-items: center; gap: 3px; padding: 6px 8px; border: none; cursor: "
        "pointer; "
        "white-space: nowrap; font-size: 10px; font-weight: 700; ";
    css += on ? "background: #3F4147; color: #DBDEE1; " : "background: transparent; color: #72767D; ";
    // A divider stands between neighbours only: with five paths, i = 4 gives 4 + 1 == 5 and the
    // last pill gets none.
    css += i + 1 == kReachabilityPaths.size() ? "border-right: none;" : "border-right: 0.5px solid #4E5058;";
    // The handler keeps the label as a string_view, which is sound because the labels are literals
    // in a constexpr table and outlive the render. Only the LockedOn pills carry a padlock;
    // Nearby, which can't be changed here either, has none.
    pills.push_back(
        button({key("home-dm-" + std::string(path.label)), attr("data-on", on ? "true" : "false"), style(css),
                on_click([state, label = path.label] { reachability_pill_tap(state, label); })},
               span({style("white-space: nowrap;")}, std::string(path.label)),
               path.kind == ReachKind::LockedOn
                   ? span({class_("home-dm-lock"), style("display: inline-flex; width: 12px; height: 12px;"),
                           dangerous_inner_html(components::icon(components::Icon::Padlock,
                                                                 {.size = 12, .stroke_width = "2.5"}))})
                   : veltra::empty()));
  }
  // The pills have square corners, and overflow: hidden clips them to the strip's rounded edge.
  return div({style("display: inline-flex; flex-wrap: nowrap; gap: 0; border-radius: 8px; overflow: hidden; "
                    "border: 0.5px solid #4E5058;")},
             std::move(pills));
}

}  // namespace tavik::home_settings
