/*
 * Builds an avatar on every render from its props, two signals and the cached profiles. An address
 * is chosen first, passed through the media cache and the retry suffix, then checked again; if one
 * remains and the picture has not been given up, an img is drawn, otherwise an icon or the
 * initials. Load errors feed back through the signals: they raise the retry count, which changes a
 * web address, until the failure flag switches to the fallback.
 */
#include "src/ui/components/avatar/avatar.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/components/avatar/avatar_picture.h"
#include "src/ui/components/avatar/avatar_profile_refresh.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::components {

namespace {

// Attempts after the first before the picture gives way to the fallback.
constexpr std::uint32_t kPictureRetries = 2;

// A person's silhouette is grey on a white box and a group's is white on grey, so these two swap
// roles.
constexpr std::string_view kGrey = "#8e8e93";
constexpr std::string_view kWhite = "#ffffff";

// 58 % of the size, written exactly ("25.52" for 44).
std::string caller_icon_px(std::uint32_t size) {
  // Integer arithmetic keeps float rounding out of the text, and 64 bits keep the product from
  // overflowing. 50 gives 2900 and prints "29"; 60 gives 3480 and prints "34.8".
  const std::uint64_t hundredths = std::uint64_t{size} * 58;
  const std::uint64_t whole = hundredths / 100;
  const std::uint64_t rest = hundredths % 100;
  if (rest == 0) return fmt::format("{}", whole);
  if (rest % 10 == 0) return fmt::format("{}.{}", whole, rest / 10);
  return fmt::format("{}.{:02}", whole, rest);
}

// The picture address, before the media cache and the retries; empty when
// there is none the page may load.
std::string chosen_address(const AvatarProps& p) {
  std::string address = p.image_url;
  if (wants_profile_lookup(p)) {
    // The value is dropped: the read itself subscribes the avatar, so a change of the version
    // renders it again.
    api::PROFILE_CACHE_VERSION.read();
    ProfilePicture found = find_profile_picture(p.account_id, p.name);
    // Reached on each render that looks a person up; the table of request times keeps the repeats
    // from sending more.
    refresh_avatar_profile(found.account_key, p.name);
    address = std::move(found.address);
  }
  if (!veltra::is_allowed_url(address)) return {};
  return address;
}

}  // namespace

veltra::Element Avatar(const AvatarProps& p) {
  using namespace veltra::html;
  auto retries = veltra::use_signal(std::uint32_t{0});
  auto picture_failed = veltra::use_signal(false);

  std::string shown;
  // The cache is asked with the plain address and the suffix is added afterwards, so a retry does
  // not change what is looked up there.
  if (std::string address = chosen_address(p); !address.empty()) {
    shown = retry_picture_url(media_cache::media_cached_src(address), retries.read());
    // The cached copy comes from the page: it is checked like any address.
    if (!veltra::is_allowed_url(shown)) shown.clear();
  }
  const bool failed = picture_failed.read();
  const bool show_picture = !shown.empty() && !failed;

  const std::string px = fmt::format("{}px", p.size);
  std::string icon;
  std::string icon_color;
  std::string holder_px;
  // The caller's icon wins over initials. With initials alone `icon` stays empty, which selects
  // the text branch below.
  if (!p.icon_svg.empty()) {
    icon = p.icon_svg;
    icon_color = p.icon_color.empty() ? "white" : p.icon_color;
    holder_px = caller_icon_px(p.size);
  } else if (p.initials.empty()) {
    icon = components::icon(p.is_group ? Icon::GroupSolid : Icon::PersonSolid, {.fill_holder = true});
    icon_color = p.is_group ? kWhite : kGrey;
    // Whole pixels, rounded down: 44 * 92 / 100 is 40.
    holder_px = fmt::format("{}", std::uint64_t{p.size} * 92 / 100);
  }

  std::string box_color = p.background;
  if (box_color.empty()) {
    if (!show_picture)
      box_color = p.is_group ? kGrey : kWhite;
    else
      box_color = "#2b2d31";
  }

  veltra::Element content;
  if (show_picture) {
    content =
        img({alt("Avatar"), src(shown), attr("data-app-own-retries", "1"),
             style(fmt::format(
                 "width: {0}; height: {0}; object-fit: cover; border-radius: 12px; display: block;", px)),
             on_error([retries, picture_failed] {
               // The first two errors raise the count to 1 and 2; the third finds 2 and sets the
               // flag, which nothing here clears.
               if (retries.peek() < kPictureRetries)
                 retries.set(retries.peek() + 1);
               else
                 picture_failed.set(true);
             })});
  } else if (!icon.empty()) {
    content =
        div({style(fmt::format("width: {0}px; height: {0}px; display: inline-flex; align-items: center; "
                               "justify-content: center; color: {1};",
                               holder_px, icon_color)),
             dangerous_inner_html(std::move(icon))});
  } else {
    content = veltra::text(p.initials);
  }

  veltra::Element dot;
  if (p.online.value_or(false)) {
    dot =
        div({style(fmt::format("position: absolute; bottom: -2px; right: -2px; width: {0}px; height: {0}px; "
                               "border-radius: 50%; background: #4DCA56; border: 2px solid #000;",
                               p.size / 4))});
  }

  // The dot is a sibling of the inner box, not its child: that box hides overflow and would cut
  // off the dot's 2px overhang.
  return div(
      {style("position: relative; display: block; flex-shrink: 0; line-height: 0;")},
      div({style(fmt::format("width: {0}; height: {0}; border-radius: 12px; background: {1}; display: flex; "
                             "align-items: center; justify-content: center; color: white; font-size: {2}px; "
                             "font-weight: 600; user-select: none; pointer-events: none; overflow: hidden;",
                             px, box_color, p.size / 2))},
          std::move(content)),
      std::move(dot));
}

}  // namespace tavik::components
