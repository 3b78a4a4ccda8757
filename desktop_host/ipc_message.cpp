/*
 * Turns the page's JSON text into typed records in two stages: the envelope first, then the params
 * of a "query". Each stage yields none on a shape it does not accept, so callers test one optional
 * and handle no exception for a wrong shape.
 */
#include "desktop_host/ipc_message.h"
#include "src/models/strict_json.h"

namespace tavik::desktop_host {

namespace {

std::optional<QueryResultData> parse_query_result_data(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  auto method = j.find("method");
  if (method == j.end() || !method->is_string()) return std::nullopt;
  auto data = j.find("data");
  const std::string& name = method->get_ref<const std::string&>();
  QueryResultData out;
  if (name == "return") {
    out.kind = QueryResultData::Kind::Return;
  } else if (name == "return_error") {
    out.kind = QueryResultData::Kind::ReturnError;
  } else if (name == "send") {
    out.kind = QueryResultData::Kind::Send;
  } else if (name == "drop") {
    out.kind = QueryResultData::Kind::Drop;
    // Returns before the data is looked at, so a value sent along with "drop" is ignored.
    return out;
  } else {
    return std::nullopt;
  }
  // Absent and null differ here: {"method":"send","data":null} is accepted with null data,
  // {"method":"send"} is refused. Only "return" may leave the member out.
  if (data != j.end()) {
    out.data = *data;
  } else if (out.kind != QueryResultData::Kind::Return) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<IpcMessage> parse_ipc_message(std::string_view text) {
  nlohmann::json j = models::parse_json_or_discarded(text, "an IPC message");
  if (!j.is_object()) return std::nullopt;  // also a parse failure (discarded)
  auto method = j.find("method");
  auto params = j.find("params");
  if (method == j.end() || !method->is_string() || params == j.end()) return std::nullopt;
  return IpcMessage{method->get<std::string>(), *params};
}

std::optional<QueryResult> parse_query_result(const nlohmann::json& params) {
  const nlohmann::json* id = nullptr;
  const nlohmann::json* data = nullptr;
  if (params.is_object()) {
    auto i = params.find("id");
    auto d = params.find("data");
    if (i == params.end() || d == params.end()) return std::nullopt;
    id = &*i;
    data = &*d;
  } else if (params.is_array() && params.size() == 2) {
    id = &params[0];
    data = &params[1];
  } else {
    return std::nullopt;
  }
  // Judged by the parsed number type: 2.0 is a float and -1 a signed integer, so both are refused,
  // while the largest 64-bit value still fits.
  if (!id->is_number_unsigned()) return std::nullopt;
  auto parsed = parse_query_result_data(*data);
  if (!parsed) return std::nullopt;
  return QueryResult{id->get<std::uint64_t>(), std::move(*parsed)};
}

}  // namespace tavik::desktop_host
