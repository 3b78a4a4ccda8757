#pragma once
// The archive import guides' drawings: a phone and a desktop window, drawn
// with their rows and colours filled in by the guide. Illustrations, not
// icons: they have their own view boxes and take their colours as format
// fields.

namespace tavik::components::drawings {

// A row of the guides' phone list at height {0}, filled {1} at opacity {2}.
inline constexpr const char* kGuidePhoneRowSvg =
    R"(<rect x="30" y="{}" width="40" height="9" rx="2" fill="{}" opacity="{}"/>)";
// A row of the guides' window side list at height {0}, filled {1} at opacity {2}.
inline constexpr const char* kGuideWindowRowSvg =
    R"(<rect x="10" y="{}" width="34" height="9" rx="2" fill="{}" opacity="{}"/>)";
// A phone (100 by 110) of an import guide: {0} its screen, {1} its rows, {2} its button.
inline constexpr const char* kGuidePhoneSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 110" width="100" height="110" aria-hidden="true">)"
    R"(<rect x="22" y="4" width="56" height="102" rx="9" fill="{0}" stroke="#4E5058" stroke-width="2"/>)"
    R"(<rect x="40" y="9" width="20" height="3" rx="1.5" fill="#4E5058"/>{1})"
    R"(<circle cx="50" cy="98" r="3" fill="{2}"/></svg>)";
// A desktop window (140 by 90) of an import guide: {0} its body, {1} its rows,
// {2} its pane.
inline constexpr const char* kGuideWindowSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 140 90" width="140" height="90" aria-hidden="true">)"
    R"(<rect x="2" y="2" width="136" height="86" rx="6" fill="{0}" stroke="#4E5058" stroke-width="2"/>)"
    R"(<rect x="2" y="2" width="136" height="12" rx="6" fill="#4E5058"/>)"
    R"(<circle cx="10" cy="8" r="2" fill="#ED6A5E"/><circle cx="17" cy="8" r="2" fill="#F4BF4F"/>)"
    R"(<circle cx="24" cy="8" r="2" fill="#61C554"/>{1})"
    R"(<rect x="52" y="22" width="78" height="56" rx="3" fill="{2}" opacity="0.15"/></svg>)";

}  // namespace tavik::components::drawings
