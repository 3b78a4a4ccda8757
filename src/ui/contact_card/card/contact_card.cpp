#include "src/ui/contact_card/card/contact_card.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/app/device_time/time_texts.h"
#include "src/ui/app/economy/card_holdings.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/member_names/display_name_in_chat.h"
#include "src/ui/app/pin_gate/pin_gate.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons/icon_markup.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/contact_card/card/card_look.h"
#include "src/ui/contact_card/card/contact_notes.h"
#include "src/ui/contact_card/card/member_roles.h"
#include "src/ui/contact_card/card/mutual_connections.h"
#include "src/ui/contact_card/card_rows/contact_info_row.h"
#include "src/ui/contact_card/card_rows/friend_tags.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/card_lookups.h"
#include "src/ui/contact_card/friend_state/friend_actions.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/report_profile.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/presence_api/presence.h"
#include "src/ui/presence_api/presence_text.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::contact_card {

namespace {

using veltra::Element;

constexpr const char* kOverlay =
    "position: fixed; inset: 0; z-index: 9500; background: #000; color: #fff; display: flex; "
    "flex-direction: column;";
constexpr const char* kScroll = "flex: 1; overflow-y: auto; min-height: 0;";
constexpr const char* kBanner =
    "position: relative; height: 160px; background: #000; padding-top: var(--safe-area-top, 0px);";
constexpr const char* kRoundButton =
    "position: absolute; top: 12px; width: 36px; height: 36px; border-radius: 50%; background: "
    "rgba(0,0,0,0.35); display: flex; align-items: center; justify-content: center; cursor: pointer; color: "
    "#fff;";
constexpr const char* kMenu =
    "position: absolute; top: 54px; right: 12px; background: #1C1C1E; border-radius: 12px; padding: 6px 0; "
    "z-index: 2; min-width: 180px;";
constexpr const char* kMenuItem = "padding: 10px 14px; font-size: 14px; font-weight: 600; cursor: pointer;";
constexpr const char* kIdentity = "margin-top: -48px; padding: 0 16px; display: flex; align-items: flex-end;";
constexpr const char* kAvatarFrame =
    "position: relative; width: 96px; height: 96px; border-radius: 18px; overflow: hidden;";
constexpr const char* kName = "padding: 8px 16px 0; font-size: 22px; font-weight: 800;";
constexpr const char* kActions = "display: flex; gap: 10px; padding: 16px;";
constexpr const char* kActionButton =
    "flex: 1; padding: 10px; border-radius: 10px; background: #2B2D31; text-align: center; font-weight: 700; "
    "cursor: pointer;";
constexpr const char* kCard = "margin: 12px; padding: 14px; border-radius: 14px; background: #1C1C1E;";
constexpr const char* kCaption = "font-size: 13px; font-weight: 700; color: #B5BAC1; margin-bottom: 8px;";
constexpr const char* kItalic = "font-style: italic; color: #949BA4; font-size: 14px;";
constexpr components::OverlayLook kDialogLook{
    .z_index = 9999, .backdrop = "rgba(0,0,0,0.55)", .padding = "0"};
constexpr const char* kPanel =
    "width: 84%; max-width: 360px; background: #1C1C1E; border-radius: 16px; padding: 18px; color: #fff;";
constexpr const char* kField =
    "width: 100%; box-sizing: border-box; padding: 10px; border-radius: 8px; border: 1px solid #3F4147; "
    "background: #111214; color: #fff; font-size: 14px;";
constexpr const char* kOnline = "#4DCA56";
constexpr const char* kOffline = "#747F8D";

// The status row's dot, coloured by the presence (grey while unknown).

bool refuse_in_le_mode() {
  if (!le_mode::is_le_mode_active()) return false;
  toast::show_toast(le_mode::kLeModeRefusalText);
  return true;
}

// The card's name: the looked-up profile, the cached lookup, the direct
// chat's genesis record, the own account record (self only), the id or
// handle.
std::string contact_name(const ContactCardProps& p, const std::optional<store::CachedContact>& looked_up,
                         const std::optional<api::DmGenesisRecord>& genesis, bool self) {
  if (looked_up && !models::trimmed(looked_up->display_name()).empty())
    return models::trimmed(looked_up->display_name());
  for (const std::string& key : {p.account_id, p.handle}) {
    if (models::trimmed(key).empty()) continue;
    if (auto cached = api::cached_profile_lookup(models::trimmed(key));
        cached && !models::trimmed(cached->display_name()).empty())
      return models::trimmed(cached->display_name());
  }
  if (genesis && !models::trimmed(genesis->peer_display()).empty())
    return models::trimmed(genesis->peer_display());
  if (self) {
    if (auto me = local_store::load_cached_me(); me && !models::trimmed(me->display_name()).empty())
      return models::trimmed(me->display_name());
  }
  return models::trimmed(p.account_id).empty() ? models::trimmed(p.handle) : models::trimmed(p.account_id);
}

std::string pencil_script(std::string_view element_id) {
  return "const el = document.getElementById(" + nlohmann::json(std::string(element_id)).dump() +
         "); if (el) { el.scrollIntoView({behavior: 'smooth', block: 'center'}); el.animate([{boxShadow: "
         "'0 0 0 2px var(--tc-accent)'}, {boxShadow: '0 0 0 0 transparent'}], {duration: 900, easing: "
         "'ease-out'}); }";
}

veltra::Task<std::vector<CollectionCard>> fetch_collection(std::string account_id) {
  std::vector<CollectionCard> cards;
  if (account_id.empty()) co_return cards;
  auto path = api::format_path("/v1/users/{}/brainrots", {account_id});
  if (!path) co_return cards;
  auto inventory = co_await api::get_brainrot_inventory(*path);
  if (!inventory) co_return cards;
  for (const auto& entry : economy::brainrot_cards_with_ownership()) {
    const auto key = static_cast<std::int32_t>(entry.id);
    std::uint64_t quantity = 0;
    if (auto it = inventory->counts().find(key); it != inventory->counts().end())
      quantity += static_cast<std::uint64_t>(std::max(it->second, 0));
    if (auto it = inventory->golden_counts().find(key); it != inventory->golden_counts().end())
      quantity += static_cast<std::uint64_t>(std::max(it->second, 0));
    if (quantity == 0) continue;
    cards.push_back(
        {entry.id, std::string(entry.name), std::string(entry.sprite_url), entry.gold_per_hour, quantity});
  }
  co_return cards;
}

veltra::Task<std::optional<presence::Presence>> fetch_presence_of(std::string account_id) {
  if (account_id.empty()) co_return std::nullopt;
  auto answer = co_await presence::fetch_presence_task(std::move(account_id));
  if (!answer) co_return std::nullopt;
  co_return *answer;
}

veltra::Task<std::vector<MutualGroupRow>> fetch_mutuals_of(
    std::string account_id, veltra::Signal<std::optional<std::uint32_t>> count) {
  if (account_id.empty()) {
    count.set(0u);
    co_return std::vector<MutualGroupRow>{};
  }
  co_return co_await fetch_mutual_friends(std::move(account_id), count);
}

std::string button_style(bool active) {
  return fmt::format(
      "margin-top: 14px; padding: 10px; border-radius: 10px; text-align: center; font-weight: 700; "
      "background: {}; color: {}; cursor: {}; opacity: {};",
      active ? "#3F4147" : "#2B2D31", active ? "#DBDEE1" : "#72767D", active ? "pointer" : "not-allowed",
      active ? "1" : "0.6");
}

Element backdrop(veltra::Callback<> on_close, Element panel) {
  using namespace veltra::html;
  return components::overlay({.name = "contact-card-dialog",
                              .look = kDialogLook,
                              .on_close = [on_close] { on_close(); },
                              .card_style = std::string(kPanel)},
                             {std::move(panel)});
}

}  // namespace

Element ContactCard(const ContactCardProps& p) {
  using namespace veltra::html;
  const std::string given = models::trimmed(p.account_id);

  // The account id: the given one, else the one the lookup found for the
  // handle. The requests that need it start again once it is known.
  auto resolved_id = veltra::use_signal([&given] { return given; });
  auto menu_open = veltra::use_signal(false);
  auto note_shown = veltra::use_signal([&given] { return stored_contact_note(given); });
  auto note_editing = veltra::use_signal(false);
  auto note_edit = veltra::use_signal(std::string());
  auto confirm_kind = veltra::use_signal(std::string());
  auto confirm_typed = veltra::use_signal(std::string());
  auto tag_open = veltra::use_signal(false);
  auto tag_accept = veltra::use_signal(false);
  auto tags = veltra::use_signal(std::vector<std::string>());
  auto page = veltra::use_signal(std::size_t{0});
  auto mutual_count = veltra::use_signal(std::optional<std::uint32_t>());
  auto roles_open = veltra::use_signal(false);
  auto profile = veltra::use_resource([given, handle = p.handle] {
    return friend_state::card_profile_lookup_task(given, models::trimmed(handle));
  });
  veltra::use_effect([profile, resolved_id, note_shown, note_editing] {
    const auto& found = profile.read();
    if (!found || !*found || !resolved_id.peek().empty()) return;
    const std::string id = models::trimmed((*found)->tavikaccountid());
    if (id.empty()) return;
    resolved_id.set(id);
    if (!note_editing.peek() && note_shown.peek().empty()) note_shown.set(stored_contact_note(id));
  });
  auto presence = veltra::use_resource([resolved_id] { return fetch_presence_of(resolved_id.read()); });
  auto mutual_groups = veltra::use_resource(
      [resolved_id, mutual_count] { return fetch_mutuals_of(resolved_id.read(), mutual_count); });
  auto collection = veltra::use_resource([resolved_id] { return fetch_collection(resolved_id.read()); });
  const std::string aid = resolved_id.read();
  const std::string group_id = models::trimmed(p.group_id);
  // While the roles sheet shows, the member's roles and powers are asked for.
  veltra::use_effect([roles_open, resolved_id, group_id] {
    if (roles_open.read()) request_member_roles(group_id, resolved_id.read());
  });

  const std::optional<store::CachedContact> looked_up =
      profile.read() ? *profile.read() : std::optional<store::CachedContact>();
  const bool self = identity::refers_to_self(aid) || identity::refers_to_self(models::trimmed(p.handle)) ||
                    models::trimmed(p.handle) == "Self (Only You)" || aid == "Self (Only You)" ||
                    (!aid.empty() && identity::signed_in_account_id() == aid);
  friend_state::ACCEPTED_FRIENDS.read();
  friend_state::PENDING_FRIEND_REQUESTS.read();
  friend_state::INCOMING_FRIEND_REQUESTS.read();
  friend_state::DELETED_FRIENDS.read();
  const bool blocked = friend_state::is_blocked_user(aid);
  Relationship rel;
  rel.friend_ = !aid.empty() && !friend_state::is_deleted_friend(aid) &&
                friend_state::ACCEPTED_FRIENDS.peek().contains(aid);
  rel.incoming = !aid.empty() && friend_state::INCOMING_FRIEND_REQUESTS.peek().contains(aid);
  rel.pending = !aid.empty() && friend_state::PENDING_FRIEND_REQUESTS.peek().contains(aid);

  std::optional<store::CachedContact> found = looked_up;
  if (!found && !aid.empty()) found = api::cached_profile(aid);
  if (!found && !models::trimmed(p.handle).empty())
    found = api::cached_profile_lookup(models::trimmed(p.handle));

  const std::optional<std::string> dm_chat =
      aid.empty() ? std::nullopt : chat_local::dm_chat_id_for_peer(aid);
  const std::optional<api::DmGenesisRecord> genesis = dm_chat ? api::dm_genesis_for(*dm_chat) : std::nullopt;
  std::string name = contact_name(p, looked_up, genesis, self);
  if (!group_id.empty()) {
    if (auto nickname = member_names::member_nickname_in_group(group_id, aid)) name = std::move(*nickname);
  }
  const auto close = p.on_close;

  if (found && found->is_deleted()) {
    return div(
        {id("screen-contact-card"), attr("data-context", p.context_label), style(kOverlay)},
        div({style("padding: 12px;")},
            div({id("contact-card-back"),
                 style(std::string(kRoundButton) + "position: static; background: rgba(255,255,255,0.08);"),
                 on_click([close] { close(); }), dangerous_inner_html(components::icons::kBackArrow)})),
        div({style("flex: 1; display: flex; flex-direction: column; align-items: center; justify-content: "
                   "center; gap: 12px; padding: 24px; text-align: center;")},
            div({style("width: 84px; height: 84px; border-radius: 50%; background: #2B2D31;")}),
            div({style("font-size: 18px; font-weight: 800;")}, "This account has been deleted"),
            div({style("font-size: 14px; color: #B5BAC1;")},
                "This account no longer exists. Its profile and details have been removed.")));
  }

  // The more menu.
  Element menu = veltra::empty();
  if (menu_open.read() && !self) {
    auto report = [menu_open, aid, handle = p.handle] {
      if (refuse_in_le_mode()) return;
      menu_open.set(false);
      veltra::spawn_detached(friend_state::report_profile_task(
          aid.empty() ? std::nullopt : std::optional<std::string>(aid), models::trimmed(handle)));
    };
    auto block = [menu_open, aid, blocked] {
      if (refuse_in_le_mode()) return;
      menu_open.set(false);
      if (blocked) {
        friend_state::remove_blocked_user(aid);
        veltra::spawn_detached(friend_state::unblock_user_task(aid));
        return;
      }
      pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.block_user, "Block this user?", "Block",
                          [aid] { veltra::spawn_detached(friend_state::block_user_from_group(aid)); });
    };
    menu = div({id("contact-card-menu"), style(kMenu), components::stop_propagation_handler()},
               div({id("contact-card-report"), style(kMenuItem), on_click(report)}, "Report Profile"),
               div({id("contact-card-block"),
                    style(std::string(kMenuItem) + (blocked ? "color: #4DCA56;" : "")), on_click(block)},
                   blocked ? "Unblock" : "Block"));
  }

  const bool online = presence.read() && *presence.read() && (*presence.read())->online();
  const bool presence_known = presence.read() && *presence.read();
  Element banner =
      div({style(kBanner)},
          div({id("contact-card-back"), style(std::string(kRoundButton) + "left: 12px;"),
               on_click([close] { close(); }), dangerous_inner_html(components::icons::kBackArrow)}),
          self ? veltra::empty()
               : div({id("contact-card-more"), style(std::string(kRoundButton) + "right: 12px;"),
                      on_click([menu_open] { menu_open.set(!menu_open.peek()); }),
                      dangerous_inner_html(components::icons::kDots)}),
          std::move(menu));

  Element identity_row = div(
      {style(kIdentity)},
      div({style(kAvatarFrame)},
          veltra::component(components::Avatar, {.name = name, .account_id = aid, .size = 96}),
          div({id("contact-card-presence"),
               style(fmt::format("position: absolute; right: 2px; bottom: 2px; width: 22px; height: 22px; "
                                 "border-radius: 50%; border: 3px solid #000; background: {};",
                                 online ? kOnline : kOffline))})));

  // The action row.
  Element actions = veltra::empty();
  if (!self) {
    auto relationship = [aid, rel, confirm_kind, confirm_typed, tags, tag_accept, tag_open] {
      if (refuse_in_le_mode()) return;
      const bool gate = pin_gate::OCD_GATE_SIGNALS.delete_friend.peek();
      if (rel.friend_ || (rel.pending && !rel.incoming)) {
        const std::string word = rel.friend_ ? "delete" : "cancel";
        if (gate) {
          confirm_typed.set(std::string());
          confirm_kind.set(word);
        } else {
          friend_state::spawn_friendship_removal(word, aid);
        }
        return;
      }
      if (rel.incoming) {
        const auto& stored = friend_state::FRIEND_TAGS.peek();
        auto it = stored.find(aid);
        tags.set(it == stored.end() ? std::vector<std::string>() : it->second);
        tag_accept.set(true);
      } else {
        tags.set({});
        tag_accept.set(false);
      }
      tag_open.set(true);
    };
    auto message = [open_chat = p.open_chat, aid, name] {
      if (le_mode::is_le_mode_active() && !le_mode::is_le_inspecting()) {
        toast::show_toast(le_mode::kLeModeRefusalText);
        return;
      }
      open_chat(aid, name);
    };
    actions = div({style(kActions)},
                  div({id("contact-card-relationship"), style(kActionButton), on_click(relationship)},
                      std::string(relationship_label(rel))),
                  div({id("contact-card-message"), style(kActionButton), on_click(message)}, "Message"));
  }

  // The info card.
  const std::string handle =
      found && found->has_username() && !models::trimmed(found->username()).empty()
          ? models::trimmed(found->username())
          : (models::trimmed(p.handle).starts_with("@") ? models::trimmed(p.handle).substr(1)
                                                        : std::string());
  const std::string bio = found && found->has_bio() ? models::trimmed(found->bio()) : std::string();
  const std::string country = found && found->has_country() && !models::trimmed(found->country()).empty()
                                  ? models::trimmed(found->country())
                                  : "Not shared";
  std::string phone;
  if (genesis && dm_chat && api::dm_origin_matches(*dm_chat))
    phone = phone_row_text(genesis->peer_phone(), genesis->peer_country());
  const std::string email = genesis ? models::trimmed(genesis->peer_email()) : std::string();
  const std::string status =
      presence_known ? presence::presence_text(**presence.read(), models::now_unix_ms() / 1000) : "Unknown";
  Element info = div({id("contact-card-info"), style(kCard)},
                     contact_info_row(components::icons::kRowIcon, "USERNAME",
                                      handle.empty() ? "Cannot be viewed" : "@" + handle),
                     contact_info_row(components::icons::kRowIcon, "Display Name", name),
                     contact_info_row(components::icons::kRowIcon, "Bio", bio),
                     contact_info_row(components::icons::kRowIcon, "Country", country),
                     contact_info_row(components::icons::kRowIcon, "Phone",
                                      phone.empty() ? "Nobody can see your phone number" : phone),
                     contact_info_row(components::icons::kRowIcon, "Email",
                                      email.empty() ? "Nobody can see your email" : email),
                     contact_info_row(fmt::format(components::icons::kStatusDot, online ? kOnline : kOffline),
                                      "Status", status));

  // The friend status card.
  Element status_card = veltra::empty();
  if (!self) {
    Element chips = veltra::empty();
    if (!rel.friend_) {
      chips = div({id("friend-status-chips"), style("font-size: 14px; color: #B5BAC1;")}, "Not friends yet");
    } else {
      const std::set<std::string> carried = friend_state::friend_tags_for(aid, true);
      std::vector<Element> pills;
      for (const auto& preset : friend_tag_palette()) {
        const std::string tag(preset.tag);
        const bool on = carried.contains(tag);
        auto toggle = [aid, tag] {
          if (refuse_in_le_mode()) return;
          pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.change_relationship, "Change friend relationship?",
                              "Change", [aid, tag] { friend_state::toggle_friend_tag(aid, tag, true); });
        };
        pills.push_back(
            div({id("friend-tag-" + tag),
                 style(fmt::format("flex: 1; text-align: center; padding: 6px 0; font-size: 10px; "
                                   "font-weight: 700; cursor: pointer; background: {}; color: {};",
                                   on ? preset.colour : "transparent", on ? "#FFFFFF" : "#B5BAC1")),
                 on_click(toggle)},
                tag));
      }
      chips =
          div({id("friend-status-chips"),
               style("display: flex; width: 100%; border-radius: 999px; border: 1px solid #3F4147; overflow: "
                     "hidden;")},
              std::move(pills));
    }
    status_card = div({style(kCard)},
                      div({style("display: flex; justify-content: space-between; align-items: center;")},
                          div({style(kCaption)}, "Friend Status"),
                          div({id("friend-status-pencil"), attr("title", "Change friend status"),
                               style("cursor: pointer; color: #B5BAC1;"),
                               on_click([] { veltra::evaluate(pencil_script("friend-status-chips")); }),
                               dangerous_inner_html(components::icons::kPencil)})),
                      std::move(chips));
  }

  // The note card.
  Element note_body = veltra::empty();
  if (note_editing.read()) {
    auto save = [aid, note_edit, note_shown, note_editing] {
      if (refuse_in_le_mode()) return;
      const std::string text = note_edit.peek();
      store_contact_note(aid, text);
      note_shown.set(text);
      note_editing.set(false);
    };
    note_body =
        div({},
            textarea({id("contact-note-input"), placeholder("Write a private note about this contact..."),
                      value(note_edit.read()), style(std::string(kField) + "min-height: 80px;"),
                      on_input([note_edit](veltra::FormData& e) { note_edit.set(e.value); })}),
            div({style("display: flex; gap: 10px; justify-content: flex-end; margin-top: 8px;")},
                div({id("contact-note-cancel"), style("cursor: pointer; padding: 6px 12px;"),
                     on_click([note_editing, note_edit] {
                       note_editing.set(false);
                       note_edit.set(std::string());
                     })},
                    "Cancel"),
                div({id("contact-note-save"), style("cursor: pointer; padding: 6px 12px; font-weight: 700;"),
                     on_click(save)},
                    "Save")));
  } else if (note_shown.read().empty()) {
    note_body = div({id("contact-note-text"), style(kItalic)}, "No note yet. Tap the pencil to add one.");
  } else {
    note_body =
        div({id("contact-note-text"), style("white-space: pre-wrap; font-size: 14px;")}, note_shown.read());
  }
  Element note_card = div({style(kCard)},
                          div({style("display: flex; justify-content: space-between; align-items: center;")},
                              div({style(kCaption)}, "Note (only visible to you)"),
                              div({id("contact-note-pencil"), style("cursor: pointer; color: #B5BAC1;"),
                                   on_click([note_shown, note_edit, note_editing] {
                                     note_edit.set(note_shown.peek());
                                     note_editing.set(true);
                                   }),
                                   dangerous_inner_html(components::icons::kPencil)})),
                          std::move(note_body));

  // The mutual card.
  std::vector<Element> group_rows;
  const auto& photos = groups_api::GROUP_PHOTOS.read();
  const std::vector<MutualGroupRow> groups =
      mutual_groups.read() ? *mutual_groups.read() : std::vector<MutualGroupRow>();
  for (const MutualGroupRow& group : groups) {
    auto photo = photos.find(group.group_id);
    Element picture =
        photo != photos.end() && veltra::is_allowed_url(photo->second)
            ? img({src(photo->second),
                   style("width: 32px; height: 32px; border-radius: 8px; object-fit: cover;")})
            : div({style("width: 32px; height: 32px; border-radius: 8px; background: #2B2D31; display: flex; "
                         "align-items: center; justify-content: center;"),
                   dangerous_inner_html(components::icons::kGroupIcon)});
    group_rows.push_back(div(
        {key(group.group_id), attr("data-group-id", group.group_id),
         style("display: flex; align-items: center; gap: 10px; padding: 6px 0; cursor: pointer;"),
         on_click([open_group = p.open_group, gid = group.group_id] { open_group(gid); })},
        std::move(picture), div({class_("tc-nowrap-ellipsis"), style("flex: 1; min-width: 0;")}, group.name),
        div({style("color: #B5BAC1;")}, "\u203A")));
  }
  Element mutual_card =
      div({id("contact-card-mutuals"), style(kCard)}, div({style(kCaption)}, "Mutual Friends"),
          self ? veltra::empty()
               : div({id("contact-card-mutual-count"), style("font-size: 14px;")},
                     mutual_count_text(mutual_count.read())),
          div({style("height: 1px; background: #2B2D31; margin: 14px 0;")}),
          div({style(kCaption)}, "Mutual Groups"),
          groups.empty() ? div({style(kItalic)}, "No mutual groups") : div({}, std::move(group_rows)));

  // The group member section.
  const std::string group_name =
      group_id.empty() ? std::string() : groups_api::lookup_group_display(group_id).name;
  Element roles_row = group_id.empty() ? veltra::empty()
                                       : member_roles_row(group_name, [roles_open] { roles_open.set(true); });
  Element roles_modal =
      group_id.empty() || !roles_open.read()
          ? veltra::empty()
          : member_roles_modal(aid, name, group_id, group_name, [roles_open] { roles_open.set(false); });

  // The collection.
  const std::vector<CollectionCard> cards =
      collection.read() ? *collection.read() : std::vector<CollectionCard>();
  const unsigned __int128 income = hourly_income(cards);
  const unsigned __int128 worth = net_worth(income, device_time::current_hour_window().hours_since_start);
  const std::size_t pages = collection_page_count(cards.size());
  const std::size_t shown_page = pages == 0 ? 0 : std::min(page.read(), pages - 1);
  std::vector<Element> tiles;
  for (const CollectionCard& card : collection_page(cards, shown_page)) {
    tiles.push_back(div(
        {key(std::to_string(card.id)), class_("contact-card-tile"),
         style(
             "background: #2B2D31; border-radius: 10px; padding: 8px; text-align: center; font-size: 11px;")},
        veltra::is_allowed_url(card.image_url)
            ? img({src(card.image_url), style("width: 44px; height: 44px; object-fit: contain;")})
            : veltra::empty(),
        div({class_("tc-nowrap-ellipsis")}, card.name),
        div({style("color: #FFD60A;")}, brainrot_catalog::format_gold_amount(card.gold_per_hour) + "/hr")));
  }
  Element pager = veltra::empty();
  if (pages > 1) {
    auto pager_button = [page](const char* dom_id, const char* label, bool can, std::size_t to) {
      return div({id(dom_id),
                  style(can ? "cursor: pointer; padding: 4px 6px;"
                            : "cursor: not-allowed; opacity: 0.35; padding: 4px 6px;"),
                  on_click([page, can, to] {
                    if (can) page.set(to);
                  })},
                 label);
    };
    pager = div(
        {style("display: flex; justify-content: space-between; align-items: center; font-size: 12px; "
               "margin-top: 8px;")},
        pager_button("collection-first", "\u00AB First", shown_page > 0, 0),
        pager_button("collection-prev", "\u2190 Prev", shown_page > 0, shown_page > 0 ? shown_page - 1 : 0),
        div({id("collection-page")}, fmt::format("Page {} of {}", shown_page + 1, pages)),
        pager_button("collection-next", "Next \u2192", shown_page + 1 < pages, shown_page + 1),
        pager_button("collection-last", "Last \u00BB", shown_page + 1 < pages, pages - 1));
  }
  Element collection_card = div(
      {id("contact-card-collection"), style(kCard)},
      div({style("display: flex; justify-content: space-between;")},
          div({style(kCaption)}, "Cards Collection"),
          div({style("text-align: right; font-size: 12px;")},
              div({id("collection-net-worth")},
                  "Net Worth: " + brainrot_catalog::format_gold_amount_wide(worth)),
              div({id("collection-income")}, brainrot_catalog::format_gold_amount_wide(income) + "/hour"))),
      div({style("display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; min-height: 310px; "
                 "align-content: start;")},
          std::move(tiles)),
      std::move(pager));

  // Dialogs.
  Element confirm_dialog = veltra::empty();
  if (!confirm_kind.read().empty()) {
    const bool cancel = confirm_kind.read() == "cancel";
    const bool ready = confirm_word_typed(confirm_typed.read());
    auto keep = [confirm_kind, confirm_typed] {
      confirm_kind.set(std::string());
      confirm_typed.set(std::string());
    };
    auto confirm = [aid, cancel, ready, keep] {
      if (!ready) return;
      if (refuse_in_le_mode()) return;
      const std::string word = cancel ? "cancel" : "delete";
      keep();
      pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.delete_friend,
                          cancel ? "Cancel friend request?" : "Delete friend?",
                          cancel ? "Cancel request" : "Delete friend",
                          [word, aid] { friend_state::spawn_friendship_removal(word, aid); });
    };
    confirm_dialog = backdrop(
        keep,
        div({id("contact-confirm-dialog")},
            div({style("font-size: 17px; font-weight: 800;")},
                cancel ? "Cancel friend request?" : "Delete friend?"),
            div({style("font-size: 14px; color: #B5BAC1; margin: 8px 0;")},
                cancel
                    ? fmt::format("This cancels your pending request to {}. They won't be notified.", name)
                    : fmt::format("This removes {} from your friend list. The friend status is gone.", name)),
            div({style("font-size: 13px; margin-bottom: 8px;")}, "Type ",
                span({style("color: #FFD60A; font-weight: 700;")}, "confirm"), " to proceed."),
            input({id("contact-confirm-input"), placeholder("confirm"), value(confirm_typed.read()),
                   style(kField),
                   on_input([confirm_typed](veltra::FormData& e) { confirm_typed.set(e.value); })}),
            div({style("display: flex; gap: 10px;")},
                div({id("contact-confirm-keep"), style(std::string(button_style(true)) + "flex: 1;"),
                     on_click(keep)},
                    "Keep"),
                div({id("contact-confirm-go"), attr("data-active", ready ? "true" : "false"),
                     style(button_style(ready) + "flex: 1;"), on_click(confirm)},
                    cancel ? "Cancel request" : "Delete friend"))));
  }

  Element tag_dialog = veltra::empty();
  if (tag_open.read()) {
    const bool accept = tag_accept.read();
    const std::vector<std::string> selected = tags.read();
    std::vector<Element> tag_chips;
    for (const auto& preset : friend_tag_palette()) {
      const std::string tag(preset.tag);
      const bool on = std::ranges::find(selected, tag) != selected.end();
      tag_chips.push_back(
          div({id("addfriend-tag-" + tag),
               style(fmt::format(
                   "padding: 8px 18px; border-radius: 20px; border: 1px solid {0}; cursor: pointer; "
                   "font-size: 13px; background: {1}; color: {2};",
                   preset.colour, on ? preset.colour : "transparent",
                   on ? (preset.colour == "#FFD60A" ? "#1C1C1E" : "#FFFFFF") : "#DBDEE1")),
               on_click([tags, tag] {
                 auto next = tags.peek();
                 if (auto it = std::ranges::find(next, tag); it != next.end()) {
                   next.erase(it);
                 } else {
                   next.push_back(tag);
                 }
                 tags.set(std::move(next));
               })},
              tag));
    }
    auto go = [aid, handle = p.handle, context = p.context_label, accept, tags, tag_open] {
      if (refuse_in_le_mode()) return;
      std::vector<std::string> chosen = tags.peek();
      if (chosen.empty()) return;
      if (accept) {
        pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.accept_friend, "Accept friend request?", "Accept",
                            [aid, handle, chosen] {
                              veltra::spawn_detached(friend_state::accept_friend_request_task(
                                  aid, models::trimmed(handle), chosen));
                            });
        return;
      }
      friend_state::FriendRequestInput input;
      if (!aid.empty()) input.account_id = aid;
      input.handle = models::trimmed(handle).empty() ? aid : models::trimmed(handle);
      input.source = contacts::contact_source_for(aid).value_or("friend_request");
      input.tags = std::move(chosen);
      input.context_label = context;
      veltra::spawn_detached(friend_state::send_friend_request(std::move(input)));
      tag_open.set(false);
    };
    const bool ready = !selected.empty();
    tag_dialog = backdrop(
        [tag_open] { tag_open.set(false); },
        div({id("contact-tag-dialog")},
            div({style("font-size: 17px; font-weight: 800;")},
                accept ? "Accept friend request" : "Add as friend"),
            div({style("font-size: 14px; color: #B5BAC1; margin: 8px 0;")},
                accept ? "These tags were pre-selected by the sender. Untick to drop them or pick your own "
                         "\u2014 at "
                         "least one tag is required before you can accept."
                       : "Select one or more tags for this friend. At least one tag is required."),
            div({style("display: flex; flex-wrap: wrap; gap: 8px; justify-content: center;")},
                std::move(tag_chips)),
            div({id("contact-tag-go"), attr("data-active", ready ? "true" : "false"),
                 style(button_style(ready)), on_click(go)},
                accept ? "Accept Friend Request" : "Send Request"),
            ready ? veltra::empty()
                  : div({style("font-size: 12px; color: #949BA4; margin-top: 6px; text-align: center;")},
                        accept ? "Choose at least one tag before accepting."
                               : "Choose at least one tag before continuing.")));
  }

  return div(
      {id("screen-contact-card"), attr("data-context", p.context_label), style(kOverlay)},
      div({style(kScroll)}, std::move(banner), std::move(identity_row),
          div({id("contact-card-name"), style(kName)}, name), std::move(actions), std::move(info),
          std::move(status_card), std::move(note_card), std::move(mutual_card), std::move(roles_row),
          std::move(collection_card), div({style("height: calc(32px + var(--safe-area-bottom, 0px));")})),
      std::move(confirm_dialog), std::move(tag_dialog), std::move(roles_modal));
}

}  // namespace tavik::contact_card
