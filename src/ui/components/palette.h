#pragma once
// The theme's colours by name: each is a reference to one of the page's
// --tc-* custom properties, whose values the shell's palette style sheet sets
// on :root. A screen names its colours here and never types the reference
// again, so a theme change is one edit of that sheet.

namespace tavik::palette {

inline constexpr const char* kBgPrimary = "var(--tc-bg-primary)";
inline constexpr const char* kBgSecondary = "var(--tc-bg-secondary)";
inline constexpr const char* kBgChat = "var(--tc-bg-chat)";
inline constexpr const char* kHeaderBg = "var(--tc-header-bg)";
inline constexpr const char* kInputBg = "var(--tc-input-bg)";
inline constexpr const char* kBubbleIncoming = "var(--tc-bubble-incoming)";
inline constexpr const char* kTextPrimary = "var(--tc-text-primary)";
inline constexpr const char* kTextSecondary = "var(--tc-text-secondary)";
inline constexpr const char* kSeparator = "var(--tc-separator)";
inline constexpr const char* kTabPill = "var(--tc-tab-pill)";
inline constexpr const char* kAccent = "var(--tc-accent)";
inline constexpr const char* kAccentBg = "var(--tc-accent-bg)";
inline constexpr const char* kAccentSoft = "var(--tc-accent-soft)";
inline constexpr const char* kAccentStrong = "var(--tc-accent-strong)";
inline constexpr const char* kAccentFill = "var(--tc-accent-fill)";
inline constexpr const char* kAccentFillHover = "var(--tc-accent-fill-hover)";

}  // namespace tavik::palette
