#pragma once
// Name rules shared by the in-memory DOM: what the page's DOM would accept as
// a tag or attribute name, and how it splits a qualified name.

#include <string>
#include <string_view>

namespace veltra {

std::string ascii_lower(std::string_view s);

// Refuses what would make the page's DOM throw or the HTML ambiguous: empty
// names and names holding white space, NUL, quotes, "<", ">", "/" or "=".
bool is_acceptable_name(std::string_view name);

struct QualifiedName {
  std::string_view prefix;  // empty: none
  std::string_view local;
};

// createElementNS / setAttributeNS: splits at the first ":" and applies the
// namespace rules for the "xml" and "xmlns" prefixes. An empty namespace is
// no namespace. False means the page would throw.
bool split_qualified_name(std::string_view qualified, std::string_view ns, QualifiedName& out);

}  // namespace veltra
