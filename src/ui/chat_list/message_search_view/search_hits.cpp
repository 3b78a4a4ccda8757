/*
 * Renders the two result lists of a message search, one for hits in the user's own chats and one
 * for global hits, and derives the texts and tap targets of global hits. Both lists build their
 * rows with hit_row under the same heading. The lists only read their props: a tap hands a
 * SearchHitTarget to on_open, and the global list's button asks for more through on_more. A global
 * hit with a group is also remembered as a searched community when tapped.
 */
#include "src/ui/chat_list/message_search_view/search_hits.h"

#include "src/models/white_space.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/message_search_view/search_text.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/device_time/time_texts.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

using veltra::Element;

constexpr const char* kWrapper =
    "border-bottom: 0.5px solid var(--tc-separator); background: var(--tc-bg-primary);";
constexpr const char* kHeading =
    "padding: 10px 16px 6px; color: var(--tc-text-secondary); font-size: 12px; font-weight: 700; "
    "letter-spacing: 0.4px; text-transform: uppercase;";
constexpr const char* kStatus =
    "padding: 18px 16px; color: var(--tc-text-secondary); font-size: 14px; text-align: center;";
constexpr const char* kHint =
    "padding: 18px 16px; font-size: 14px; color: var(--tc-text-secondary); text-align: center;";
constexpr const char* kError = "padding: 18px 16px; color: #FF6B6B; font-size: 14px; text-align: center;";
constexpr const char* kRow =
    "display: flex; align-items: flex-start; gap: 12px; padding: 10px 16px; cursor: pointer; "
    "-webkit-tap-highlight-color: transparent;";
constexpr const char* kColumn =
    "flex: 1; min-width: 0; padding-bottom: 10px; border-bottom: 0.5px solid var(--tc-separator);";
constexpr const char* kTopLine =
    "display: flex; align-items: center; justify-content: space-between; gap: 8px; min-width: 0;";
constexpr const char* kTitle =
    "font-size: 15px; font-weight: 700; color: var(--tc-text-primary); min-width: 0;";
constexpr const char* kTime = "font-size: 12px; color: var(--tc-text-secondary); flex-shrink: 0;";
constexpr const char* kPreview =
    "font-size: 14px; line-height: 1.35; color: var(--tc-text-primary); margin-top: 5px; display: "
    "-webkit-box; "
    "-webkit-line-clamp: 2; -webkit-box-orient: vertical; overflow: hidden; overflow-wrap: anywhere;";
constexpr const char* kButton =
    "display: block; width: calc(100% - 32px); margin: 8px 16px 14px; padding: 10px 12px; border-radius: "
    "10px; "
    "border: 1px solid var(--tc-separator); background: var(--tc-bg-secondary); color: var(--tc-accent); "
    "font-size: 14px; font-weight: 700; ";

// Compared with the characters left after trimming: "  ab  " counts 2 and gets the hint, while
// "äöü" counts 3 and passes although it has six bytes.
constexpr std::size_t kMinQueryChars = 3;

// Zero or negative seconds stand for an unknown time and give an empty text, so the row's time
// stays blank.
std::string time_text(std::int64_t seconds) {
  return seconds >= 1 ? device_time::format_time_ago(seconds) : std::string();
}

Element heading() {
  using namespace veltra::html;
  return div({style(kHeading)}, "Messages");
}

// The row shared by both lists. Title, time and preview go in as text children, so markup in a
// message body is shown literally and not interpreted.
Element hit_row(std::string row_key, components::AvatarProps avatar, std::string title, std::string time,
                std::string preview, veltra::Callback<> tap) {
  using namespace veltra::html;
  return div({key(std::move(row_key)), class_("message-search-hit"), style(kRow), on_click([tap] { tap(); })},
             veltra::component(components::Avatar, std::move(avatar)),
             div({style(kColumn)},
                 div({style(kTopLine)}, span({class_("tc-nowrap-ellipsis"), style(kTitle)}, std::move(title)),
                     span({style(kTime)}, std::move(time))),
                 div({style(kPreview)}, std::move(preview))));
}

}  // namespace

// Takes the first name that is not blank: display name, then username, then the account id as
// received. With the display name "  " and the username " @@ann", the blanks and both signs are
// stripped and one sign is put back, giving "@ann".
std::string hit_author_label(const api::GlobalMessageSearchHit& hit) {
  if (std::string name = models::trimmed(hit.author_display_name); !name.empty()) return name;
  std::string_view user = models::trim_white_space(hit.author_username);
  if (!user.empty()) {
    while (!user.empty() && user.front() == '@') user.remove_prefix(1);
    return "@" + std::string(user);
  }
  return hit.author_tavikaccountid;
}

// Joins group and channel with two blanks and a number sign: "Team" and "welcome-lobby" give "Team
// #Welcome Lobby". When one of them is blank the other stands alone, without the separator.
std::string hit_title_line(const api::GlobalMessageSearchHit& hit) {
  const std::string channel = channel_display_name(hit.channel_name);
  const std::string group = models::trimmed(hit.group_name);
  if (group.empty()) return channel;
  if (channel.empty()) return group;
  return group + "  #" + channel;
}

std::string hit_preview(const api::GlobalMessageSearchHit& hit) {
  // Trimming serves only the blank test; the preview is made from the body as received. A body of
  // blanks falls back to the trimmed kind, so " image " shows as "image".
  if (!models::trim_white_space(hit.body).empty()) return body_markers::chat_preview_text(hit.body);
  return models::trimmed(hit.kind);
}

std::string hit_time(const api::GlobalMessageSearchHit& hit) {
  // Integer division cuts milliseconds to whole seconds: 1'700'000'000'999 becomes 1'700'000'000.
  // A stamp from 1 to 999 becomes 0, for which time_text returns an empty text.
  return hit.ts_ms > 0 ? time_text(hit.ts_ms / 1000) : std::string();
}

SearchHitTarget hit_target(const api::GlobalMessageSearchHit& hit) {
  SearchHitTarget t{.chat_id = hit.channel_id, .message_id = hit.message_id};
  // A hit without a channel name opens under its group's name.
  t.title = models::trim_white_space(hit.channel_name).empty() ? hit.group_name
                                                               : channel_display_name(hit.channel_name);
  // A missing id and a blank one are treated alike: the target gets no group, and a tap then
  // remembers no community. The id is trimmed, the group name is kept as received.
  if (hit.group_id && !models::trim_white_space(*hit.group_id).empty()) {
    t.group = std::pair{models::trimmed(*hit.group_id), hit.group_name};
  }
  return t;
}

Element OwnMessageSearchResults(const OwnMessageSearchResultsProps& p) {
  using namespace veltra::html;
  std::vector<Element> parts;
  parts.push_back(heading());
  if (p.hits.empty()) parts.push_back(div({style(kStatus)}, "No messages found."));
  for (const OwnSearchHit& hit : p.hits) {
    // The row names both group and channel, as in "Garden  #general", while the chat opened by a
    // tap is titled "general" alone.
    std::string title = hit.group ? hit.chat_title + "  #" + hit.channel_name : hit.chat_title;
    // A channel opens under its channel's name, any other chat under its own title.
    auto tap = [on_open = p.on_open, hit] {
      on_open({.chat_id = hit.chat_id,
               .title = hit.group ? hit.channel_name : hit.chat_title,
               .group = hit.group,
               .message_id = hit.message_id});
    };
    // Chat id and message id together form the key, as in "own-message-search-ch1-5", so hits from
    // different chats stay apart even when their message ids are equal.
    parts.push_back(hit_row("own-message-search-" + hit.chat_id + "-" + std::to_string(hit.message_id),
                            {.name = hit.avatar_name, .size = 44, .is_group = hit.is_group}, std::move(title),
                            time_text(hit.time), hit.preview, std::move(tap)));
  }
  return div({id("message-search-own"), style(kWrapper)}, std::move(parts));
}

Element GlobalMessageSearchResults(const GlobalMessageSearchResultsProps& p) {
  using namespace veltra::html;
  // This return comes before anything else is looked at, so hits, an error or a running request
  // left from a longer query stay hidden, and no button is offered.
  if (char_count(models::trim_white_space(p.query)) < kMinQueryChars) {
    return div({id("message-search-global"), style(kWrapper)},
               div({style(kHint)}, "Type at least 3 characters to search messages."));
  }
  std::vector<Element> parts;
  parts.push_back(heading());
  // An error takes the place of the empty-list texts but not of the hits: those already loaded are
  // still listed below it.
  if (!p.error.empty()) {
    parts.push_back(div({id("message-search-error"), style(kError)}, p.error));
  } else if (p.hits.empty()) {
    parts.push_back(div({style(kStatus)}, p.loading ? "Searching\u2026" : "No messages found."));
  }
  for (const api::GlobalMessageSearchHit& hit : p.hits) {
    const std::string author = hit_author_label(hit);
    // The target is worked out now and captured by value, so the tap does not depend on `hit` or
    // the props living on. The revision travels beside it because SearchHitTarget has no field for
    // it.
    auto tap = [on_open = p.on_open, target = hit_target(hit), revision = hit.searchability_revision] {
      // The community is remembered before on_open runs, so whatever opening the chat sets off can
      // already find it.
      if (target.group)
        groups_api::remember_searched_community(target.group->first, target.group->second, revision);
      on_open(target);
    };
    parts.push_back(hit_row("global-search-" + hit.channel_id + "-" + std::to_string(hit.message_id),
                            {.name = author,
                             .image_url = hit.author_avatar_url,
                             .account_id = hit.author_tavikaccountid,
                             .size = 44},
                            hit_title_line(hit), hit_time(hit), hit_preview(hit), std::move(tap)));
  }
  // Loading wins over the cursor. Without a cursor the button stays and offers to ask again, since
  // new messages may have come in.
  const char* label = p.loading       ? "Loading\u2026"
                      : p.next_cursor ? "Load more messages"
                                      : "Check for new messages";
  // kButton ends in a semicolon and a blank, so the declarations for the current state can simply
  // be appended.
  std::string button_style =
      std::string(kButton) + (p.loading ? "cursor: default; opacity: 0.65;" : "cursor: pointer; opacity: 1;");
  // The handler checks `loading` itself besides the disabled attribute, so a click that still gets
  // through during a request does not start a second one.
  auto more = [on_more = p.on_more, loading = p.loading] {
    if (!loading) on_more();
  };
  parts.push_back(button({id("message-search-more"), type("button"), disabled(p.loading),
                          style(std::move(button_style)), on_click(std::move(more))},
                         label));
  return div({id("message-search-global"), style(kWrapper)}, std::move(parts));
}

}  // namespace tavik::chat_list
