#pragma once
// The fixed content of the import view: per source and device tab, the
// guide to making the export in the other app (an optional intro and the
// numbered steps, each with its drawing), the link that opens that app, and
// what the file input takes.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"

namespace tavik::archive_views {

// The guide tabs, in order; the number is the view's `platform`.
enum class GuideTab : int { IPhone = 0, Android = 1, Mac = 2, Windows = 3, Linux = 4, Web = 5 };
inline constexpr std::array<std::string_view, 6> kGuideTabLabels{"iPhone",  "Android", "Mac",
                                                                 "Windows", "Linux",   "Web"};

// The tab a platform hint (a user agent) opens on; "" (the desktop build)
// opens on Web.
GuideTab guide_tab_for_hint(std::string_view hint);

struct GuideStep {
  std::string text;
  std::string illustration;  // inline SVG markup, our own constant
};

struct Guide {
  std::optional<std::string> intro;
  std::vector<GuideStep> steps;
};

Guide archive_guide(archives::ArchiveSource source, GuideTab tab);

struct OpenAppLink {
  std::string_view app_name;  // "Open {} on this device →"
  std::string_view target;    // "whatsapp://" or "tg://"
};

// WhatsApp on iPhone and Android, Telegram Desktop on Mac, Windows and
// Linux; none otherwise.
std::optional<OpenAppLink> open_app_link(archives::ArchiveSource source, GuideTab tab);

std::string_view pick_label(archives::ArchiveSource source);
std::string_view accept_list(archives::ArchiveSource source);

}  // namespace tavik::archive_views
