#pragma once
// Tests only: the group info area alone, with its real state and effects,
// over a probe that makes what the chat view would pass in (the chat's
// conversation from use_conversation, the posting gate, the "Copied!" pill
// and the mention notice) and keeps them from its last render for the test
// to read and write. It renders what the view shows of the area: the rules
// card, the group's dialogs, the invite sheet, the member dialogs and, in
// group-info mode, the Group Info card with the member count the info panel
// gives it (the group's cached count, else the members known). The back is
// the test's. Fixtures reset `probed_group_info` as their test ends, so no
// test reads the handles another left.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/group_info/group_dialogs.h"
#include "src/ui/chat_view/group_info/group_info_card.h"
#include "src/ui/chat_view/group_info/group_info_state.h"
#include "src/ui/chat_view/group_info/group_rules_card.h"
#include "src/ui/chat_view/group_info/invite_sheet.h"
#include "src/ui/chat_view/group_info/member_dialogs.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/state/member_names/group_mentions.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info::testing {

struct GroupInfoProbeProps {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  // The info panel shows the Group Info card.
  bool open_group_info = false;
  veltra::Callback<> on_back;
  bool operator==(const GroupInfoProbeProps&) const = default;
};

// What the probe's last render made.
struct ProbedGroupInfo {
  GroupInfoState state;
  GroupInfoChat chat;
  veltra::Signal<std::optional<std::string>> mention_blocked;
};

inline std::optional<ProbedGroupInfo> probed_group_info;

// The count the info panel hands the card.
inline std::uint32_t probe_member_count(const std::string& group_key) {
  const std::uint64_t count =
      groups_api::group_cache_lookup(group_key).value_or(member_names::mention_candidates(group_key).size());
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

inline veltra::Element GroupInfoProbe(const GroupInfoProbeProps& in) {
  const std::string group_key = in.group_id.empty() ? in.chat_id : in.group_id;
  const conversation::Conversation conversation = conversation::use_conversation(
      {.chat_id = in.chat_id,
       .group_id = in.group_id,
       .is_group = in.is_group,
       .chat_key = [chat = in.chat_id] { return chat; },
       .messages =
           [](const std::string& key) {
             return chat_local::load_shared_chat_messages(key).value_or(chat_local::SharedMessages());
           },
       .last_seen_mark = [](const std::string&) { return std::optional<std::uint32_t>(); }});
  const GroupInfoState s = use_group_info_state(group_key);
  use_group_info_effects(s, in.is_group, std::string(models::trim_white_space(in.group_id)));
  const GroupInfoChat c{.chat_id = in.chat_id,
                        .group_key = group_key,
                        .is_group = in.is_group,
                        .on_back = in.on_back,
                        .copied = veltra::use_signal(false),
                        .conversation = conversation};
  const auto mention_blocked = veltra::use_signal(std::optional<std::string>());
  const PostingGate gate =
      derive_posting_gate(read_posting_gate_inputs(in.chat_id, in.title, in.group_id, in.is_group));
  probed_group_info = ProbedGroupInfo{.state = s, .chat = c, .mention_blocked = mention_blocked};
  return veltra::fragment(
      {group_dialogs(c, s, gate.is_lobby_channel), group_rules_card(s, group_key, gate.is_lobby_channel),
       in.open_group_info ? group_info_card(c, s, probe_member_count(group_key)) : veltra::empty(),
       invite_sheet(c, s), member_dialogs(c, s, mention_blocked)});
}

}  // namespace tavik::chat_view::group_info::testing
