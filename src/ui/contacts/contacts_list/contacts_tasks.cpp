/*
 * Runs the contacts screen's slow work and writes the results into signals handed in by the
 * caller. Picked contacts come from the address book port or the page script, take the same form,
 * and go first to the local ledger and then to the service. The upload's response and the plain
 * listing both end in the same helper, which notes newly joined contacts and replaces the rows.
 * The Nearby probe stores a position with its time, and the expiry check later reads that time
 * back to decide whether visibility may stay on.
 */
#include "src/ui/contacts/contacts_list/contacts_tasks.h"

#include <functional>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_sync/address_book_file.h"
#include "src/ui/contact_sync/contact_ledger.h"
#include "src/ui/contacts/contact_joined/contact_joined.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/presence_api/presence.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/address_book.h"
#include "veltra/clipboard.h"
#include "veltra/geolocation_grant.h"
#include "veltra/latch.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/url_opener.h"
#include "veltra/vdom/document.h"

namespace tavik::contacts_list {

// A const at namespace scope is private to its source file by default; extern lets these names
// refer to a definition elsewhere. They have to stay outside the unnamed namespace for the same
// reason.
extern const std::string_view kDeviceContactsScript;
extern const std::string_view kNearbyLocationScript;

namespace {

// A member of the wrong type reads like a missing one: {"via":7} gives an empty string, so callers
// need only one check.
std::string text_member(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An empty response returns at once, so it can neither clear the rows on screen nor count as a
// list for the joined events. The matches are copied from the rows, which must stay intact until
// they are moved into the signal at the end.
void apply_listed(const ContactsResponse& response, const RowsSignal& synced) {
  if (response.contacts_size() == 0) return;
  std::vector<ContactRow> rows = rows_of(response);
  std::vector<contacts::ContactMatch> matches;
  matches.reserve(rows.size());
  for (const ContactRow& row : rows)
    matches.push_back({.name = row.name,
                       .phone = row.phone,
                       .on_platform = row.on_platform,
                       .account = row.account,
                       .handle = row.handle});
  contacts::record_contact_joined_events(matches, veltra::wall_clock_unix_ms());
  synced.set(std::move(rows));
}

// Awaits the port's file panel.
veltra::Task<std::optional<std::string>> pick_file(veltra::AddressBook& book) {
  // The callback and this coroutine share ownership of both objects, so the callback still writes
  // to live memory if it runs after the coroutine is gone.
  auto chosen = std::make_shared<std::optional<std::string>>();
  auto done = std::make_shared<veltra::Latch>();
  book.pick([chosen, done](std::optional<std::string> path) {
    *chosen = std::move(path);
    // Set only after the path is stored, because the waiting coroutine reads the path as soon as
    // it wakes.
    done->set();
  });
  co_await done->wait();
  co_return *chosen;
}

}  // namespace

// Keeps the response's order and leaves nothing out: a deleted contact stays in the list with its
// flag set.
std::vector<ContactRow> rows_of(const ContactsResponse& response) {
  std::vector<ContactRow> rows;
  rows.reserve(response.contacts_size());
  for (const ContactHit& hit : response.contacts())
    rows.push_back({.name = hit.name(),
                    .phone = hit.phone(),
                    .on_platform = hit.on_platform(),
                    .account = hit.tavikaccountid(),
                    .handle = hit.handle(),
                    .is_deleted = hit.is_deleted(),
                    .synced_at_ms = hit.synced_at_ms()});
  return rows;
}

AddressBookAnswer parse_address_book_answer(std::string_view text) {
  // Starting from "error" makes each early return before the status is read report a failure.
  AddressBookAnswer answer{.status = "error", .contacts = {}};
  if (text.empty()) return answer;
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return answer;
  answer.status = text_member(*parsed, "status");
  if (answer.status.empty()) answer.status = "error";
  // "empty" means that the read worked and nobody was picked, so it is treated like a closed file
  // panel: "ok" with no contacts.
  if (answer.status == "empty") answer.status = "ok";
  if (answer.status != "ok") return answer;
  auto list = parsed->find("contacts");
  // An "ok" answer without a usable list stays "ok" and counts as nobody picked.
  if (list == parsed->end() || !list->is_array()) return answer;
  for (const nlohmann::json& item : *list) {
    // A bad entry is skipped without failing the rest. From {"name":"A","tel":"1"},
    // {"name":"B","tel":"  "}, {"tel":"2"} and 7, the first and third are kept, the third with an
    // empty name.
    if (!item.is_object()) continue;
    PickedContact contact;
    contact.set_name(text_member(item, "name"));
    contact.set_phone(text_member(item, "tel"));
    // Trimming serves only this test; the phone is kept with its spaces as it came.
    if (models::trim_white_space(contact.phone()).empty()) continue;
    answer.contacts.push_back(std::move(contact));
  }
  return answer;
}

veltra::Task<AddressBookAnswer> read_device_address_book() {
  if (veltra::AddressBook* book = veltra::AddressBookInstallation::current()) {
    auto path = co_await pick_file(*book);
    AddressBookAnswer answer{.status = "ok", .contacts = {}};
    if (!path) co_return answer;  // a closed panel picked nobody
    auto read = book->read(*path);
    if (!read) {
      veltra::log::logger("contacts")->warn("the address book cannot be read: {}", read.error());
      co_return AddressBookAnswer{.status = "error", .contacts = {}};
    }
    for (const veltra::AddressBookContact& c : *read) {
      // The same rule as for the script's answer, so neither source delivers a contact without a
      // number.
      if (models::trim_white_space(c.phone).empty()) continue;
      PickedContact contact;
      contact.set_name(c.name);
      contact.set_phone(c.phone);
      answer.contacts.push_back(std::move(contact));
    }
    // The contact sync follows the chosen file from now on.
    contact_sync::remember_address_book(*path);
    // A closed panel and an unreadable file have returned earlier, so neither replaces the
    // remembered path.
    co_return answer;
  }
  auto script = veltra::evaluate(kDeviceContactsScript);
  auto value = co_await script->recv();
  // No value, or one that is not text, goes through the parser as empty text and so becomes
  // "error".
  if (!value || !value->is_string()) co_return parse_address_book_answer({});
  co_return parse_address_book_answer(value->get_ref<const std::string&>());
}

// The signals are taken by value so that the handles live in the coroutine's frame across each
// wait.
veltra::Task<void> fetch_device_contacts(StatusSignal status, RowsSignal synced) {
  AddressBookAnswer answer = co_await read_device_address_book();
  if (answer.status == "denied_permanent") {
    // The result is not awaited, and the script's own checks make it do nothing on a page without
    // that bridge.
    veltra::evaluate(
        "try { if (window.AppContacts && window.AppContacts.openSettings) window.AppContacts.openSettings(); "
        "} "
        "catch (e) {}");
  }
  // "ok" with no contacts also passes here, so an empty upload is still posted.
  if (answer.status == "ok") {
    std::vector<contact_sync::ContactPair> pairs;
    ContactsUpload upload;
    for (const PickedContact& c : answer.contacts) {
      pairs.push_back({.name = c.name(), .phone = c.phone()});
      *upload.add_contacts() = c;
    }
    // The ledger keeps the names; the background sync's queue is its own.
    contact_sync::merge_contact_ledger(pairs, veltra::wall_clock_unix_ms());
    auto call = api::protobuf_call(api::HttpMethod::Post, api::api_url("/v1/contacts"), upload);
    auto sent = co_await api::send_authorized(std::move(call), api::ObserveSend::Yes);
    // A failed send, a refused answer and an undecodable body all end here without a message, and
    // the rows stay as they were.
    if (sent) {
      auto body = api::accept_answer(std::move(*sent));
      if (body) {
        if (auto response = api::decode_record<ContactsResponse>(*body)) apply_listed(*response, synced);
      }
    }
  }
  // Counts the contacts picked, not those in the response, and is set last, once the upload has
  // ended either way.
  status.set(fetch_status_text(answer.status, answer.contacts.size()));
}

veltra::Task<void> fetch_contacts(RowsSignal synced) {
  auto response = co_await api::fetch_record<ContactsResponse>(api::get_call(api::api_url("/v1/contacts")),
                                                               api::ObserveSend::No);
  if (response) apply_listed(*response, synced);
}

void request_friend_presence() {
  // A set, so two friends that resolve to the same name are asked about once.
  std::set<std::string> slugs;
  for (const std::string& id : friend_state::ACCEPTED_FRIENDS.peek()) {
    auto profile = api::cached_profile(id);
    if (!profile) continue;
    // A username that is present but empty counts as none, and the account id is used instead.
    slugs.insert(profile->has_username() && !profile->username().empty() ? profile->username()
                                                                         : profile->tavikaccountid());
  }
  if (slugs.empty()) return;
  veltra::spawn([list = std::vector<std::string>(slugs.begin(), slugs.end())]() -> veltra::Task<void> {
    co_await presence::fetch_presence_batch(list);
  });
}

std::optional<store::LobbyLocation> nearby_location(std::string_view answer, std::int64_t now_ms) {
  // The position's checks are the lobby answer's: finite lat and lng.
  auto location = lobby_location::parse_lobby_answer(answer);
  if (!location) return std::nullopt;
  // Parsed a second time to read "via". The unchecked dereference relies on the lobby parser
  // having accepted this same text just before, so the order must stay.
  const std::string via = text_member(*models::parse_json_strict(answer), "via");
  // Valid coordinates alone are not enough: with "denied" as the source the answer is still turned
  // down.
  if (via != "gps" && via != "ip") return std::nullopt;
  location->set_method(via);
  // Five decimals are always written: 1.290271 becomes 1.29027 and 103.85 becomes 103.85000.
  location->set_label(fmt::format("{:.5f}, {:.5f}", location->lat(), location->lng()));
  location->set_place("");
  location->set_set_at_ms(now_ms);
  return location;
}

std::string nearby_location_script(const std::vector<std::string>& endpoints) {
  return lobby_location::script_with_endpoints(endpoints, kNearbyLocationScript);
}

veltra::Task<void> probe_nearby_location(veltra::Signal<std::optional<std::string>> location,
                                         StatusSignal status, std::function<void(bool)> set_visible) {
  // The page may read the device position until its answer is in.
  auto grant = std::make_unique<veltra::GeolocationGrant>();
  auto script = veltra::evaluate(nearby_location_script(config::app_config().ip_geolocation.nearby_urls));
  auto value = co_await script->recv();
  // Ends the page's access as soon as the answer is in, before it is parsed or stored. If the
  // coroutine is destroyed while waiting, the unique_ptr releases the grant instead.
  grant.reset();
  const std::string text = value && value->is_string() ? value->get<std::string>() : std::string();
  auto found = nearby_location(text, veltra::wall_clock_unix_ms());
  // Clears the position on screen, but leaves the stored location and the visibility setting
  // alone.
  if (!found) {
    location.set(std::nullopt);
    status.set(std::string(kLocationNotFound));
    co_return;
  }
  // Stored before visibility is turned on, because expire_nearby_visibility switches it off again
  // when it finds no fresh location.
  lobby_location::save_lobby_location(*found);
  location.set(found->label());
  // Removes the message that an earlier failed probe may have left.
  status.set(std::nullopt);
  set_visible(true);
}

bool expire_nearby_visibility(std::int64_t now_ms) {
  if (!app::NEARBY_VISIBLE.peek()) return false;
  auto stored = lobby_location::load_lobby_location();
  // A location that is missing and one that is too old both turn visibility off; only a fresh one
  // keeps it on.
  if (stored && !nearby_location_expired(stored->set_at_ms(), now_ms)) return false;
  app::save_nearby_visible(false);
  // True only for a stored but stale location. With none stored, visibility goes off and the
  // result is false, so no notice is due.
  return stored.has_value();
}

void sms_invite(const ContactRow& contact) {
  const profile::OwnProfile own = profile::load_own_profile();
  const std::string web_front = "https://" + config::app_config().web_front.host;
  // Without a username the empty handle drops the "find me at" part; without a country a local
  // number gets no country code.
  const std::string text = sms_invite_text(contact.name, web_front, own.username.value_text().value_or(""));
  const std::string url = sms_invite_url(contact.phone, text, own.country.value_text().value_or(""));
  if (auto opened = veltra::open_url(url); opened) return;
  // Copies the readable text, not the URL, whose body is percent-encoded.
  veltra::copy_text(text);
  toast::show_toast(kNoSmsApp);
}

}  // namespace tavik::contacts_list
