#pragma once
// The families the page's font stacks name that this system does not have.
//
// The page's stacks begin with other platforms' fonts (-apple-system,
// "Segoe UI", Roboto, ...). The engine looks each family of a stack up in
// fontconfig once per size, weight and slant the page uses, and a family
// fontconfig does not have costs it about a hundred further matches before it
// gives up on it (it asks which of the family's aliases are bound strongly).
// Home's first frame uses some 25 of these, so about 300 ms of the web
// process's first frame went into looking for fonts this machine lacks. The
// host asks fontconfig once, as the engine would, which of the named families
// are missing, and the page declares each of them as a face that covers no
// character in use: the engine then passes over the family at once, as it
// would after its own search, and draws what it drew before.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::desktop_host {

// The named families the engine would not find on this system, in the order
// given. Asked as the engine asks: a family is there when the font that
// fontconfig matches for it is that family or one the configuration binds to
// it strongly. Thread-safe; a few milliseconds.
std::vector<std::string> absent_font_families(std::span<const std::string_view> families);

// The style element that declares each absent family as a face covering one
// private-use character only (empty when none is absent). The faces' source
// is sans-serif, which every stack of the page ends with: the engine has
// looked it up already at each size and weight, so loading the faces costs no
// further search. Names are escaped as CSS strings, so no name can end the
// element or the rule.
std::string absent_font_faces_markup(std::span<const std::string> absent);

// A CSS string literal of `text` (quotes included), safe inside a style
// element.
std::string css_string(std::string_view text);

}  // namespace tavik::desktop_host
