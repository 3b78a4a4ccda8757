/*
 * Draws the contacts screen: a top bar, a strip of four tabs and the body of the chosen one, which
 * is settings, friends, nearby or phone contacts. ContactsList creates the screen's signals,
 * starts the work done once per mount, registers the effects and then hands the signals to the
 * builder of the current tab. Builders call read() so that a change redraws the screen, while tap
 * handlers use peek() to get the value at the moment of the tap and set() to change it. In le mode
 * the friends come from the inspected account, and the visibility toggle and the device fetch are
 * refused.
 */
#include "src/ui/contacts/contacts_list/contacts_list.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/birthday/picker/birthday_picker.h"
#include "src/ui/birthday/sync/birthday_sync.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/toggle.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/tag_palette.h"
#include "src/ui/contact_sync/contact_ledger.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/contacts/contacts_list/contacts_rules.h"
#include "src/ui/contacts/contacts_list/contacts_tasks.h"
#include "src/ui/contacts/contacts_list/name_history.h"
#include "src/ui/presence_api/presence.h"
#include "src/ui/settings/settings_page.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::contacts_list {

using veltra::Element;
using veltra::Signal;

namespace {

// The index is the tab number held in CONTACTS_TAB, so the order must match the switch in
// ContactsList, and the loop in tab_strip must cover the same four entries.
constexpr std::string_view kSegments[] = {"Settings", "Friend List", "Nearby", "Phone"};
// The index is the value kept in ScreenState::gender. Entry 0 means no choice yet, and the Nearby
// checks test for it with gender != 0, so it must stay first.
constexpr std::string_view kGenders[] = {"Not set", "Male", "Female"};
// Serves both as the label of the first chip and as the filter value that lets every accepted
// friend through the tag test.
constexpr std::string_view kAllTag = "All";
constexpr std::string_view kAllColour = "#A0522D";
// The state of one mounted screen.
struct ScreenState {
  // Holds the tag in its own spelling, not the upper-case text on the chip, because it is compared
  // with palette tags and with the friend's tags.
  Signal<std::string> tag_filter;
  StatusSignal book_status;
  // Handed to fetch_contacts at mount and to fetch_device_contacts on a tap. The phone tab draws
  // its rows from here.
  RowsSignal synced;
  Signal<std::string> search;
  // An upper limit that grows by kPhoneRowsStep on each "Show more". It may exceed the number of
  // matching rows, so phone() clamps it before use.
  Signal<std::size_t> shown;
  // The dialog is open exactly while this holds a value.
  Signal<std::optional<HistoryDialog>> history;
  // Passed to the location probe, and emptied both before a new probe and when visibility is
  // switched off.
  Signal<std::optional<std::string>> location;
  StatusSignal nearby_status;
  // Set at mount when the expiry check reports true, and cleared once the user passes the checks
  // for switching visibility on again.
  Signal<bool> location_expired;
  Signal<std::uint8_t> gender;
  Signal<std::string> age_range;
  // The three birthday fields are text shared with the picker. An empty string stands for a part
  // that is not set.
  Signal<std::string> day;
  Signal<std::string> month;
  Signal<std::string> year;
  Signal<birthday::BirthdayList> open_list;
  // Turns the red hints on. It stays false until the user tries to become visible with something
  // missing, so a fresh screen does not open with complaints.
  Signal<bool> prompt;
};

// Braced initialisers run in the order written, and designated ones must follow the order of the
// struct's fields. A new signal therefore goes in the same position in both places.
ScreenState use_screen_state() {
  return {.tag_filter = veltra::use_signal(std::string(kAllTag)),
          .book_status = veltra::use_signal(std::optional<std::string>()),
          .synced = veltra::use_signal(std::vector<ContactRow>()),
          .search = veltra::use_signal(std::string()),
          .shown = veltra::use_signal(kPhoneRowsStep),
          .history = veltra::use_signal(std::optional<HistoryDialog>()),
          .location = veltra::use_signal(std::optional<std::string>()),
          .nearby_status = veltra::use_signal(std::optional<std::string>()),
          .location_expired = veltra::use_signal(false),
          .gender = veltra::use_signal(std::uint8_t{0}),
          .age_range = veltra::use_signal(std::string()),
          .day = veltra::use_signal(std::string()),
          .month = veltra::use_signal(std::string()),
          .year = veltra::use_signal(std::string()),
          .open_list = veltra::use_signal(birthday::BirthdayList::None),
          .prompt = veltra::use_signal(false)};
}

// Reads the clock at each call, so the toggle handler checks against the day of the tap even when
// the screen was drawn before midnight.
Today today() {
  const birthday::BirthdayParts t = birthday::local_today();
  return {.year = t.year, .month = t.month, .day = t.day};
}

// The effects below refill the same fields whenever they run. Comparing first means that an
// unchanged text causes no write, and so no further reaction from whatever reads the signal.
void set_if_changed(const Signal<std::string>& s, std::string value) {
  if (s.peek() != value) s.set(std::move(value));
}

// --- Top bar and tab strip -------------------------------------------------

Element top_bar(std::uint8_t tab, const ContactsListProps& p) {
  components::AppTopBarProps bar;
  bar.show_back = true;
  if (tab == 0) {
    // An empty page name means the settings root. With a page named "Privacy" the title is
    // "Privacy" and back clears the name; the next back, now at the root, leaves through
    // p.on_back.
    const std::string page = settings::SETTINGS_PAGE.read();
    bar.title = page.empty() ? std::string("Settings") : page;
    // On a settings page, back first returns to the settings root.
    bar.on_back = [back = p.on_back, had_page = !page.empty()] {
      // had_page is a copy from the last draw. The read() of SETTINGS_PAGE above redraws the bar
      // when the page changes, which replaces this handler with one that has the current value.
      if (had_page) {
        settings::SETTINGS_PAGE.set({});
      } else {
        back();
      }
    };
    bar.title_id = "settings-title";
    // The back button gets this id only on a page below the root, where it leads to the root
    // rather than out of the screen.
    if (!page.empty()) bar.back_id = "settings-back";
  } else {
    // Each segment is titled by its own name.
    bar.title = std::string(kSegments[std::min<std::size_t>(tab, std::size(kSegments) - 1)]);
    bar.title_id = "contacts-title";
    bar.on_back = p.on_back;
  }
  return veltra::component(components::AppTopBar, std::move(bar));
}

// A tap writes CONTACTS_TAB and nothing else. ContactsList reads that signal, so the title, the
// highlight and the body all change together.
Element tab_strip(std::uint8_t tab) {
  using namespace veltra::html;
  std::vector<Element> cells;
  for (std::uint8_t i = 0; i < 4; ++i) {
    const bool on = i == tab;
    // Separators go before each cell except the first, which gives three lines between four cells
    // and none at the edges.
    if (i > 0) cells.push_back(div({style("width: 1px; background: var(--tc-separator);")}));
    cells.push_back(div(
        {id(fmt::format("contacts-tab-{}", i)),
         style(fmt::format("flex: 1; text-align: center; font-size: 13px; font-weight: 600; padding: 10px 0; "
                           "cursor: pointer; color: {}; border-bottom: 2px solid {};",
                           on ? "var(--tc-accent)" : "var(--tc-text-secondary)",
                           on ? "var(--tc-accent)" : "transparent")),
         on_click([i] { CONTACTS_TAB.set(i); })},
        std::string(kSegments[i])));
  }
  return div(
      {style("display: flex; background: var(--tc-header-bg); border-bottom: 1px solid var(--tc-separator); "
             "flex-shrink: 0;")},
      std::move(cells));
}

// --- Friend List -----------------------------------------------------------

Element tag_badges(const std::vector<std::string>& tags, std::string_view font) {
  using namespace veltra::html;
  // Each badge takes its colour from the tag as stored, and only the visible text is put in upper
  // case.
  std::vector<Element> out;
  for (const std::string& tag : tags) {
    std::string upper = tag;
    // Only the ASCII letters a to z change, by subtracting 32: 'a' is 97 and becomes 65, 'A'.
    // Other bytes, including those of multi-byte UTF-8 characters, pass through untouched, so such
    // text is not broken.
    std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    out.push_back(
        span({class_("contacts-tag"), style(fmt::format("background: {}; color: white; {} padding: 1px 6px;",
                                                        friend_state::friend_tag_color(tag), font))},
             upper));
  }
  return span({style("display: inline-flex; border-radius: 999px; overflow: hidden;")}, std::move(out));
}

Element friend_row(const std::string& account, const store::CachedContact& profile,
                   const presence::PresenceMap& presence, std::int64_t now_s, const ContactsListProps& p) {
  using namespace veltra::html;
  const std::string username = profile.has_username() ? profile.username() : std::string();
  // The presence map is searched by username, or by account id for a profile without one.
  // Searching by id alone would find no entry for friends listed under their username.
  const std::string slug = username.empty() ? profile.tavikaccountid() : username;
  std::optional<Element> state;
  // A friend who is not in the map, or who is offline with no last-seen time, gets no state text,
  // because state stays empty.
  if (auto it = presence.find(slug); it != presence.end()) {
    if (it->second.online()) {
      state = span({style("color: var(--tc-accent); font-size: 12px;")}, "Online now");
    } else if (it->second.has_last_seen_unix()) {
      // Both times are in Unix seconds. With now_s at 1000 and a last-seen time of 940, the text
      // is made for an age of 60 seconds.
      state = span({style("color: var(--tc-text-secondary); font-size: 12px;")},
                   presence_age_text(now_s - it->second.last_seen_unix()));
    }
  }
  // Profiles built from the inspected account's graph carry no display name, so those rows show
  // the username.
  const std::string name = profile.display_name().empty() ? username : profile.display_name();
  std::vector<Element> second;
  if (!username.empty())
    second.push_back(
        span({style("font-size: 13px; font-weight: 500; color: var(--tc-text-secondary);")}, "@" + username));
  const std::vector<std::string> tags = friend_state::friend_tag_filter_list(account);
  if (!tags.empty()) {
    // The dot only separates the username from the badges, so it is left out when there is no
    // username before it.
    if (!second.empty()) second.push_back(span({style("color: var(--tc-text-secondary);")}, " • "));
    second.push_back(tag_badges(tags, "font-size: 10px; font-weight: 700;"));
  }
  return div(
      {class_("contacts-friend-row"), key(account),
       style("display: flex; align-items: center; gap: 12px; padding: 10px 16px; cursor: pointer; "
             "border-bottom: 1px solid var(--tc-separator);"),
       on_click([account, name, open = p.open_contact] {
         // Recorded before the contact opens. Repeated taps are harmless because an account that
         // already has a route keeps it. In le mode the row comes from the inspected account's
         // graph, so nothing is recorded.
         if (!le_mode::is_le_mode_active()) contacts::record_contact_source(account, "friend_request");
         open(account, name);
       })},
      veltra::component(components::Avatar, {.name = name, .account_id = account, .size = 40}),
      div({style("flex: 1; min-width: 0;")},
          div({style("display: flex; align-items: center; gap: 8px;")},
              div({class_("contacts-friend-name tc-nowrap-ellipsis"),
                   style("font-size: 16px; font-weight: 600; max-width: 50%;")},
                  name),
              div({style("margin-left: auto;")}, std::move(state))),
          second.empty() ? veltra::empty()
                         : div({style("display: flex; align-items: center; gap: 4px;")}, std::move(second))));
}

Element friend_list(const ScreenState& s, const ContactsListProps& p) {
  using namespace veltra::html;
  // Read here so that tapping a chip redraws both the chip outlines and the rows.
  const std::string filter = s.tag_filter.read();
  // "All" is placed ahead of the palette, so it is always the first chip and the one with the
  // rounded left end.
  std::vector<std::pair<std::string_view, std::string_view>> chips = {{kAllTag, kAllColour}};
  for (const auto& entry : friend_state::friend_tag_palette()) chips.emplace_back(entry.tag, entry.colour);
  std::vector<Element> chip_cells;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    const auto [tag, colour] = chips[i];
    std::string upper(tag);
    std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    // The data-tag attribute and the tap handler keep the original spelling, while the label shows
    // the upper-case copy. The handler owns its string, since tag is only a view. The first and
    // last chips round the outer corners, so the strip looks like one pill.
    chip_cells.push_back(div(
        {class_("contacts-tag-chip"), attr("data-tag", std::string(tag)),
         style(fmt::format(
             "background: {}; color: white; font-size: 8px; font-weight: 800; display: flex; "
             "align-items: center; justify-content: center; cursor: pointer; {}{}{}",
             colour, filter == tag ? "box-shadow: inset 0 0 0 2px rgba(255,255,255,0.85); z-index: 1;" : "",
             i == 0 ? "border-radius: 13px 0 0 13px;" : "",
             i + 1 == chips.size() ? "border-radius: 0 13px 13px 0;" : "")),
         on_click([sig = s.tag_filter, t = std::string(tag)] { sig.set(t); })},
        upper));
  }
  // The value itself is not needed. Reading the version redraws the list when the profile cache
  // changes, so a friend who was skipped below for lack of a profile can appear later.
  api::PROFILE_CACHE_VERSION.read();
  const presence::PresenceMap& presence = presence::PRESENCE_CACHE.read().entries;
  // Milliseconds are cut down to whole seconds to match last_seen_unix: 5999 ms becomes 5. All
  // rows of one draw share this time.
  const std::int64_t now_s = veltra::wall_clock_unix_ms() / 1000;
  // Read only for the redraw, so that badges and the filter below follow a change to a friend's
  // tags.
  friend_state::FRIEND_TAGS.read();
  std::vector<Element> rows;
  if (le_mode::is_le_mode_active()) {
    // The inspected account's friends, as its graph names them.
    if (const auto& graph = le_inspect_data::LE_INSPECT_FRIENDS.read()) {
      for (const models::FriendEntry& entry : graph->accepted_rich) {
        // The account id is the row's key and the argument for opening the contact, so an entry
        // without one cannot become a row.
        if (!entry.tavikaccountid || entry.tavikaccountid->empty()) continue;
        // Builds a stand-alone profile from the two fields used here, which lets friend_row serve
        // both modes.
        store::CachedContact profile;
        profile.set_tavikaccountid(*entry.tavikaccountid);
        if (entry.username) profile.set_username(*entry.username);
        rows.push_back(friend_row(*entry.tavikaccountid, profile, presence, now_s, p));
      }
    }
  } else {
    for (const std::string& account : friend_state::ACCEPTED_FRIENDS.read()) {
      auto profile = api::cached_profile(account);
      // A friend needs a cached profile to be drawn. Friends marked as deleted are left out even
      // while they are still in the accepted set.
      if (!profile || friend_state::is_deleted_friend(account)) continue;
      // The test for "All" comes first, so the tags are not looked up when no filter is active.
      if (filter != kAllTag && !friend_state::friend_tags_for(account, true).contains(filter)) continue;
      rows.push_back(friend_row(account, *profile, presence, now_s, p));
    }
  }
  // The chip grid has seven equal columns and is 26px high, so it is filled exactly by "All" plus
  // six palette tags. The rows scroll in their own box, which keeps the chips in place.
  return div(
      {id("contacts-friend-list"), style("display: flex; flex-direction: column; flex: 1; min-height: 0;")},
      div({style("display: grid; grid-template-columns: repeat(7, 1fr); height: 26px; margin: 10px 12px;")},
          std::move(chip_cells)),
      div({style("flex: 1; overflow-y: auto;")}, std::move(rows)));
}

// --- Nearby ----------------------------------------------------------------

Element nearby(const ScreenState& s) {
  using namespace veltra::html;
  // One date serves the whole draw, so the requirement check and the birth-year check below cannot
  // fall on different days.
  const Today t = today();
  const std::string stored = birthday::PROFILE_BIRTHDAY.read();
  const bool valid_birthday = birthday::has_valid_birthday(stored);
  const bool visible = app::NEARBY_VISIBLE.read();
  const std::uint8_t gender = s.gender.read();
  const std::string year = s.year.read();
  // Empty when everything needed for visibility is present, otherwise a text saying what is
  // missing. The toggle handler repeats this call with the values at the time of the tap.
  const auto requirement = nearby_requirements(gender != 0, year, stored, t);
  // Both conditions are needed: the user has tried to become visible, and something is still
  // missing. The hints vanish as soon as the last gap is filled, even though prompt is still true.
  const bool hints = s.prompt.read() && requirement.has_value();

  std::vector<Element> gender_cells;
  // The choice lives in the screen's own state, so a new mount starts again at 0, "Not set".
  for (std::uint8_t i = 0; i < 3; ++i) {
    gender_cells.push_back(
        button({type("button"), class_("nearby-gender"), attr("data-gender", std::string(kGenders[i])),
                style(fmt::format(
                    "border: none; padding: 6px 10px; font-size: 12px; cursor: pointer; background: {}; "
                    "color: {};",
                    gender == i ? "var(--tc-accent-fill)" : "var(--tc-input-bg)",
                    gender == i ? "white" : "var(--tc-text-primary)")),
                on_click([sig = s.gender, i] { sig.set(i); })},
               std::string(kGenders[i])));
  }
  const char* kHint = "color: #FF6B6B; font-size: 11px; font-weight: 600;";
  Element birthday_part;
  // With a valid stored birthday the strip shows the age ranges, which have no tap handler and
  // only mark the current one. Otherwise it shows the picker, which works on the screen's day,
  // month and year signals.
  if (valid_birthday) {
    std::vector<Element> ranges;
    const std::string chosen = s.age_range.read();
    for (std::string_view r : kAgeRanges)
      ranges.push_back(
          span({style(fmt::format("padding: 4px 6px; font-size: 11px; border-radius: 6px; {}",
                                  chosen == r ? "background: var(--tc-accent-fill); color: white;" : ""))},
               std::string(r)));
    birthday_part = div({}, div({style("font-size: 12px; font-weight: 700;")}, "Age"),
                        div({style("display: flex; flex-wrap: wrap; gap: 2px;")}, std::move(ranges)));
  } else {
    // hints can be on because of the gender alone. This separate test keeps the birthday hint away
    // when the stored birthday is already adult and confirmed.
    const bool birthday_missing = !birthday::is_adult_birthday(stored) || !birthday::birthday_confirmed();
    birthday_part =
        div({}, div({style("font-size: 12px; font-weight: 700;")}, "Birthday"),
            veltra::component(
                birthday::BirthdayPicker,
                {.day = s.day, .month = s.month, .year = s.year, .open = s.open_list, .on_change = {}}),
            hints && birthday_missing ? div({id("nearby-birthday-hint"), style(kHint)}, "Enter your birthday")
                                      : veltra::empty());
  }
  Element strip = div(
      {style(
          "display: flex; gap: 12px; padding: 12px 16px; align-items: flex-start; border-bottom: 1px solid "
          "var(--tc-separator);")},
      div({style("flex: 1;")}, div({style("font-size: 12px; font-weight: 700;")}, "My Gender"),
          div({style("display: flex; border-radius: 8px; overflow: hidden; width: fit-content;")},
              std::move(gender_cells)),
          hints && gender == 0 ? div({id("nearby-gender-hint"), style(kHint)}, "← Please select gender")
                               : veltra::empty(),
          birthday_part),
      div({style("display: flex; flex-direction: column; align-items: center; gap: 4px;")},
          div({style("font-size: 12px; font-weight: 700;")}, "Visible"),
          div({id("nearby-visible")},
              veltra::component(components::Toggle,
                                {.checked = visible, .on_change = [s] {
                                   // Checked before anything else, so a refused tap changes
                                   // neither the saved flag nor the screen's state.
                                   if (le_mode::is_le_mode_active()) {
                                     toast::show_toast(le_mode::kLeModeRefusalText);
                                     return;
                                   }
                                   // Saving the flag and scheduling the push are kept together, so
                                   // neither direction can do one without the other. Switching off
                                   // calls this directly, and the probe receives it as a callback.
                                   auto set_visible = [](bool on) {
                                     app::save_nearby_visible(on);
                                     app_switches::schedule_user_state_push();
                                   };
                                   // Switching off has no requirements: the flag is cleared, the
                                   // location is dropped and no probe runs. This branch must come
                                   // before the checks below, or a user with a missing field could
                                   // not turn visibility off.
                                   if (app::NEARBY_VISIBLE.peek()) {
                                     set_visible(false);
                                     s.location.set(std::nullopt);
                                     return;
                                   }
                                   // A returned value means that something is missing. The handler
                                   // then only turns the hints on, and the saved flag stays off.
                                   if (nearby_requirements(s.gender.peek() != 0, s.year.peek(),
                                                           birthday::PROFILE_BIRTHDAY.peek(), today())) {
                                     s.prompt.set(true);
                                     return;
                                   }
                                   // Clears the hints, the expiry notice, the last status and the
                                   // old location before the new probe starts, so results of an
                                   // earlier attempt do not stand beside the new one.
                                   s.prompt.set(false);
                                   s.location_expired.set(false);
                                   s.nearby_status.set(std::nullopt);
                                   s.location.set(std::nullopt);
                                   // Nothing in this handler sets the flag to true; that is left
                                   // to the probe through set_visible. The lambda captures copies
                                   // because set_visible is a local of the handler, which returns
                                   // without waiting for the probe.
                                   veltra::spawn([s, set_visible]() -> veltra::Task<void> {
                                     co_await probe_nearby_location(s.location, s.nearby_status, set_visible);
                                   });
                                 }}))));
  // The two notices are independent. When both apply, the expiry notice comes first.
  std::vector<Element> notices;
  if (s.location_expired.read())
    notices.push_back(
        div({id("nearby-expired"), style("margin: 10px 16px; padding: 10px; border-radius: 8px; background: "
                                         "rgba(250, 166, 26, 0.15); color: #FAA61A; font-size: 12px;")},
            "Your location is over 30 days old, so Nearby was turned off. Toggle Visible on again "
            "to refresh your location."));
  if (auto status = s.nearby_status.read())
    notices.push_back(
        div({id("nearby-status"), style("margin: 10px 16px; padding: 10px; border-radius: 8px; background: "
                                        "rgba(237, 66, 69, 0.15); color: #FF6B6B; font-size: 12px;")},
            *status));
  Element body;
  if (gender != 0 && plausible_birth_year(year, t.year) && visible) {
    body = div({}, div({id("nearby-count"), style("padding: 8px 16px; font-weight: 700;")}, "0 people found"),
               div({style("padding: 0 16px; font-size: 12px; color: var(--tc-text-secondary);")},
                   "Sorted by distance"));
  } else {
    // Shows the missing requirement if there is one. When nothing is missing, the fallback text
    // asks the user to turn visibility on.
    body = div(
        {id("nearby-message"),
         style("text-align: center; padding: 32px 24px; color: var(--tc-text-secondary); font-size: 14px;")},
        requirement.value_or("Turn on visibility to discover people nearby."));
  }
  return div({id("contacts-nearby"), style("flex: 1; overflow-y: auto;")}, std::move(strip),
             std::move(notices), std::move(body));
}

// --- Phone -----------------------------------------------------------------

void open_message(const ContactRow& row, const ContactsListProps& p) {
  // A number can be marked as on the platform before its account is known. No chat can be
  // addressed then, so the user gets a notice and open_chat is not called.
  if (row.account.empty()) {
    ui_flags::DM_RESOLVE_NOTICE.set(std::string(ui_flags::kDmResolveAccountSyncing));
    return;
  }
  // The chat id is derived from the peer's account and may be absent. That case shows the retry
  // notice instead of opening a chat.
  auto chat = chat_local::dm_chat_id_for_peer(row.account);
  if (!chat) {
    ui_flags::DM_RESOLVE_NOTICE.set(std::string(ui_flags::kDmResolveRetry));
    return;
  }
  // The hint ties the chat id to the account and the phone number. It is stored before open_chat,
  // so it is already in place when the chat opens.
  api::remember_dm_peer_hint(*chat, "phone number", row.account, row.phone);
  // The chat's title is the name in the row, or the phone number when the row has no name.
  p.open_chat(*chat, row.name.empty() ? row.phone : row.name);
}

Element phone_row(const ContactRow& row, const contact_sync::ContactLedgerMap& ledger, const ScreenState& s,
                  const ContactsListProps& p) {
  using namespace veltra::html;
  // Stays null when the ledger has no entry for this number, so each later use tests it first. The
  // lookup goes through phone_key rather than the number's raw text.
  const contact_sync::ContactLedgerEntry* entry = nullptr;
  if (auto it = ledger.entries().find(contact_sync::phone_key(row.phone)); it != ledger.entries().end())
    entry = &it->second;
  // The name is chosen in three steps: the ledger's current name, the row's own name, then the
  // phone number. A name made only of white space counts as missing: a ledger name of "  " with a
  // row name of "Ann" shows "Ann". The chosen text itself is not trimmed.
  std::string name = entry && !models::trim_white_space(entry->current_name()).empty() ? entry->current_name()
                                                                                       : std::string();
  if (name.empty()) name = !models::trim_white_space(row.name).empty() ? row.name : row.phone;
  // Takes the row's own sync time, then the ledger's first pull, then 0, which hides the date. A
  // row with 0 and a ledger entry with 5000 gives 5000; without a ledger entry it gives 0.
  const std::int64_t at = row.synced_at_ms > 0 ? row.synced_at_ms : entry ? entry->first_pulled_at_ms() : 0;
  // A number on the platform gets "Message" and the others get "Invite". Both handlers capture a
  // copy of the row, because the reference points into the synced list, which may be replaced
  // before the tap.
  Element action =
      row.on_platform
          ? button({type("button"), class_("contacts-message"),
                    style("border: none; border-radius: 8px; padding: 6px 12px; background: "
                          "var(--tc-accent-fill); "
                          "color: white; font-weight: 700; cursor: pointer;"),
                    on_click([row, p] { open_message(row, p); })},
                   "Message")
          : button(
                {type("button"), class_("contacts-invite"),
                 style(
                     "border: 1px solid var(--tc-accent); border-radius: 8px; padding: 6px 12px; background: "
                     "none; color: var(--tc-accent); font-weight: 700; cursor: pointer;"),
                 on_click([row] { sms_invite(row); })},
                "Invite");
  return div(
      {class_("contacts-phone-row"), key(row.phone),
       style("display: flex; align-items: center; gap: 12px; padding: 10px 16px; border-bottom: 1px solid "
             "var(--tc-separator);")},
      veltra::component(components::Avatar, {.name = name, .size = 40}),
      div({style("flex: 1; min-width: 0;")},
          div({style("display: flex; align-items: center; gap: 6px;")},
              span({class_("contacts-phone-name"), style("font-size: 15px; font-weight: 500;")}, name),
              row.on_platform
                  ? span({style("font-size: 9px; font-weight: 800; padding: 2px 6px; border-radius: 6px; "
                                "background: rgba(67, 181, 129, 0.18); color: #43B581;")},
                         "ON TAVIK")
                  : veltra::empty()),
          div({style("font-size: 13px; color: var(--tc-text-secondary);")}, row.phone),
          div({style("font-size: 11px; color: var(--tc-text-secondary); display: flex; gap: 8px;")},
              at > 0 ? span({style("opacity: 0.85;")}, format_ms(at)) : veltra::empty(),
              span({class_("contacts-history-link"), style("cursor: pointer; color: var(--tc-accent);"),
                    on_click([row, name, sig = s.history] { sig.set(history_of(row, name)); })},
                   "🕓 history"))),
      std::move(action));
}

Element phone(const ScreenState& s, const ContactsListProps& p) {
  using namespace veltra::html;
  // Reading the list, the search text and the limit here makes the tab redraw after a fetch, a
  // keystroke or a tap on "Show more".
  const std::vector<ContactRow>& synced = s.synced.read();
  const std::string search = s.search.read();
  // The result holds pointers into synced, not copies. They are for this draw only and must not be
  // captured by a handler.
  const std::vector<const ContactRow*> rows = filter_phone_rows(synced, search);
  // With 30 matches and a limit of 50, shown is 30 and no "Show more" button appears. With 80
  // matches it is 50, and the button raises the limit by one step.
  const std::size_t shown = std::min(s.shown.read(), rows.size());
  const contact_sync::ContactLedgerMap& ledger = contact_sync::CONTACT_LEDGER.read();
  std::vector<Element> list;
  // Only the visible rows are built, so a long address book does not cost an element for each
  // contact.
  for (std::size_t i = 0; i < shown; ++i) list.push_back(phone_row(*rows[i], ledger, s, p));
  std::vector<Element> bullets;
  for (std::string_view bullet : {"• Once Tavik Chat sees a contact, it stays here forever — even if you "
                                  "later delete it from your phone or "
                                  "change SIM cards.",
                                  "• If you switch phones, the new device's contacts are ADDED on top of "
                                  "what we already have. Nothing is "
                                  "replaced.",
                                  "• If a single phone number is saved under two different names, BOTH name "
                                  "entries are kept. If the number "
                                  "AND the name match an existing entry, no duplicate is created."})
    bullets.push_back(div({style("margin-top: 4px;")}, std::string(bullet)));
  // Built apart from the loop because it contains a bold element, while the loop handles plain
  // strings only.
  bullets.push_back(div({style("margin-top: 4px;")}, "• ",
                        b({}, "Never sign in to your Tavik Chat account on a friend's device"),
                        " — their entire address book will be permanently synced into yours."));
  // Closing the dialog is left to history_dialog, which receives the signal along with the current
  // value.
  const auto history = s.history.read();
  return div(
      {id("contacts-phone"), style("flex: 1; overflow-y: auto;")},
      div({style("padding: 16px; text-align: center;")}, div({style("font-size: 22px;")}, "📱"),
          div({style("font-weight: 700; font-size: 16px;")}, "Your Phone Contacts"),
          div({style("font-size: 12px; color: var(--tc-text-secondary);")},
              "Contacts synced from your device's address book. You can invite them to Tavik Chat."),
          button({type("button"), id("contacts-fetch"),
                  style("margin-top: 10px; padding: 8px 16px; border: none; border-radius: 8px; background: "
                        "var(--tc-accent-fill); color: white; font-weight: 700; cursor: pointer;"),
                  on_click([s] {
                    // Refused before the status changes, so no progress text is left on the
                    // screen.
                    if (le_mode::is_le_mode_active()) {
                      toast::show_toast(le_mode::kLeModeRefusalText);
                      return;
                    }
                    // Set before the task starts, so the user sees a response to the tap at once.
                    // The task receives the same signal for its later messages.
                    s.book_status.set(std::string(kOpeningPicker));
                    veltra::spawn([s]() -> veltra::Task<void> {
                      co_await fetch_device_contacts(s.book_status, s.synced);
                    });
                  })},
                 "Fetch from device contacts"),
          s.book_status.read()
              ? div({id("contacts-fetch-status"), style("font-size: 12px; color: var(--tc-text-secondary); "
                                                        "text-align: center; margin-top: 6px;")},
                    *s.book_status.read())
              : veltra::empty()),
      div({style(
              "margin: 0 16px 12px; padding: 10px; border: 1px solid #FAA61A; border-radius: 8px; font-size: "
              "12px;")},
          div({style("font-weight: 700; color: #FAA61A;")}, "⚠ Synced contacts are permanent"),
          std::move(bullets)),
      div({style("padding: 0 16px 8px;")},
          input({id("contacts-search"), type("search"),
                 attr("placeholder", "Search contacts by name or number"), value(search),
                 style("width: 100%; box-sizing: border-box; padding: 8px 10px; border-radius: 8px; border: "
                       "none; "
                       "background: var(--tc-input-bg); color: var(--tc-text-primary);"),
                 on_input([sig = s.search](veltra::FormEvent& e) { sig.set(e.value); })})),
      div({id("contacts-phone-list")}, std::move(list)),
      rows.size() > shown ? button({type("button"), id("contacts-show-more"),
                                    style("display: block; margin: 10px auto; padding: 6px 14px; "
                                          "border-radius: 8px; border: 1px solid "
                                          "var(--tc-separator); background: none; color: "
                                          "var(--tc-text-primary); cursor: pointer;"),
                                    on_click([sig = s.shown] { sig.set(sig.peek() + kPhoneRowsStep); })},
                                   "Show more")
                          : veltra::empty(),
      history ? history_dialog(*history, s.history) : veltra::empty());
}

}  // namespace

// The order matters: the signals must exist before the hook and the effects capture them, and the
// body is built last from the same set. A copy of ScreenState refers to the same signals, which is
// why handlers and tasks can capture it by value.
Element ContactsList(const ContactsListProps& props) {
  using namespace veltra::html;
  const ScreenState s = use_screen_state();
  veltra::provide_context(birthday::BirthdayPosted{});
  // Once per mount: the Nearby expiry and the saved contacts.
  veltra::use_hook([s] {
    // Runs before the user can touch the toggle. A true result raises the notice which explains
    // that Nearby was turned off.
    if (expire_nearby_visibility(veltra::wall_clock_unix_ms())) s.location_expired.set(true);
    // The task captures only the signal it fills. The screen is drawn without waiting for it, and
    // the phone tab gains its rows when they arrive.
    veltra::spawn([synced = s.synced]() -> veltra::Task<void> { co_await fetch_contacts(synced); });
    return 0;
  });
  // The friends' presence, again whenever the friends change.
  veltra::use_effect([] {
    // The set is read only to tie the effect to it, so the request runs again after a friend is
    // added or removed.
    friend_state::ACCEPTED_FRIENDS.read();
    request_friend_presence();
  });
  // The birthday fields follow the stored birthday.
  veltra::use_effect([s] {
    // Read for the dependency alone; the parts come from the call below. Without it a birthday
    // stored later would not reach the fields.
    birthday::PROFILE_BIRTHDAY.read();
    const auto parts = birthday::current_birthday_parts();
    // A part equal to 0 becomes an empty field rather than the text "0". Day 0, month 4 and year
    // 1990 fill the fields with "", "4" and "1990", and with no birthday at all the three are
    // emptied.
    set_if_changed(s.day, parts && parts->day ? std::to_string(parts->day) : std::string());
    set_if_changed(s.month, parts && parts->month ? std::to_string(parts->month) : std::string());
    set_if_changed(s.year, parts && parts->year >= 1 ? std::to_string(parts->year) : std::string());
  });
  // Without a valid stored birthday the age range follows the year field.
  veltra::use_effect([s] {
    // Read ahead of the early return, so the effect stays tied to the year field even while a
    // valid birthday is stored.
    const std::string year = s.year.read();
    if (birthday::has_valid_birthday(birthday::PROFILE_BIRTHDAY.read())) return;
    auto range = age_range_for_year(year, today().year);
    // A year that yields no range leaves the previous one in place.
    if (range) set_if_changed(s.age_range, std::string(*range));
  });
  // Values above 3 fall back to the phone tab, so 7 is treated as 3. The title, the strip and the
  // switch all use this clamped number and cannot disagree.
  const std::uint8_t tab = std::min<std::uint8_t>(CONTACTS_TAB.read(), 3);
  Element body;
  switch (tab) {
    case 0:
      // The settings props are copied so that embedded can be set without touching the caller's
      // props, which are const here.
      body = veltra::component(settings::SettingsView, [&] {
        settings::SettingsViewProps view = props.settings;
        view.embedded = true;
        return view;
      }());
      break;
    case 1:
      // This builder and the two below are plain function calls, not components, so the signals
      // they read redraw the whole ContactsList.
      body = friend_list(s, props);
      break;
    case 2:
      body = nearby(s);
      break;
    default:
      body = phone(s, props);
      break;
  }
  // The bar and the strip keep their height while the body takes the rest. The min-height of 0
  // lets the body shrink below its content, which the scrolling lists inside it need.
  return div(
      {id("screen-contacts"),
       style("display: flex; flex-direction: column; height: 100%; min-height: 0; box-sizing: border-box; "
             "background: var(--tc-bg-secondary); color: var(--tc-text-primary);")},
      top_bar(tab, props), tab_strip(tab),
      div({style("flex: 1; min-height: 0; display: flex; flex-direction: column; overflow: hidden;")},
          std::move(body)));
}

}  // namespace tavik::contacts_list
