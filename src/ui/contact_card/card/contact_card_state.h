#pragma once
// The contact card's state: one struct of signals and lookups, made once per
// mount by use_contact_card_state(), and what one render reads of the
// account through it (read_card_subject). The handlers of contact_card_actions.h
// write the signals; the render reads them all. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/contact_card/card/card_look.h"
#include "src/ui/contact_card/card/contact_card.h"
#include "src/ui/contact_card/card/mutual_connections.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "src/ui/presence_api/presence.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/signal.h"

namespace tavik::contact_card {

struct ContactCardState {
  // The account id: the given one, else the one the profile lookup found for
  // the handle. The lookups that need it start again once it is known.
  veltra::Signal<std::string> resolved_id;
  veltra::Signal<bool> menu_open;  // the more menu
  // The private note: as stored, and the draft while the editor shows.
  veltra::Signal<std::string> note_shown;
  veltra::Signal<bool> note_editing;
  veltra::Signal<std::string> note_edit;
  // The type-confirm dialog: "delete" or "cancel" while it shows, and the
  // text typed into it.
  veltra::Signal<std::string> confirm_kind;
  veltra::Signal<std::string> confirm_typed;
  // The tag dialog: open, accepting (not sending) a request, the chosen tags.
  veltra::Signal<bool> tag_open;
  veltra::Signal<bool> tag_accept;
  veltra::Signal<std::vector<std::string>> tags;
  veltra::Signal<std::size_t> page;  // the collection's page, from 0
  veltra::Signal<std::optional<std::uint32_t>> mutual_count;
  veltra::Signal<bool> roles_open;  // the roles & permissions sheet
  // The lookups, each ended with the card.
  veltra::Resource<std::optional<store::CachedContact>> profile;
  veltra::Resource<std::optional<presence::Presence>> presence;
  veltra::Resource<std::vector<MutualGroupRow>> mutual_groups;
  veltra::Resource<std::vector<CollectionCard>> collection;
};

// What the card shows of its account in one render, read from the state
// and the stores (the friend sets, the profile cache, the direct chat's
// genesis record, the group's nicknames).
struct CardSubject {
  std::string aid;       // the resolved id; empty while only a handle is known
  std::string handle;    // the opener's handle, trimmed
  std::string group_id;  // the group the card was opened from, trimmed
  bool self = false;     // the own account: no menu, actions or status card
  bool blocked = false;
  Relationship rel;
  // The looked-up profile, else the cached one by id, else by handle.
  std::optional<store::CachedContact> found;
  std::optional<std::string> dm_chat;  // the direct chat with the account
  std::optional<api::DmGenesisRecord> genesis;
  // The looked-up, cached or genesis name, the own name on the own card,
  // else the id or handle; the member's nickname in the group first.
  std::string name;
};

CardSubject read_card_subject(const ContactCardProps& props, const ContactCardState& s);

// A hook: the card's state for the account `props` names, the note starting
// from the stored one.
ContactCardState use_contact_card_state(const ContactCardProps& props);

}  // namespace tavik::contact_card
