/*
 * Finds the font families fontconfig cannot supply and writes the CSS that declares them. For each
 * name absent_font_families builds a pattern, lets the configuration add its substitutes, asks for
 * the best match, and then searches that same pattern for the matched family with a strong
 * binding; if it is not there, the name is absent. absent_font_faces_markup takes the resulting
 * list and passes each name through css_string.
 */
#include "desktop_host/absent_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>

#include <fmt/core.h>

namespace tavik::desktop_host {

namespace {

struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

bool same_family(const FcChar8* a, const std::string& b) {
  return FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The pattern of `family` after the configuration's substitutions.
PatternPtr configured(const std::string& family) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // FcFontMatch expects both substitutions to have been made, the configuration's before the
  // defaults. The null argument means the current configuration.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The family of the font fontconfig matches for `pattern` (empty: none).
std::string matched_family(FcPattern* pattern) {
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern, &result));
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
  // `family` points into `match`, which is freed on return; the returned string is a copy made
  // before that.
  return reinterpret_cast<const char*>(family);
}

// Whether `family` is among the families of `pattern` that the configuration
// binds strongly or as the same (the requested name itself is one).
bool strongly_named(FcPattern* pattern, const std::string& family) {
  FcPatternIter iter;
  FcPatternIterStart(pattern, &iter);
  if (!FcPatternIterIsValid(pattern, &iter)) return false;
  do {
    // In a do-while loop `continue` goes to the condition, so the iterator still moves on.
    if (std::strcmp(FcPatternIterGetObject(pattern, &iter), FC_FAMILY) != 0) continue;
    const int count = FcPatternIterValueCount(pattern, &iter);
    for (int i = 0; i < count; ++i) {
      FcValue value;
      FcValueBinding binding = FcValueBindingWeak;
      if (FcPatternIterGetValue(pattern, &iter, i, &value, &binding) != FcResultMatch) continue;
      // A weakly bound family is a mere fallback. If "Segoe UI" is matched by a font that was
      // added weakly, the name counts as absent.
      if (value.type != FcTypeString || binding == FcValueBindingWeak) continue;
      if (same_family(value.u.s, family)) return true;
    }
  } while (FcPatternIterNext(pattern, &iter));
  return false;
}

}  // namespace

std::vector<std::string> absent_font_families(std::span<const std::string_view> families) {
  std::vector<std::string> absent;
  for (std::string_view name : families) {
    std::string family(name);
    auto pattern = configured(family);
    // Without a pattern nothing is known about the family, so it is not reported as absent.
    if (!pattern) continue;
    const std::string match = matched_family(pattern.get());
    if (match.empty() || !strongly_named(pattern.get(), match)) absent.push_back(std::move(family));
  }
  return absent;
}

std::string css_string(std::string_view text) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
  // control characters.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') {
      // The space ends the escape. Without it a"b would become \22b, which CSS reads as one code
      // point, 0x22B.
      out += fmt::format("\\{:X} ", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string absent_font_faces_markup(std::span<const std::string> absent) {
  if (absent.empty()) return {};
  std::string markup = "<style>";
  for (const std::string& family : absent) {
    markup +=
        fmt::format("@font-face {{ font-family: {}; src: local(\"sans-serif\"); unicode-range: U+E000; }}\n",
                    css_string(family));
  }
  markup += "</style>";
  return markup;
}

}  // namespace tavik::desktop_host
