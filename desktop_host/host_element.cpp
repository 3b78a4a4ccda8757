#include "desktop_host/host_element.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

#include "desktop_host/json_fields.h"

namespace tavik::desktop_host {

namespace {

using nlohmann::json;
using veltra::ElementError;
using veltra::ElementResult;

const char* kFailedToQuery = "Failed to query the element";

ElementError decode_failure(const std::string& reason) {
  return ElementError{"Error deserializing query result: " + reason};
}

const char* behavior_json(veltra::ScrollBehavior b) {
  return b == veltra::ScrollBehavior::Smooth ? "\"smooth\"" : "\"instant\"";
}

const char* alignment_json(veltra::ScrollAlignment a) {
  switch (a) {
    case veltra::ScrollAlignment::Start:
      return "\"start\"";
    case veltra::ScrollAlignment::Center:
      return "\"center\"";
    case veltra::ScrollAlignment::End:
      return "\"end\"";
    case veltra::ScrollAlignment::Nearest:
      return "\"nearest\"";
  }
  return "\"start\"";
}

std::pair<double, double> number_pair(const json& value) {
  if (!value.is_array()) fail_invalid_type(value, "a tuple of size 2");
  if (value.size() != 2)
    throw JsonFieldError{fmt::format("invalid length {}, expected a tuple of size 2", value.size())};
  return {read_number(value[0]), read_number(value[1])};
}

veltra::Rect rect(const json& value) {
  std::pair<double, double> origin, size;
  if (value.is_object()) {
    const JsonFields f(value);
    origin = number_pair(f.at("origin"));
    size = number_pair(f.at("size"));
  } else if (value.is_array()) {
    if (value.size() != 2)
      throw JsonFieldError{fmt::format("invalid length {}, expected struct Rect", value.size())};
    origin = number_pair(value[0]);
    size = number_pair(value[1]);
  } else {
    fail_invalid_type(value, "struct Rect");
  }
  return {origin.first, origin.second, size.first, size.second};
}

veltra::Task<ElementResult<json>> answer_of(std::shared_ptr<veltra::ScriptChannel> channel) {
  auto answer = co_await channel->result();
  if (!answer) co_return std::unexpected(ElementError{answer.error().message});
  co_return std::move(*answer);
}

veltra::Task<ElementResult<std::pair<double, double>>> pair_answer(
    std::shared_ptr<veltra::ScriptChannel> channel) {
  auto answer = co_await answer_of(std::move(channel));
  if (!answer) co_return std::unexpected(answer.error());
  if (answer->is_null()) co_return std::unexpected(ElementError{kFailedToQuery});
  try {
    co_return number_pair(*answer);
  } catch (const JsonFieldError& e) {
    co_return std::unexpected(decode_failure(e.reason));
  }
}

veltra::Task<ElementResult<veltra::Rect>> rect_answer(std::shared_ptr<veltra::ScriptChannel> channel) {
  auto answer = co_await answer_of(std::move(channel));
  if (!answer) co_return std::unexpected(answer.error());
  if (answer->is_null()) co_return std::unexpected(ElementError{kFailedToQuery});
  try {
    co_return rect(*answer);
  } catch (const JsonFieldError& e) {
    co_return std::unexpected(decode_failure(e.reason));
  }
}

veltra::Task<ElementResult<void>> done_answer(std::shared_ptr<veltra::ScriptChannel> channel) {
  auto answer = co_await answer_of(std::move(channel));
  if (!answer) co_return std::unexpected(answer.error());
  if (!answer->is_boolean())
    co_return std::unexpected(
        decode_failure(fmt::format("invalid type: {}, expected a boolean", json_kind(*answer))));
  if (!answer->get<bool>()) co_return std::unexpected(ElementError{kFailedToQuery});
  co_return ElementResult<void>();
}

}  // namespace

std::string plain_number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[400];  // the longest fixed form of a double is about 330 characters
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

std::shared_ptr<veltra::ScriptChannel> HostElement::ask(const std::string& script) {
  return open_query(queries_, page_, script).channel;
}

veltra::Task<ElementResult<std::pair<double, double>>> HostElement::query_scroll_offset() {
  return pair_answer(ask(fmt::format(
      "return [window.interpreter.getScrollLeft({0}), window.interpreter.getScrollTop({0})]", id_)));
}

veltra::Task<ElementResult<std::pair<double, double>>> HostElement::query_scroll_size() {
  return pair_answer(ask(fmt::format(
      "return [window.interpreter.getScrollWidth({0}), window.interpreter.getScrollHeight({0})]", id_)));
}

veltra::Task<ElementResult<veltra::Rect>> HostElement::query_client_rect() {
  return rect_answer(ask(fmt::format("return window.interpreter.getClientRect({});", id_)));
}

veltra::Task<ElementResult<void>> HostElement::scroll_into_view(veltra::ScrollToOptions options) {
  return done_answer(ask(fmt::format(
      "return window.interpreter.scrollTo({}, {{\"behavior\":{},\"vertical\":{},\"horizontal\":{}}});", id_,
      behavior_json(options.behavior), alignment_json(options.vertical),
      alignment_json(options.horizontal))));
}

veltra::Task<ElementResult<void>> HostElement::scroll_to_point(double x, double y,
                                                               veltra::ScrollBehavior behavior) {
  return done_answer(ask(fmt::format("return window.interpreter.scroll({}, {}, {}, {});", id_,
                                     plain_number(x), plain_number(y), behavior_json(behavior))));
}

veltra::Task<ElementResult<void>> HostElement::set_element_focus(bool focus) {
  return done_answer(
      ask(fmt::format("return window.interpreter.setFocus({}, {});", id_, focus ? "true" : "false")));
}

}  // namespace tavik::desktop_host
