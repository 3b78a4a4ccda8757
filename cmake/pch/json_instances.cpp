/*
 * Holds the explicit instantiation definitions that pair one for one with the header's extern
 * declarations; without one, code using the header could fail to link.
 */
#include "cmake/pch/json_instances.h"

template class nlohmann::basic_json<>;
template class std::vector<nlohmann::json>;
template class nlohmann::detail::lexer<nlohmann::json, tavik::json_instances::StringInput>;
template class nlohmann::detail::parser<nlohmann::json, tavik::json_instances::StringInput>;
template class nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>;
