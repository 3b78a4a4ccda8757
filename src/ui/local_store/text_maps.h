#pragma once
// Maps of texts stored as StringMapValue (text -> text) and
// StringListMapValue (text -> list of texts) records, and lists of texts
// stored as StringListValue records. A load of an absent or undecodable key
// is empty; a store writes the whole map or list under the key.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::local_store {

using TextMap = std::map<std::string, std::string, std::less<>>;
using TextListMap = std::map<std::string, std::vector<std::string>, std::less<>>;

TextMap load_text_map(std::string_view key);
void store_text_map(std::string_view key, const TextMap& map);

TextListMap load_text_list_map(std::string_view key);
void store_text_list_map(std::string_view key, const TextListMap& map);

std::vector<std::string> load_text_list(std::string_view key);
// An empty list removes the key.
void store_text_list_or_remove(std::string_view key, const std::vector<std::string>& list);

}  // namespace tavik::local_store
