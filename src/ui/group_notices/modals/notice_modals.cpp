/*
 * Renders the two group notices as modals over the shared overlay component. Each modal reads its
 * global signal: none gives an empty element, a value gives a backdrop and a card with the text.
 * The button and the overlay's close handler both set the signal back to none, which is what makes
 * the modal disappear, so the modals keep no state of their own.
 */
#include "src/ui/group_notices/modals/notice_modals.h"

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/components/overlay.h"
#include "src/ui/group_notices/channel_creation_notice.h"
#include "src/ui/group_notices/role_sync_failure.h"
#include "veltra/vdom/html.h"

namespace tavik::group_notices {

namespace {

// Both backdrops have the same z-index, so if both notices are open in one stacking context, the
// later one in the document is painted on top.
constexpr components::OverlayLook kRoleBackdrop{
    .z_index = 2147483646, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};
// The card shrinks with a narrow window through width: 100%, and max-width stops its growth in a
// wide one.
constexpr std::string_view kRoleCard =
    "background: var(--tc-bg-primary); max-width: 360px; width: 100%; border-radius: 12px; padding: 20px "
    "22px; "
    "box-shadow: 0 8px 28px rgba(0,0,0,0.45); color: var(--tc-text-primary);";
constexpr std::string_view kRoleHeading =
    "margin: 0 0 12px 0; font-size: 16px; font-weight: 700; color: var(--tc-text-primary);";
constexpr std::string_view kRoleMessage =
    "margin: 0 0 14px 0; font-size: 14px; line-height: 1.5; color: var(--tc-text-primary);";
constexpr std::string_view kRoleButtons = "display: flex; gap: 8px; justify-content: flex-end;";
constexpr std::string_view kRoleOk =
    "appearance: none; -webkit-appearance: none; background: var(--tc-accent-fill); color: #ffffff; border: "
    "none; "
    "border-radius: 8px; padding: 8px 18px; font-size: 13px; font-weight: 600; cursor: pointer;";

constexpr components::OverlayLook kChannelBackdrop{
    .z_index = 2147483646, .backdrop = "rgba(0,0,0,0.45)", .padding = "20px"};
constexpr std::string_view kChannelCard =
    "background: var(--tc-bg-primary); color: var(--tc-text-primary); border: 0.5px solid "
    "var(--tc-separator); "
    "border-radius: 14px; padding: 22px 22px 18px; max-width: 320px; width: 100%; text-align: center; "
    "box-shadow: 0 12px 32px rgba(0,0,0,0.45);";
constexpr std::string_view kChannelTitle = "font-size: 17px; font-weight: 700; margin-bottom: 8px;";
constexpr std::string_view kChannelBody =
    "font-size: 13px; line-height: 1.5; color: var(--tc-text-secondary); margin-bottom: 14px;";
constexpr std::string_view kChannelButton =
    "padding: 10px 14px; border-radius: 10px; background: var(--tc-accent-fill); color: white; font-size: "
    "14px; "
    "font-weight: 700; cursor: pointer;";

// Shared by the backdrop and the OK button, so the two ways of closing cannot drift apart.
void dismiss_role_sync_failure() { ROLE_SYNC_FAILURE.set(std::nullopt); }

}  // namespace

veltra::Element RoleSyncFailureModal() {
  const std::optional<std::string>& message = ROLE_SYNC_FAILURE.read();
  // The component stays mounted, so hiding means rendering nothing; this return also guards the
  // dereference of the message below.
  if (!message) return veltra::empty();
  using namespace veltra::html;
  return components::overlay(
      {.name = "role-sync-failure",
       .look = kRoleBackdrop,
       .on_close = [] { dismiss_role_sync_failure(); },
       .card_style = std::string(kRoleCard)},
      {h3({style(kRoleHeading)}, "Role change not saved"), p({style(kRoleMessage)}, *message),
       div({style(kRoleButtons)},
           button({style(kRoleOk), on_click([] { dismiss_role_sync_failure(); })}, "OK"))});
}

veltra::Element ChannelCreationNoticeModal() {
  const std::optional<ChannelCreationNotice>& notice = CHANNEL_CREATION_NOTICE.read();
  // As in the role modal, none must return here, before the title and body are read through the
  // optional.
  if (!notice) return veltra::empty();
  using namespace veltra::html;
  return components::overlay(
      {.name = "channel-creation-notice",
       .look = kChannelBackdrop,
       .on_close = [] { dismiss_channel_creation_notice(); },
       .card_style = std::string(kChannelCard)},
      {div({style(kChannelTitle)}, notice->title), div({style(kChannelBody)}, notice->body),
       button({style(kChannelButton), on_click([] { dismiss_channel_creation_notice(); })}, "Got it")});
}

}  // namespace tavik::group_notices
