/*
 * Turns the channel view's edits into changes of the local layout and stores, and into service
 * calls. Adding and deleting ask for confirmation through the gate, then change the layout, save
 * it and start the service work. Renaming a channel works the other way round: the service answers
 * first, and a local name is stored only if it does not know the channel. The view's signals are
 * read with peek when an action starts, and callbacks take copies of what they need, because they
 * may run after the caller has returned.
 */
#include "src/ui/chat_list/channel_select_view/channel_actions.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_service/channel_creation.h"
#include "src/ui/chat_list/channel_service/channel_operations.h"
#include "src/ui/chat_list/channel_service/channel_reorder.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"

namespace tavik::channel_select_view {

namespace {

// A category missing from the layout counts as empty. The list is a copy, so it stays usable after
// the layout changes.
std::vector<std::string> channels_of(const ChannelLayout& layout, std::string_view category) {
  auto it = layout.find(category);
  return it == layout.end() ? std::vector<std::string>{} : it->second;
}

// Starts the service delete of one channel named in the layout.
void start_delete(const std::string& group_id, const std::string& key) {
  // A key that does not parse starts no delete.
  auto parsed = chat_list::parse_local_channel_key(key);
  if (!parsed) return;
  channel_service::DeleteRequest request;
  request.group_id = parsed->group_id;
  // When the cache has no id for the channel, both id fields go out empty and the request carries
  // only the group, name and category.
  request.channel_id = chat_list::find_cached_channel_id(group_id, parsed->channel).value_or("");
  request.channel_uuid = request.channel_id;
  request.name = parsed->channel;
  request.category = parsed->category;
  identity::spawn_for_session(channel_service::delete_channel_task(std::move(request)));
}

}  // namespace

// Counts UTF-8 lead bytes, so 40 two-byte letters (80 bytes) pass whole. Text of up to 40
// characters comes back unchanged.
std::string cut_rename_text(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    // Here i is the first byte of character 41, so the cut cannot split a character.
    if (chars == kRenameMaxChars) return std::string(text.substr(0, i));
    ++chars;
  }
  return std::string(text);
}

// Trimming comes first so that leading spaces do not use up the 40 characters.
std::string committed_name(std::string_view text) { return cut_rename_text(models::trim_white_space(text)); }

bool confirms_delete(std::string_view typed) {
  return models::ascii_equal_ignoring_case(models::trim_white_space(typed), "confirm");
}

// With "New Channel" and "new channel 3" taken, the result is "new channel 2". The loop ends
// because each taken name can block at most one candidate.
std::string new_channel_name(const std::vector<std::string>& taken) {
  auto free = [&](const std::string& name) {
    return std::ranges::none_of(
        taken, [&](const std::string& t) { return models::ascii_equal_ignoring_case(t, name); });
  };
  std::string name = "new channel";
  for (int n = 2; !free(name); ++n) name = fmt::format("new channel {}", n);
  return name;
}

bool may_manage_channels(std::string_view group_id) {
  return groups_api::self_has_power(group_id, groups_api::kManageChannelsPower);
}

// Only entering is checked and gated; leaving works even if the power was lost meanwhile.
void toggle_edit_mode(const ViewState& state, const std::string& group_id) {
  if (state.edit_mode.peek()) {
    state.edit_mode.set(false);
    // A rename still being typed is dropped, not committed, when edit mode ends.
    state.rename.set(std::nullopt);
    chat_list::save_added_channels(group_id, state.layout.peek());
    // Only the order of the "Channels" category is sent; other categories are just saved locally.
    channel_service::apply_channel_positions(
        group_id,
        chat_list::ordered_group_channels(group_id, channels_of(state.layout.peek(), kChannelsCategory)));
    return;
  }
  if (!may_manage_channels(group_id)) {
    toast::show_toast("You need the \"Manage channels\" permission to edit channels.");
    return;
  }
  // Edit mode turns on only inside the callback, so a declined gate leaves it off.
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.edit_channel,
                      "You are about to edit channel — are you sure you want to proceed?", "Proceed",
                      [state] { state.edit_mode.set(true); });
}

void commit_rename(const ViewState& state, std::string_view kind, std::string_view key) {
  const std::optional<RenameState> current = state.rename.peek();
  if (!current) return;
  // Cleared before any check, so a mismatch or an empty name also closes the field, and a second
  // commit of the same edit finds nothing to do.
  state.rename.set(std::nullopt);
  if (current->kind != kind || (kind == "cat" && current->key != key)) return;
  const std::string name = committed_name(current->text);
  if (name.empty()) return;
  // Category names exist only in the local store here; no service call is made for them.
  if (kind == "cat") {
    chat_list::CATEGORY_RENAMES.with_mut([&](chat_list::TextMap& renames) { renames[current->key] = name; });
    return;
  }
  auto parsed = chat_list::parse_local_channel_key(current->key);
  if (!parsed) return;
  // The task holds its own copies of key, parts and name, since the rename state is already gone
  // when it resumes.
  identity::spawn_for_session([channel_key = current->key, parsed = *parsed, name]() -> veltra::Task<void> {
    const channel_service::RenameOutcome outcome =
        co_await channel_service::rename_channel(parsed.group_id, parsed.channel, name);
    switch (outcome) {
      case channel_service::RenameOutcome::Failed:
        toast::show_toast("Couldn't rename channel — try again.");
        break;
      // The service has no such channel, so the name is kept on this device under the channel key.
      // drop_listed_renames removes it once the service lists a channel by the name in that key.
      case channel_service::RenameOutcome::NotFound:
        chat_list::CHANNEL_RENAMES.with_mut(
            [&](chat_list::TextMap& renames) { renames[channel_key] = name; });
        break;
      case channel_service::RenameOutcome::Renamed:
        break;
    }
  });
}

void add_channel_confirmed(const ViewState& state, const std::string& group_id, const std::string& category,
                           const std::vector<std::string>& listed) {
  // Names come from the stored layout and from the caller's list, so the new name clashes with
  // neither.
  std::vector<std::string> taken = channels_of(state.layout.peek(), category);
  taken.insert(taken.end(), listed.begin(), listed.end());
  const std::string name = new_channel_name(taken);
  // The pending key has no category: group "g1" gives "g1::new channel". The same key goes to the
  // create task, so both must be built alike.
  const std::string pending_key = group_id + "::" + name;
  chat_list::add_local_channel_key(pending_key);
  // A category without an entry gets one here. The save below must follow, since it stores the
  // layout as it then stands.
  state.layout.with_mut([&](ChannelLayout& layout) { layout[category].push_back(name); });
  chat_list::save_added_channels(group_id, state.layout.peek());
  toast::show_toast("Added “" + name + "”");
  channel_service::create_channel_task(
      {.group_id = group_id, .category = category, .name = name, .pending_key = pending_key, .quiet = false});
}

void confirm_add_channel(const ViewState& state, const std::string& group_id, const std::string& category,
                         const std::vector<std::string>& listed) {
  if (!may_manage_channels(group_id)) {
    toast::show_toast("You need the \"Manage channels\" permission to add a channel.");
    return;
  }
  // Uses the same gate signal as entering edit mode, with its own question.
  pin_gate::run_gated(
      pin_gate::OCD_GATE_SIGNALS.edit_channel,
      "You are about to add a channel — are you sure you want to proceed?", "Add channel",
      [state, group_id, category, listed] { add_channel_confirmed(state, group_id, category, listed); });
}

void delete_channel_confirmed(const ViewState& state, const std::string& group_id) {
  const auto target = state.delete_channel.peek();
  // The typed word is checked before the gate opens; without it nothing happens and the dialog
  // state stays.
  if (!target || !confirms_delete(state.delete_channel_text.peek())) return;
  pin_gate::run_gated(
      pin_gate::OCD_GATE_SIGNALS.delete_channel, "Delete this channel?", "Delete",
      [state, group_id, target = *target] {
        const std::string marker = "::added::";
        // For "g1::Channels::added::general" the name is "general". A key without the marker
        // leaves the layout alone, but the service delete below still starts.
        if (auto at = target.key.find(marker); at != std::string::npos) {
          const std::string name(models::trim_white_space(target.key.substr(at + marker.size())));
          if (!name.empty()) {
            state.layout.with_mut([&](ChannelLayout& layout) {
              auto& list = layout[std::string(kChannelsCategory)];
              std::erase(list, name);
            });
            chat_list::save_added_channels(group_id, state.layout.peek());
          }
        }
        group_config_sync::push_group_config(group_id);
        start_delete(group_id, target.key);
        // Target and typed text are cleared only once the delete has run, so declining the gate
        // keeps both.
        state.delete_channel.set(std::nullopt);
        state.delete_channel_text.set("");
      });
}

void delete_category_confirmed(const ViewState& state, const std::string& group_id) {
  const auto category = state.delete_category.peek();
  if (!category || !confirms_delete(state.delete_category_text.peek())) return;
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.delete_channel, "Delete this category and all its channels?",
                      "Delete", [state, group_id, category = *category] {
                        // Taken before the erase, which would otherwise lose the names that the
                        // service deletes need.
                        const std::vector<std::string> removed = channels_of(state.layout.peek(), category);
                        state.layout.with_mut([&](ChannelLayout& layout) { layout.erase(category); });
                        chat_list::save_added_channels(group_id, state.layout.peek());
                        for (const std::string& name : removed) {
                          // The lobby is no channel of the service: deleting the category keeps it.
                          if (chat_list::is_welcome_lobby_slug(models::trim_white_space(name))) continue;
                          // start_delete works from a full channel key, so each bare name is
                          // turned back into one.
                          start_delete(group_id, channel_key(group_id, category, name));
                        }
                        group_config_sync::push_group_config(group_id);
                        state.delete_category.set(std::nullopt);
                        state.delete_category_text.set("");
                      });
}

}  // namespace tavik::channel_select_view
