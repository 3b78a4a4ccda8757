/*
 * Lower-cases ASCII, screens tag and attribute names for characters they may not hold, and splits
 * prefixed names under the namespace rules.
 */
#include "veltra/dom/dom_names.h"

#include "veltra/dom/dom_node.h"

namespace veltra {

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool is_acceptable_name(std::string_view name) {
  // The explicit length 12 keeps the trailing NUL in the set; a plain literal would end before it.
  static constexpr std::string_view kRefused{" \t\n\r\f\"'<>/=\0", 12};
  return !name.empty() && name.find_first_of(kRefused) == std::string_view::npos;
}

bool split_qualified_name(std::string_view qualified, std::string_view ns, QualifiedName& out) {
  if (!is_acceptable_name(qualified)) return false;
  out = {};
  if (const auto colon = qualified.find(':'); colon != std::string_view::npos) {
    out.prefix = qualified.substr(0, colon);
    out.local = qualified.substr(colon + 1);
    if (out.prefix.empty() || out.local.empty() || out.local.find(':') != std::string_view::npos) {
      return false;
    }
  } else {
    out.local = qualified;
  }
  if (!out.prefix.empty() && ns.empty()) return false;
  if (out.prefix == "xml" && ns != kXmlNamespace) return false;
  const bool xmlns_name = qualified == "xmlns" || out.prefix == "xmlns";
  // Holds both ways: "xmlns" in the SVG namespace fails, and so does "href" in kXmlnsNamespace.
  if (xmlns_name != (ns == kXmlnsNamespace)) return false;
  return true;
}

}  // namespace veltra
