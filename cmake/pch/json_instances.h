// The JSON value type and its string parser compiled once, in
// json_instances.cpp, instead of in every test batch that uses them: the
// tests' precompiled header includes this after <nlohmann/json.hpp>, so each
// batch refers to those functions rather than emitting its own copy.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavik::json_instances {
using StringInput = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
}  // namespace tavik::json_instances

extern template class nlohmann::basic_json<>;
extern template class std::vector<nlohmann::json>;
extern template class nlohmann::detail::lexer<nlohmann::json, tavik::json_instances::StringInput>;
extern template class nlohmann::detail::parser<nlohmann::json, tavik::json_instances::StringInput>;
extern template class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
extern template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;
