/*
 * Draws the account's own screen and lets four of its fields be edited in place. AccountView
 * creates the signals and hands them to the row builders, whose handlers keep copies. Each
 * editable field has a draft and a shown value; the loaded profile fills both until an edit is
 * accepted, and from then on the shown values are written back to the stored profile. Opening an
 * editor goes through the restriction check and the PIN gate, while a save repeats the restriction
 * check, validates, and sends the change from a session task that handles a refusal.
 */
#include "src/ui/profile/account_view/account_view.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/media_upload/staged_attachments.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "src/ui/onboarding/country_table/phone_rules.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/presence_api/presence.h"
#include "src/ui/presence_api/presence_text.h"
#include "src/ui/profile/account_view/account_look.h"
#include "src/ui/profile/account_view/account_rows.h"
#include "src/ui/profile/account_view/account_rules.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/me_sync/account_changes.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/tz_detect/country_detect.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::profile {

namespace {

using veltra::Element;
using veltra::Signal;
using namespace veltra::html;

// The hidden file input, the label that opens it and stage_picked_image all find each other
// through this id.
constexpr std::string_view kAvatarInputId = "profile-avatar-picker-input";

// One editable text: what the editor holds and what the row shows.
struct EditedText {
  // The draft in the editor; it can differ from `saved` while typing.
  Signal<std::string> input;
  // The text outside the editor, and the one a save compares with to tell whether anything
  // changed. For the phone it is the full number with its dial code, while `input` leaves the code
  // out.
  Signal<std::string> saved;
};

// Passed around as a bundle of signal handles: handlers and tasks capture it by value, because
// they run after the function that received the reference has returned.
struct AccountViewState {
  Signal<std::string> editing;  // "", "display_name", "username", "bio" or "phone"
  EditedText name, username, bio, phone;
  // Unlike the other two errors, "none" here is nullopt and not an empty text.
  Signal<std::optional<std::string>> name_error;
  Signal<std::string> username_error;
  Signal<std::string> phone_error;
  // An index into COUNTRY_TABLE. It gives the phone editor its dial code and, once a phone is
  // saved, the Country row its name.
  Signal<std::size_t> country_row;
  Signal<bool> country_list_open;
  // Set by a click in the country list and not cleared afterwards; it stops both the stored number
  // and the network lookup from moving the user's choice.
  Signal<bool> country_picked;
  // Turned on by the first accepted change. It ends filling from the profile and starts writing
  // the saved texts back, so an untouched screen stores nothing.
  Signal<bool> edited;
  Signal<presence::Presence> presence;
  Signal<bool> phone_notice_open;
};

std::shared_ptr<spdlog::logger> log() { return veltra::log::logger("account_view"); }

// The status row's value until the service has answered.
presence::Presence online_presence() {
  presence::Presence p;
  p.set_online(true);
  return p;
}

// The restriction notice when the account is banned or restricted.
bool refused_by_restriction() {
  // The open and save handlers return at once on true, so the notice takes the place of their
  // action. Saves ask again because a restriction may begin while an editor is open.
  const auto block = ui_flags::read_profile_notice_flag();
  if (block) ui_flags::show_profile_restriction_notice(*block);
  return block.has_value();
}

// A background save that failed: the field shows what the service has again.
void revert_after_failed_save(const EditedText& text, const std::string& wanted,
                              const std::string& previous) {
  // Undoes only its own change. If "Ann" became "Bea" and then "Cat" before the "Bea" request
  // failed, the saved text is "Cat" and stays. The first test covers a reply that comes after the
  // view's signals are gone.
  if (!text.saved.alive() || text.saved.peek() != wanted) return;
  text.saved.set(previous);
  text.input.set(previous);
}

// An accepted name or bio: shown at once, then sent in the background.
void accept_field_edit(const AccountViewState& s, const EditedText& text, std::string value,
                       std::string previous, std::optional<std::string> api::AccountFields::*field) {
  text.input.set(value);
  text.saved.set(value);
  s.edited.set(true);
  api::AccountFields fields;
  // The member pointer chooses the one field to send; the others stay unset in the request.
  fields.*field = value;
  // The task holds its own copies of the field's signals and of both values, as it finishes after
  // this call has returned.
  identity::spawn_for_session([fields = std::move(fields), text, value = std::move(value),
                               previous = std::move(previous)]() mutable -> veltra::Task<void> {
    if (co_await me_sync::update_account_fields(std::move(fields))) co_return;
    toast::show_toast(kSaveFailedToast);
    revert_after_failed_save(text, value, previous);
  });
}

// `key` must be the very name that the row compares with `editing`, or the gate would pass and no
// editor would appear. One signal holds the open editor's key, so opening one row closes another.
void open_editor(const AccountViewState& s, std::string key, std::string prompt) {
  if (refused_by_restriction()) return;
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.edit_profile, std::move(prompt), "Edit",
                      [editing = s.editing, key = std::move(key)] {
                        // The gate may call back after the screen has been left.
                        if (editing.alive()) editing.set(key);
                      });
}

// Refuses while the profile is still loading, since the empty saved name could not be told from a
// real one. An accepted name shows before the service replies.
void save_display_name(const AccountViewState& s) {
  if (refused_by_restriction()) return;
  if (load_own_profile().display_name.not_loaded()) {
    s.name_error.set(std::string(kNotLoadedError));
    return;
  }
  const std::string name = models::trimmed(s.name.input.peek());
  const std::string previous = s.name.saved.peek();
  if (auto error = display_name_error(name)) {
    s.name_error.set(std::string(*error));
    // A refused name is dropped: the editor stays open with the error and the last saved name.
    s.name.input.set(previous);
    return;
  }
  s.name_error.set(std::nullopt);
  s.editing.set("");
  // An unchanged name closes the editor without a request; resetting the draft removes any spaces
  // typed around it.
  if (name == previous) {
    s.name.input.set(previous);
    return;
  }
  accept_field_edit(s, s.name, name, previous, &api::AccountFields::display_name);
}

// A username is not shown ahead of the reply as a name or bio is: the row keeps the old one until
// the service accepts the new one, because only the service knows whether it is free.
void save_username(const AccountViewState& s) {
  if (refused_by_restriction()) return;
  if (load_own_profile().username.not_loaded()) {
    s.username_error.set(std::string(kNotLoadedError));
    return;
  }
  s.editing.set("");
  const std::string wanted = models::trimmed(s.username.input.peek());
  const std::string previous = s.username.saved.peek();
  // An empty draft counts as giving up the edit, so the old username returns without an error.
  if (wanted.empty()) {
    s.username.input.set(previous);
    return;
  }
  if (wanted == previous) return;
  s.username.input.set(wanted);
  s.username_error.set("");
  identity::spawn_for_session([s, wanted, previous]() -> veltra::Task<void> {
    const bool ok = (co_await me_sync::set_username(wanted)).has_value();
    // The reply can arrive after the view is gone; there is then nothing left to update.
    if (!s.username.saved.alive()) co_return;
    if (ok) {
      s.username.saved.set(wanted);
      s.edited.set(true);
    } else {
      s.username.input.set(previous);
      s.username_error.set(std::string(kUsernameTakenError));
    }
  });
}

void save_bio(const AccountViewState& s) {
  if (refused_by_restriction()) return;
  s.editing.set("");
  if (load_own_profile().bio.not_loaded()) return;
  const std::string previous = s.bio.saved.peek();
  const std::string bio = s.bio.input.peek();
  // Compared without outer white space, so adding a space to the end of a bio is no change. What
  // gets saved is the draft as typed, and an emptied bio is a valid change.
  if (models::trim_white_space(bio) == models::trim_white_space(previous)) {
    s.bio.input.set(previous);
    return;
  }
  accept_field_edit(s, s.bio, bio, previous, &api::AccountFields::bio);
}

// Stores the number built from the selected dial code and the draft's digits. A blank draft gives
// the empty number, which removes a stored phone.
void save_phone(const AccountViewState& s) {
  if (refused_by_restriction()) return;
  s.phone_error.set("");
  if (load_own_profile().phone.not_loaded()) {
    s.phone_error.set(std::string(kNotLoadedError));
    return;
  }
  const PhoneCheck check = check_phone_input(dial_code_of_row(s.country_row.peek()), s.phone.input.peek());
  const std::string previous = s.phone.saved.peek();
  // Tested before the error, so a number already stored can be left as it is even if today's check
  // would refuse it.
  if (check.number == previous) {
    s.editing.set("");
    return;
  }
  // The editor stays open with the draft intact, ready to be corrected.
  if (!check.error.empty()) {
    s.phone_error.set(check.error);
    return;
  }
  // Shown before the service replies; the task below takes it back on failure.
  s.phone.saved.set(check.number);
  s.edited.set(true);
  s.editing.set("");
  identity::spawn_for_session([s, number = check.number, previous]() -> veltra::Task<void> {
    auto changed = co_await me_sync::change_phone(number);
    if (changed) co_return;
    // A refused number was already named by the service's own reason.
    if (changed.error().kind != api::ApiError::Kind::BadRequest) toast::show_toast(kSaveFailedToast);
    // A newer number saved in the meantime is left alone, as in revert_after_failed_save. That
    // helper does not fit here, because the draft needs the number without its code:
    // "+12125550123" goes back as "2125550123".
    if (!s.phone.saved.alive() || s.phone.saved.peek() != number) co_return;
    s.phone.saved.set(previous);
    s.phone.input.set(phone_input_for(previous, country_row_for_phone(previous)));
  });
}

// Runs from the picker's change event: stages the chosen image, then marks the staged file as the
// new avatar. The upload itself does not happen here.
veltra::Task<void> replace_avatar() {
  log()->info("[diag] avatar calling enqueue_attachments_from_dom_input");
  const media_upload::StagedFiles staged =
      co_await media_upload::stage_picked_image(std::string(kAvatarInputId));
  if (!staged) {
    log()->info("[diag] avatar enqueue_attachments_from_dom_input ERR, e={}", staged.error());
    // Closing the picker is no failure, so it ends before the warning and the toast.
    if (staged.error() == "cancelled") co_return;
    log()->warn("avatar queue failed (IDB unavailable): {}", staged.error());
    toast::show_toast(kAvatarFailedToast);
    co_return;
  }
  log()->info("[diag] avatar enqueue_attachments_from_dom_input OK, n={}", staged->size());
  if (staged->empty()) co_return;
  // Only the first staged file becomes the avatar.
  chat_view::pending_avatar_marker(staged->front().id, api::kOwnAvatarTarget);
}

// The four editors' rows fill blank inputs from the profile until the first edit.
void hydrate(const AccountViewState& s) {
  const OwnProfile own = read_own_profile_tracked();
  if (s.edited.read()) return;
  auto fill = [](const EditedText& text, const ProfileField& field) {
    // A field that is not loaded, or a draft already begun, is skipped. The draft is peeked at, so
    // that typing does not run the effect again.
    if (!field.is_value() || !models::trim_white_space(text.input.peek()).empty()) return;
    text.input.set(field.text);
    // Both texts get the same value, so saving without typing counts as unchanged.
    text.saved.set(field.text);
  };
  fill(s.name, own.display_name);
  fill(s.username, own.username);
  fill(s.bio, own.bio);
  if (own.phone.is_value() && models::trim_white_space(s.phone.input.peek()).empty()) {
    // The code to strip comes from the number itself and not from the selected row, which may be
    // another country the user has picked.
    const std::size_t row = country_row_for_phone(own.phone.text);
    if (!s.country_picked.peek()) s.country_row.set(row);
    s.phone.saved.set(own.phone.text);
    s.phone.input.set(phone_input_for(own.phone.text, row));
  }
}

// C++20 wants designated initialisers in the order the fields are declared, so a new signal must
// take the same place here as in AccountViewState.
AccountViewState use_account_view_state() {
  return {.editing = veltra::use_signal(std::string()),
          .name = {veltra::use_signal(std::string()), veltra::use_signal(std::string())},
          .username = {veltra::use_signal(std::string()), veltra::use_signal(std::string())},
          .bio = {veltra::use_signal(std::string()), veltra::use_signal(std::string())},
          .phone = {veltra::use_signal(std::string()), veltra::use_signal(std::string())},
          .name_error = veltra::use_signal(std::optional<std::string>()),
          .username_error = veltra::use_signal(std::string()),
          .phone_error = veltra::use_signal(std::string()),
          .country_row = veltra::use_signal(std::size_t{0}),
          .country_list_open = veltra::use_signal(false),
          .country_picked = veltra::use_signal(false),
          .edited = veltra::use_signal(false),
          .presence = veltra::use_signal(online_presence),
          .phone_notice_open = veltra::use_signal(false)};
}

// Sets up the screen's background work: loading the profile, asking for presence, guessing a
// country, then the two effects that fill the texts and store them.
void use_account_effects(const AccountViewState& s) {
  veltra::use_hook([s] {
    me_sync::ensure_me_loaded();
    const std::string own_id(models::trim_white_space(session_account_id()));
    // Without a session account there is nobody to ask about, and the status keeps its starting
    // value.
    if (!own_id.empty()) {
      veltra::spawn([s, own_id]() -> veltra::Task<void> {
        auto answer = co_await presence::fetch_presence_task(own_id);
        // A failed request is passed over in silence and leaves the status as it was.
        if (answer) s.presence.set(std::move(*answer));
      });
    }
    // The network's country preselects the dial code; it never contradicts a
    // stored number's own code, which the Country row shows.
    veltra::spawn([s]() -> veltra::Task<void> {
      if (s.country_picked.peek()) co_return;
      const auto row = co_await tz_detect::detect_country_calling_code();
      // Tested again after the wait, since the user may have picked a country or the profile may
      // have brought a number in the meantime.
      if (row && !s.country_picked.peek() && models::trim_white_space(s.phone.saved.peek()).empty())
        s.country_row.set(*row);
    });
    return true;
  });
  veltra::use_effect([s] { hydrate(s); });
  veltra::use_effect([s] {
    PersistedAccountFields fields;
    // All four texts are read before `edited` is tested, so the effect follows each of them from
    // its first run.
    fields.set_display_name(s.name.saved.read());
    fields.set_username(s.username.saved.read());
    fields.set_bio(s.bio.saved.read());
    fields.set_phone(s.phone.saved.read());
    if (s.edited.read()) save_profile_fields(fields);
  });
}

// Shows the editor, the loading bar or the saved name, in that order of preference. `own` matters
// only while the saved name is blank: it tells "still loading" from "loaded but empty".
Element name_row(const AccountViewState& s, const OwnProfile& own) {
  const std::string saved = s.name.saved.read();
  Element body = veltra::empty();
  if (s.editing.read() == "display_name") {
    body = div({style(kEditorLine)},
               input({id("account-input-display_name"), type("text"), placeholder("Display Name (required)"),
                      maxlength(static_cast<int>(kDisplayNameMaxChars)), value(s.name.input.read()),
                      style(kInput), on_input([s](veltra::FormData& e) {
                        // Cuts the text again after maxlength, so the draft keeps to the limit
                        // whatever the input element delivers.
                        std::string text(models::first_chars(e.value, kDisplayNameMaxChars));
                        // Typing only spaces leaves the error standing, because saving them would
                        // be refused again.
                        if (!models::trim_white_space(text).empty()) s.name_error.set(std::nullopt);
                        s.name.input.set(std::move(text));
                      })}),
               save_pill("display_name", [s] { save_display_name(s); }));
  } else if (models::trim_white_space(saved).empty() && own.display_name.not_loaded()) {
    body = skeleton(110, 14);
  } else {
    body = div({id("account-value-display_name"), style(kValue)}, saved);
  }
  const std::optional<std::string>& error = s.name_error.read();
  return row({.id = "display_name",
              .label = "Display Name",
              .pill = "Public",
              .body = std::move(body),
              .notes = {error_line("display_name", error.value_or(""))},
              .trailing = edit_button("display_name",
                                      [s] { open_editor(s, "display_name", "Edit Display Name?"); })});
}

// With `discoverable` off the username can still be edited; what changes is the pill, which turns
// to a red "Off", and the link, which is struck through and explained by a tag and a note.
Element username_row(const AccountViewState& s, const OwnProfile& own, bool discoverable) {
  const std::string saved = s.username.saved.read();
  Element body = veltra::empty();
  std::vector<Element> notes;
  if (s.editing.read() == "username") {
    body = div({style(kEditorLine)},
               input({id("account-input-username"), type("text"), placeholder("username"),
                      maxlength(static_cast<int>(kUsernameMaxChars)), value(s.username.input.read()),
                      style(kInput), on_input([s](veltra::FormData& e) {
                        // Filtered at every keystroke, so "Ann_B-1!" shows as "ann_b1" and a save
                        // meets only permitted characters. The old refusal goes away with the
                        // first change.
                        s.username.input.set(username_input(e.value));
                        s.username_error.set("");
                      })}),
               save_pill("username", [s] { save_username(s); }));
  } else if (models::trim_white_space(saved).empty() && own.username.not_loaded()) {
    body = skeleton(110, 14);
  } else {
    const std::string link = config::app_config().web_front.host + "/u/" + saved;
    body = div({style(kUsernameLine)}, span({id("account-value-username"), style(kValue)}, saved),
               span({id("account-username-link"), style(discoverable ? kLink : kLinkOff)}, link),
               discoverable ? veltra::empty() : span({style(kLinkDisabledTag)}, "Link disabled"));
    if (!discoverable) {
      notes.push_back(
          div({style(kNote)},
              "Re-enable in Home \u2192 Settings \u2192 Direct Messages / Friend Request \u2192 Username."));
    }
  }
  notes.push_back(error_line("username", s.username_error.read()));
  return row({.id = "username",
              .label = "Username",
              .pill = discoverable ? "Public" : "Off",
              .body = std::move(body),
              .notes = std::move(notes),
              .trailing = edit_button("username", [s] { open_editor(s, "username", "Edit Username?"); })});
}

// Has no loading bar: a bio that is empty and one that has not arrived both show the muted
// placeholder.
Element bio_row(const AccountViewState& s) {
  const std::string saved = s.bio.saved.read();
  Element body = veltra::empty();
  if (s.editing.read() == "bio") {
    body = div({style(kEditorLine)},
               textarea({id("account-input-bio"), attr("rows", "2"),
                         maxlength(static_cast<int>(kBioMaxChars)), placeholder(std::string(kBioPlaceholder)),
                         value(s.bio.input.read()), style(kTextarea), on_input([s](veltra::FormData& e) {
                           s.bio.input.set(std::string(models::first_chars(e.value, kBioMaxChars)));
                         })}),
               save_pill("bio", [s] { save_bio(s); }));
  } else if (saved.empty()) {
    body = div({id("account-value-bio"), style(kValueMuted)}, std::string(kBioPlaceholder));
  } else {
    body = div({id("account-value-bio"), style(kBioValue)}, saved);
  }
  return row({.id = "bio",
              .label = "Bio",
              .pill = "Public",
              .body = std::move(body),
              .notes = {},
              .trailing = edit_button("bio", [s] { open_editor(s, "bio", "Edit Bio?"); })});
}

// Draws each table row as an entry that selects its index, plus a click layer that closes the
// list.
Element country_list(const AccountViewState& s, std::size_t selected) {
  std::vector<Element> rows;
  rows.reserve(onboarding::COUNTRY_TABLE.size());
  for (std::size_t i = 0; i < onboarding::COUNTRY_TABLE.size(); ++i) {
    const onboarding::CountryRow& r = onboarding::COUNTRY_TABLE[i];
    // Keys use the index because dial codes are not unique; several countries may share one.
    rows.push_back(div({key(fmt::format("account-country-{}", i)), id(fmt::format("account-country-{}", i)),
                        style(fmt::format(kCountryRow, i == selected ? "var(--tc-input-bg)" : "transparent")),
                        on_click([s, i] {
                          // Marks the choice as the user's own, so a lookup still under way will
                          // not replace it.
                          s.country_picked.set(true);
                          s.country_row.set(i);
                          s.country_list_open.set(false);
                        })},
                       span({style("font-size: 18px;")}, std::string(r.flag)),
                       span({style(kCountryCode)}, std::string(r.dial_code)), span({}, std::string(r.name))));
  }
  // The layer lies under the list, so a click anywhere else closes it, while clicks inside the
  // list are kept from travelling further up.
  return veltra::fragment(
      {div({style(kCountryLayer), on_click([s] { s.country_list_open.set(false); })}),
       div({id("account-country-list"), style(kCountryList), components::stop_propagation_handler()},
           std::move(rows))});
}

// The editor shows the dial code on the country button and only the rest of the number in the
// input; outside the editor the whole number is shown.
Element phone_row(const AccountViewState& s) {
  const std::string saved = s.phone.saved.read();
  const std::size_t selected = s.country_row.read();
  const std::string dial_code(dial_code_of_row(selected));
  Element body = veltra::empty();
  if (s.editing.read() == "phone") {
    // An index outside the table shows no flag, while dial_code_of_row still supplies "+65".
    const std::string flag = selected < onboarding::COUNTRY_TABLE.size()
                                 ? std::string(onboarding::COUNTRY_TABLE[selected].flag)
                                 : "";
    body = div({style(kEditorLine)},
               div({style("position: relative;")},
                   button({id("account-country-button"), type("button"), style(kCountryButton),
                           on_click([s] { s.country_list_open.set(!s.country_list_open.peek()); })},
                          span({style("font-size: 15px;")}, flag), span({}, dial_code),
                          span({style("font-size: 10px;")}, "\u25BE")),
                   s.country_list_open.read() ? country_list(s, selected) : veltra::empty()),
               input({id("account-input-phone"), type("tel"), name("tel"), inputmode("tel"),
                      autocomplete("tel-national"),
                      placeholder(std::string(onboarding::example_phone_number(dial_code))),
                      value(s.phone.input.read()), style(kInput), on_input([s](veltra::FormData& e) {
                        // Kept as typed, spaces included, since check_phone_input picks out the
                        // digits on saving.
                        s.phone.input.set(e.value);
                        if (!s.phone_error.peek().empty()) s.phone_error.set("");
                      })}),
               save_pill("phone", [s] { save_phone(s); }));
  } else {
    body = div({id("account-value-phone"), style(kValue)},
               models::trim_white_space(saved).empty() ? "Not set" : saved);
  }
  return row(
      {.id = "phone",
       .label = "Phone",
       .pill = "Private",
       .after_label = button({id("account-phone-info"), type("button"), style(kInfoButton),
                              on_click([s] { s.phone_notice_open.set(true); }),
                              dangerous_inner_html(components::icon(components::Icon::Info, {.size = 15}))}),
       .body = std::move(body),
       .notes = {div({style(kNote)},
                     "Private on your contact card \u2014 but a searchable way for people to contact you."),
                 error_line("phone", s.phone_error.read())},
       .trailing = edit_button("phone", [s] { open_editor(s, "phone", "Edit Phone?"); })});
}

// Has no editor of its own and follows the phone. Until a number is saved it says "Not set", even
// when the network lookup has already preselected a dial code.
Element country_row_view(const AccountViewState& s) {
  const std::size_t selected = s.country_row.read();
  std::string country = "Not set";
  if (!models::trim_white_space(s.phone.saved.read()).empty()) {
    // The fallback name goes with the "+65" that dial_code_of_row gives for such an index.
    country = selected < onboarding::COUNTRY_TABLE.size()
                  ? std::string(onboarding::COUNTRY_TABLE[selected].name)
                  : std::string("Singapore");
  }
  return row(
      {.id = "country",
       .label = "Country",
       .pill = "Public",
       .body = div({id("account-value-country"), style(kValue)}, country),
       .notes = {div({style(kNote)}, "Derived from your phone number \u2014 cannot be changed manually.")},
       .trailing = lock_icon()});
}

// Reads straight from the profile and needs no signals, as the email has no editor.
Element email_row(const OwnProfile& own) {
  return row(
      {.id = "email",
       .label = "Email",
       .pill = "Private",
       .body = div({id("account-value-email"), style(kValue)}, own.email.empty() ? "Not set" : own.email),
       .notes = {div({style(kNote)}, "Locked for account-security reasons \u2014 email cannot be changed.")},
       .trailing = lock_icon()});
}

// The clock gives milliseconds and presence_text expects seconds, hence the division. The age is
// worked out when the row is drawn.
Element status_row(const AccountViewState& s) {
  const presence::Presence& p = s.presence.read();
  return row({.id = "status",
              .label = "Status",
              .pill = "Public",
              .icon = span({id("account-status-dot"),
                            style(fmt::format(kStatusDot, p.online() ? kOnline : kOffline))}),
              .body = div({id("account-value-status"), style(kValue)},
                          presence::presence_text(p, models::now_unix_ms() / 1000)),
              .notes = {}});
}

Element avatar_block(const AccountViewState& s, const OwnProfile& own) {
  const std::string url = OWN_AVATAR_URL.read();
  Element picture = veltra::empty();
  // Only a URL that passes the check reaches the image; an empty or refused one falls back to the
  // avatar drawn from the name.
  if (!url.empty() && veltra::is_allowed_url(url)) {
    picture = img({id("account-avatar-image"), src(media_cache::media_cached_src(url)), alt("Avatar"),
                   style(kAvatarImage)});
  } else {
    picture =
        veltra::component(components::Avatar,
                          {.name = own.display_name.value_text().value_or(s.name.saved.peek()), .size = 74});
  }
  Element overlay = veltra::empty();
  // Under a restriction the file input is left out altogether, so the picker cannot open; the
  // faded pen shows the notice instead. Both branches use the id "account-avatar-edit", of which
  // just one exists at a time.
  if (ui_flags::read_profile_notice_flag()) {
    overlay = div({id("account-avatar-edit"), style(fmt::format(kAvatarOverlay, "not-allowed", "0.45")),
                   on_click([] { refused_by_restriction(); }),
                   dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 14}))});
  } else {
    // The input is hidden and the pen is its label: clicking a label activates the input it names,
    // so no script is needed to open the picker.
    overlay = veltra::fragment(
        {input({id(std::string(kAvatarInputId)), type("file"), accept("image/*"),
                attr("data-veltra-page-files", ""), style("display: none;"), on_change([] {
                  log()->info("[diag] avatar onchange FIRED");
                  identity::spawn_for_session(replace_avatar());
                })}),
         label({id("account-avatar-edit"), for_(std::string(kAvatarInputId)),
                style(fmt::format(kAvatarOverlay, "pointer", "1")),
                dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 14}))})});
  }
  return div({style(kHeaderBand)}, div({id("account-avatar"), style(kAvatarFrame)}, std::move(picture),
                                       span({style(kAvatarDot)}), std::move(overlay)));
}

// Follows the saved name, so an accepted edit shows here at once. A blank name gives the loading
// bar until the profile arrives, then a dash.
Element name_block(const AccountViewState& s, const OwnProfile& own) {
  const std::string saved = s.name.saved.read();
  Element inner = veltra::empty();
  if (!models::trim_white_space(saved).empty()) {
    inner = div({id("account-display-name"), style(kBigName)}, saved);
  } else if (own.display_name.not_loaded()) {
    inner = skeleton(150, 22);
  } else {
    inner = div({id("account-display-name"), style(kBigName)}, "\u2014");
  }
  return div({style("padding: 0 16px 12px;")}, std::move(inner));
}

// Fixed content: each heading gets the same "None" box, with no signal read and no handler
// attached.
Element cosmetic_slots() {
  std::vector<Element> slots;
  for (std::string_view heading : {"Avatar Decoration", "Profile Effect", "Nameplate", "Sky Scene"}) {
    slots.push_back(div({style("padding: 8px 16px 0;")}, div({style(kSlotHeading)}, std::string(heading)),
                        div({style(kSlotBox)}, span({style(kSlotCircle)}), span({style("flex: 1;")}, "None"),
                            span({}, "\u203A"))));
  }
  return div({}, std::move(slots));
}

Element phone_notice(const AccountViewState& s) {
  if (!s.phone_notice_open.read()) return veltra::empty();
  // Shared by the overlay's own closing and the "Got it" button, so both ways end in the same
  // state.
  auto close = [s] { s.phone_notice_open.set(false); };
  return components::overlay(
      {.name = "account-phone-notice",
       .look = kNoticeBackdrop,
       .on_close = close,
       .card_style = kNoticeCard,
       .backdrop_id = "account-phone-notice"},
      {div({style("font-size: 16px; font-weight: 800;")}, span({style("color: #FF9500;")}, "\u26A0\uFE0F "),
           "Use a real phone number"),
       div({style("font-size: 13px; line-height: 1.45;")},
           "We conduct random verification. If your number is found to be fake, your access to this "
           "account will be permanently revoked \u2014 there is no appeal."),
       button({id("account-phone-notice-ok"), type("button"), style(kSavePill), on_click(close)}, "Got it")});
}

}  // namespace

Element AccountView(const AccountViewProps& props) {
  const AccountViewState s = use_account_view_state();
  use_account_effects(s);
  const OwnProfile own = read_own_profile_tracked();
  // The 48px spacer after the header makes room for the avatar, which hangs 40px below the band,
  // and leaves 8px before the name. The notice sits outside the scrolling part, so it does not
  // move with the rows.
  return div({id("screen-account"), style(kScreen)}, account_top_bar(props.on_back),
             div({style(kScroll)}, avatar_block(s, own), div({style("height: 48px;")}), name_block(s, own),
                 div({style(kCard)}, name_row(s, own), username_row(s, own, props.username_discoverable),
                     bio_row(s), country_row_view(s), phone_row(s), email_row(own), status_row(s)),
                 cosmetic_slots(), div({style("height: 8px;")}), div({style("height: 48px;")})),
             phone_notice(s));
}

}  // namespace tavik::profile
