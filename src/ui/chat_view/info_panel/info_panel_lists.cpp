// The lists of the info panel's tabs: members with their roles and paging
// footer, pins, the search's cards, media tiles, links and files.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/media/media_classification.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/body_markers/sticker_record.h"
#include "src/ui/chat_list/chat_list_rows/message_previews.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_view/info_panel/info_panel_handlers.h"
#include "src/ui/chat_view/info_panel/info_panel_lists.h"
#include "src/ui/chat_view/info_panel/search_cards.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/groups_api/group_link_flag.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::chat_view::info_panel {

namespace {

using palette::kSeparator;
using palette::kTextSecondary;
// The literal greys go straight into the age line, the text line and the empty-tab notices, while
// names, separators and boxes take their colours from the palette constants or from CSS variables.
constexpr const char* kGrey = "#949BA4";
constexpr const char* kLight = "#DBDEE1";

// Style templates for the rows below. Each {} is filled through fmt::format in the order it stands
// in the string, so moving a declaration that holds one means reordering the arguments at the
// call. The strings with no {} are passed to style() as they are.
constexpr const char* kMembersBox = "background: {}; border-radius: 10px; overflow: hidden;";
constexpr const char* kInviteRow =
    "display: flex; align-items: center; gap: 12px; padding: 14px 14px; border-bottom: 0.5px solid {}; "
    "cursor: "
    "pointer;";
constexpr const char* kInviteIcon =
    "width: 40px; height: 40px; border-radius: 12px; flex-shrink: 0; display: flex; align-items: center; "
    "justify-content: center; background: {}; color: white;";
constexpr const char* kInviteTitle = "font-size: 15px; font-weight: 700; color: {};";
constexpr const char* kInviteSub = "font-size: 12px; color: {};";
constexpr const char* kMemberRow =
    "display: flex; align-items: center; gap: 12px; padding: 14px 14px; border-bottom: 0.5px solid {}; "
    "cursor: "
    "default;";
constexpr const char* kAvatarWrap = "position: relative; flex-shrink: 0; cursor: pointer;";
constexpr const char* kNameLine =
    "display: flex; align-items: center; gap: 3px; flex: 1; min-width: 0; flex-wrap: wrap;";
constexpr const char* kMemberName =
    "font-size: 15px; font-weight: 600; color: {}; margin-right: 3px; cursor: pointer;";
constexpr const char* kHandle =
    "font-size: 13px; font-weight: 500; color: {}; margin-right: 3px; flex-shrink: 0;";
constexpr const char* kArchived =
    "padding: 2px 8px; border-radius: 999px; background: rgba(255,255,255,0.08); color: #9aa0a6; font-size: "
    "10px; font-weight: 700; text-transform: uppercase; letter-spacing: 0.4px; flex-shrink: 0;";
// Three slots in this order: text colour, background, border colour.
constexpr const char* kRolePill =
    "font-size: 10px; font-weight: 700; color: {}; background: {}; padding: 2px 6px; border-radius: 4px; "
    "border: 1px solid {};";
constexpr const char* kGear =
    "width: 26px; height: 26px; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer; "
    "border-radius: 6px; color: {}; background: {}; flex-shrink: 0;";
// Three slots in this order: top border colour, text colour and the cursor keyword, which is
// "progress" while a page loads and "pointer" otherwise.
constexpr const char* kFooter =
    "display: flex; align-items: center; justify-content: center; min-height: 48px; padding: 10px 14px; "
    "border-top: 0.5px solid {}; color: {}; font-size: 13px; font-weight: 700; cursor: {}; user-select: "
    "none;";
constexpr const char* kTwoLineRow = "padding: 10px 12px; border-bottom: 0.5px solid {};";
constexpr const char* kAgeLine = "font-size: 11px; color: {}; margin-bottom: 2px;";
constexpr const char* kTextLine = "font-size: 14px; color: {};";
constexpr const char* kLinkLine = "font-size: 14px; color: {}; overflow-wrap: anywhere;";
constexpr const char* kNoPins = "padding: 32px 16px; text-align: center; font-size: 13px; color: {};";
constexpr const char* kEmptyTab = "font-size: 14px; color: {}; text-align: center; padding: 40px 0;";
constexpr const char* kGrid = "display: flex; flex-wrap: wrap; gap: 8px; padding: 12px;";
constexpr const char* kVideoTile =
    "width: 72px; height: 72px; border-radius: 10px; background: #1E1F22; display: flex; align-items: "
    "center; "
    "justify-content: center; cursor: pointer; flex-shrink: 0;";
constexpr const char* kPlay = "font-size: 22px; color: #FFFFFF;";
constexpr const char* kImageTile =
    "width: 72px; height: 72px; object-fit: cover; border-radius: 10px; display: block; cursor: pointer; "
    "flex-shrink: 0;";
constexpr const char* kOtherTile =
    "width: 72px; height: 72px; border-radius: 10px; background: {}; display: flex; align-items: center; "
    "justify-content: center; flex-shrink: 0;";
constexpr const char* kGlyph = "font-size: 24px;";

// A message's age: from its send time when it has one, else its own label.
std::string age_of(const wire::ChatMessage& m) {
  // A send time of 0, which is what an unset number field reads as, or a negative one falls back
  // to the label stored with the message.
  return m.sent_at_ts() > 0 ? device_time::format_time_ago(m.sent_at_ts()) : m.time();
}

// The line that stands for a message in a list: the sender's label is looked up first and handed
// to the preview builder, and a body the builder has no line for is shown raw. The caller passes
// one CachedLists for all its rows, so it has to outlive the loop that builds them.
std::string preview_of(std::string_view chat_id, const wire::ChatMessage& m, chat_list::CachedLists& lists) {
  const std::optional<std::string> sender = chat_list::message_sender_label(chat_id, m, lists);
  return body_markers::message_preview_line(m.text(), sender).value_or(m.text());
}

// The row shape shared by pins, links and files: a small age line above one line of text. The text
// style comes in as an argument, so its format string is only checked when the row is built; it
// must have no more than one {}, for the colour, or fmt throws. The row key must be unique among
// its siblings.
veltra::Element two_line_row(std::string row_key, std::string age, std::string text, const char* text_style) {
  using namespace veltra::html;
  return div({key(std::move(row_key)), style(fmt::format(kTwoLineRow, kSeparator))},
             div({style(fmt::format(kAgeLine, kGrey))}, std::move(age)),
             div({style(fmt::format(fmt::runtime(text_style), kLight))}, std::move(text)));
}

// The first row of the members tab. Its click copies the callback and the group key, because it
// runs long after the context of this render is gone.
veltra::Element invite_row(const PanelListContext& c) {
  using namespace veltra::html;
  // The flag changes only the second line of text; the row and its click stay the same with the
  // group link on or off.
  const bool link_on = groups_api::group_link_enabled_of(c.group_key);
  return div({attr("data-app-test", "invite-people"), style(fmt::format(kInviteRow, kSeparator)),
              on_click([invite = c.props->on_invite, group = c.group_key] { invite(group); })},
             div({style(fmt::format(kInviteIcon, "var(--tc-accent-fill)")),
                  dangerous_inner_html(components::icon(components::Icon::PersonPlus, {.size = 22}))}),
             div({}, div({style(fmt::format(kInviteTitle, "var(--tc-accent)"))}, "Invite people"),
                 div({style(fmt::format(kInviteSub, kTextSecondary))},
                     link_on ? "Invite a tavik user or share the group link"
                             : "Group link off \u2014 invite a tavik user")));
}

// One member: avatar, name line and gear. The role map is passed in so that members_tab reads it
// once for all rows. The last row keeps its border but makes it transparent, so every row has the
// same height.
veltra::Element member_row(const PanelListContext& c, const group_members::GroupMember& member, bool last,
                           const group_members::TextListMap& roles) {
  using namespace veltra::html;
  const std::string& account = member.tavikaccountid;
  member_names::ChatName shown = member_names::display_name_in_chat(c.group_key, account);
  // The first name that is not empty wins: the one for this chat, then the member's display name,
  // then the username. With the first two empty and the username "casey", the row shows "casey",
  // and the click handlers below pass on that same name.
  std::string name = !shown.name.empty()            ? shown.name
                     : !member.display_name.empty() ? member.display_name
                                                    : member.username;
  std::string color = group_members::member_name_color(c.group_key, account);
  // The colour is pasted into a style string, where a value such as "red;x:url(j)" would end its
  // declaration and start another. Whatever is not a plain CSS colour is therefore replaced by the
  // theme's primary text colour.
  if (!body_markers::is_plain_css_colour(color)) color = "var(--tc-text-primary)";

  const InfoPanelProps& p = *c.props;
  std::vector<veltra::Element> line;
  // The handlers capture copies of the callback, account, name and group, as the member reference
  // is only good during this render. Name and avatar go through the same handler but with
  // different callbacks from the props.
  line.push_back(span({attr("data-app-test", "member-name"), style(fmt::format(kMemberName, color)),
                       on_click([cb = p.on_member_name_tap, account, name, group = c.group_key] {
                         on_member_contact(cb, account, name, group);
                       })},
                      name));
  // Without a username there is no handle at all, rather than a lone "@".
  if (!member.username.empty())
    line.push_back(span({style(fmt::format(kHandle, kTextSecondary))}, "@" + member.username));
  if (member.archived) line.push_back(span({style(kArchived)}, "Archived"));
  // Roles are stored under group and account together, so the same account can carry different
  // roles in two groups. No entry simply means no pills.
  if (auto it = roles.find(group_members::member_scope_key(c.group_key, account)); it != roles.end()) {
    for (const std::string& role : it->second) {
      // The agreed role is skipped, so a member with {"Agreed", "r-mod"} gets one pill, not two.
      if (group_members::is_agreed_role(role)) continue;
      // The key is built from the stored role and the text from its display name, so two roles
      // that show the same name still have different keys.
      line.push_back(
          span({key("role-pill-" + role), attr("data-app-test", "role-pill"),
                style(fmt::format(kRolePill, "var(--tc-text-primary)", "var(--tc-bg-primary)", kSeparator))},
               group_members::role_display_name(c.group_key, role)));
    }
  }
  // The name is copied here and not moved, since the avatar's and the gear's click handlers below
  // still need it.
  components::AvatarProps avatar{.name = name, .account_id = account, .size = 40};
  return div(
      {key("member-" + account), attr("data-app-test", "member-row"),
       style(fmt::format(kMemberRow, last ? "transparent" : kSeparator))},
      div({style(kAvatarWrap), on_click([cb = p.on_member_avatar_tap, account, name, group = c.group_key] {
             on_member_contact(cb, account, name, group);
           })},
          veltra::component(components::Avatar, std::move(avatar))),
      div({style(kNameLine)}, std::move(line)),
      div({attr("data-app-test", "member-gear"), title("Assign role"),
           style(fmt::format(kGear, kTextSecondary, "var(--tc-input-bg)")),
           dangerous_inner_html(components::icon(components::Icon::Gear, {.size = 14})),
           on_click([target = c.props->role_picker_target, account, name] {
             on_member_gear(target, account, name);
           })}));
}

}  // namespace

// Builds the invite row, one row for each loaded member, and the paging footer if there is a
// further page. As the invite row is always there, this tab needs no notice for an empty list.
veltra::Element members_tab(const PanelListContext& c) {
  using namespace veltra::html;
  std::vector<veltra::Element> rows;
  rows.push_back(invite_row(c));
  const auto& by_group = group_members::GROUP_MEMBERS.read();
  const auto& roles = group_members::MEMBER_ROLES.read();
  if (auto it = by_group.find(c.group_key); it != by_group.end()) {
    // The flag for the last row compares i + 1 with the size: of two members, index 1 gives 2 == 2
    // and loses its visible border. The footer, when present, draws its own line on top.
    for (std::size_t i = 0; i < it->second.size(); ++i)
      rows.push_back(member_row(c, it->second[i], i + 1 == it->second.size(), roles));
  }
  // Having an entry for the group is what counts as a further page; the cursor's value is not
  // looked at here. Once the entry is gone, so is the footer.
  if (groups_api::GROUP_MEMBER_CURSORS.read().contains(c.group_key)) {
    // Loading changes only the label and the cursor. The click stays attached meanwhile, so
    // keeping it to one request at a time is up to on_load_more_members.
    const bool loading = c.props->state.members_loading.read();
    rows.push_back(
        div({key("load-more-members-" + c.group_key), attr("data-app-test", "load-more-members"),
             role("button"), tabindex("0"),
             style(fmt::format(kFooter, kSeparator, kTextSecondary, loading ? "progress" : "pointer")),
             on_click([s = c.props->state, group = c.group_key] { on_load_more_members(s, group); })},
            loading ? "Loading members\u2026" : "Load more members"));
  }
  return div({attr("data-app-test", "members-tab"), style(fmt::format(kMembersBox, "var(--tc-input-bg)"))},
             std::move(rows));
}

// Lists the pins in the order their ids are stored, matching each id against the messages loaded
// for the open chat. Other channels are not searched.
veltra::Element pinned_tab(const PanelListContext& c) {
  using namespace veltra::html;
  // Pins are kept per channel, so the lookup uses the conversation's chat key and not the group
  // key the members tab uses.
  const std::string chat_key = c.props->conversation.chat_key.read();
  const auto& pinned = user_content::PINNED_BY_CHANNEL.read();
  auto it = pinned.find(chat_key);
  // A chat with no entry and one whose list has become empty get the same notice.
  if (it == pinned.end() || it->second.empty())
    return div({attr("data-app-test", "no-pins"), style(fmt::format(kNoPins, kGrey))},
               "No pinned messages yet.");
  const auto& messages = c.props->conversation.messages.read().items;
  // One cache for all pins, declared outside the loop so that the sender lookups of later rows can
  // reuse it.
  chat_list::CachedLists lists;
  std::vector<veltra::Element> rows;
  for (std::int64_t id : it->second) {
    const wire::ChatMessage* found = nullptr;
    // The scan runs through the whole list for each pin, without stopping at a hit; should two
    // messages carry the same server id, the later one is shown. The pointer refers into the
    // loaded list and is used only within this iteration.
    for (const wire::ChatMessage& m : messages) {
      if (m.server_message_id() == id) found = &m;
    }
    // Only the ids are stored: a pin whose message is not loaded shows the
    // id's own time and an empty line.
    std::string age = found && found->sent_at_ts() > 0
                          ? device_time::format_time_ago(found->sent_at_ts())
                          : device_time::format_time_ago(chat_local::snowflake_unix_seconds(id));
    std::string text = found ? preview_of(chat_key, *found, lists) : std::string();
    rows.push_back(two_line_row("pinned-" + std::to_string(id), std::move(age), std::move(text), kTextLine));
  }
  return div({attr("data-app-test", "pinned-tab")}, std::move(rows));
}

// One card for each message that matches the search, in set order. With no match the tab is an
// empty box without a notice.
veltra::Element messages_tab(const PanelListContext& c, const PanelModel& model) {
  using namespace veltra::html;
  const InfoPanelProps& p = *c.props;
  // What all cards share. Opening a hit first closes the panel, which also forgets the search, and
  // only then calls on_open_hit with the chat and the message. The props are captured by value, so
  // both steps still have their callbacks and signals after this render has ended.
  const SearchCardContext context{.chat_id = p.chat_id,
                                  .chat_title = p.title,
                                  .group_id = c.group_key,
                                  .is_group = p.is_group,
                                  .sender_card = p.sender_card,
                                  .mention = p.on_mention,
                                  .open_hit = [p](std::string chat, std::uint64_t target) {
                                    on_info_back(p);
                                    p.on_open_hit(std::move(chat), target);
                                  }};
  // These pointers refer to messages held by model.set, which is what lets chat_of find each
  // card's channel by address. Lists and set must come from the same model.
  const auto& matching = model.lists.matching;
  std::vector<veltra::Element> cards;
  cards.reserve(matching.size());
  for (const wire::ChatMessage* m : matching)
    cards.push_back(search_card(context, *m, chat_of(model.set, m)));
  return div({attr("data-app-test", "messages-tab")}, std::move(cards));
}

// One tile for each attachment, not for each message: a message with two pictures gives two tiles
// while the tab's count goes up by one.
veltra::Element media_tab(const PanelLists& lists) {
  using namespace veltra::html;
  std::vector<veltra::Element> tiles;
  for (const wire::ChatMessage* m : lists.media) {
    const body_markers::MessageParts parts = body_markers::parse_message_markers(m->text());
    for (std::size_t i = 0; i < parts.attachments.size(); ++i) {
      const body_markers::FileAttachment& a = parts.attachments[i];
      // The attachment is captured by copy because parts is destroyed at the end of the iteration,
      // long before a click.
      auto open = [a] { file_viewer::open_file_viewer(a.url, a.mime, a.name); };
      const bool allowed = veltra::is_allowed_url(a.url);
      // The address is checked before the type. A refused one takes the last branch even if it is
      // a picture or a video, so it is neither loaded as an image nor opened by a click. Video is
      // tested before image.
      if (allowed && media::is_video_file_name(a.mime, a.name)) {
        tiles.push_back(div({attr("data-app-test", "media-tile"), style(kVideoTile), on_click(open)},
                            span({style(kPlay)}, "\u25B6")));
      } else if (allowed && media::is_image_attachment(a.mime, a.name)) {
        // The tile loads through the media cache's address, while the viewer opened by the click
        // is given the attachment's own.
        tiles.push_back(
            img({attr("data-app-test", "media-tile"), attr("loading", "lazy"), attr("decoding", "async"),
                 style(kImageTile), src(media_cache::media_cached_src(a.url)), on_click(open)}));
      } else {
        // A plain tile with the message's preview text, without a click and without the media-tile
        // id.
        tiles.push_back(
            div({key(fmt::format("media-thumb-{}-x", m->id())), style(fmt::format(kOtherTile, "#383A40"))},
                span({style(kGlyph)}, body_markers::chat_preview_text(m->text()))));
      }
    }
  }
  // The tiles are tested and not lists.media, so a message that yielded no attachment still leads
  // to the notice.
  if (tiles.empty())
    return div({attr("data-app-test", "no-media"), style(fmt::format(kEmptyTab, kGrey))},
               "No shared media yet");
  return div({attr("data-app-test", "media-grid"), style(kGrid)}, std::move(tiles));
}

veltra::Element links_tab(const PanelListContext& c, const PanelLists& lists) {
  using namespace veltra::html;
  if (lists.links.empty())
    return div({attr("data-app-test", "no-links"), style(fmt::format(kEmptyTab, kGrey))}, "No shared links");
  // Shared by all rows below, as in the pinned tab.
  chat_list::CachedLists cached;
  std::vector<veltra::Element> rows;
  for (const wire::ChatMessage* m : lists.links)
    rows.push_back(two_line_row("link-" + std::to_string(m->id()), age_of(*m),
                                preview_of(c.props->conversation.chat_key.peek(), *m, cached), kLinkLine));
  return div({attr("data-app-test", "links-tab")}, std::move(rows));
}

// The file rows show no sender, unlike the link rows, since the text comes from the body alone.
veltra::Element files_tab(const PanelLists& lists) {
  using namespace veltra::html;
  if (lists.files.empty())
    return div({attr("data-app-test", "no-files"), style(fmt::format(kEmptyTab, kGrey))}, "No shared files");
  std::vector<veltra::Element> rows;
  for (const wire::ChatMessage* m : lists.files) {
    std::string preview = body_markers::chat_preview_text(m->text());
    // A body that gives no preview is shown raw, so the row does not end up with an age and
    // nothing under it.
    if (preview.empty()) preview = m->text();
    rows.push_back(
        two_line_row("file-" + std::to_string(m->id()), age_of(*m), std::move(preview), kTextLine));
  }
  return div({attr("data-app-test", "files-tab")}, std::move(rows));
}

}  // namespace tavik::chat_view::info_panel
