#include "src/models/json_stream.h"

#include <algorithm>
#include <vector>

#include "src/models/strict_json.h"
#include "src/models/utf8.h"

namespace tavik::models {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool JsonStreamReader::fail(std::string_view what) {
  if (!error_.empty()) return false;
  const std::size_t at = std::min(pos_, text_.size());
  const std::string_view before = text_.substr(0, at);
  const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const auto line_start = before.rfind('\n');
  const std::size_t column = at - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
  error_ = std::string(what) + " at line " + std::to_string(line) + " column " + std::to_string(column);
  return false;
}

void JsonStreamReader::skip_white_space() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++pos_;
  }
}

bool JsonStreamReader::expect(char c) {
  skip_white_space();
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return fail(std::string("expected `") + c + "`");
}

JsonStreamReader::Kind JsonStreamReader::peek() {
  if (!ok()) return Kind::Invalid;
  skip_white_space();
  if (pos_ == text_.size()) {
    fail("EOF while parsing a value");
    return Kind::Invalid;
  }
  switch (text_[pos_]) {
    case 'n':
      return Kind::Null;
    case 't':
    case 'f':
      return Kind::Bool;
    case '"':
      return Kind::String;
    case '[':
      return Kind::Array;
    case '{':
      return Kind::Object;
    default:
      if (text_[pos_] == '-' || is_digit(text_[pos_])) return Kind::Number;
      fail("expected value");
      return Kind::Invalid;
  }
}

bool JsonStreamReader::read_literal(std::string_view word) {
  if (text_.substr(pos_).starts_with(word)) {
    pos_ += word.size();
    first_ = false;
    return true;
  }
  return fail("expected value");
}

bool JsonStreamReader::read_null() {
  if (peek() != Kind::Null) return fail("expected null");
  return read_literal("null");
}

bool JsonStreamReader::read_bool(bool& out) {
  if (peek() != Kind::Bool) return fail("expected a boolean");
  out = text_[pos_] == 't';
  return read_literal(out ? "true" : "false");
}

bool JsonStreamReader::read_number(std::string_view& out) {
  if (peek() != Kind::Number) return fail("expected a number");
  const std::size_t start = pos_;
  auto digits = [&] {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    return pos_ - from;
  };
  if (text_[pos_] == '-') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '0') {
    ++pos_;
  } else if (digits() == 0) {
    return fail("invalid number");
  }
  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    if (digits() == 0) return fail("invalid number");
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (digits() == 0) return fail("invalid number");
  }
  out = text_.substr(start, pos_ - start);
  first_ = false;
  return true;
}

bool JsonStreamReader::read_hex4(unsigned& out) {
  out = 0;
  for (int i = 0; i < 4; ++i, ++pos_) {
    if (pos_ >= text_.size()) return fail("EOF while parsing a string");
    const char c = text_[pos_];
    unsigned digit = 0;
    if (is_digit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return fail("invalid escape");
    }
    out = out * 16 + digit;
  }
  return true;
}

bool JsonStreamReader::read_string(std::string& out) {
  if (peek() != Kind::String) return fail("expected a string");
  out.clear();
  ++pos_;
  while (true) {
    // The plain run up to the next quote, escape or control character.
    std::size_t run = pos_;
    while (run < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[run]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++run;
    }
    const std::string_view plain = text_.substr(pos_, run - pos_);
    if (!is_valid_utf8(plain)) return fail("invalid unicode in a string");
    out.append(plain);
    pos_ = run;
    if (pos_ >= text_.size()) return fail("EOF while parsing a string");
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      first_ = false;
      return true;
    }
    if (c != '\\') return fail("control character in a string");
    ++pos_;
    if (pos_ >= text_.size()) return fail("EOF while parsing a string");
    const char escape = text_[pos_++];
    switch (escape) {
      case '"':
      case '\\':
      case '/':
        out.push_back(escape);
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'u': {
        unsigned unit = 0;
        if (!read_hex4(unit)) return false;
        char32_t code = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone trailing surrogate in a string");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          unsigned low = 0;
          if (!text_.substr(pos_).starts_with("\\u")) return fail("lone leading surrogate in a string");
          pos_ += 2;
          if (!read_hex4(low)) return false;
          if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in a string");
          code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, code);
        break;
      }
      default:
        --pos_;
        return fail("invalid escape");
    }
  }
}

bool JsonStreamReader::begin_object() {
  if (peek() != Kind::Object) return fail("expected an object");
  ++pos_;
  first_ = true;
  return true;
}

bool JsonStreamReader::begin_array() {
  if (peek() != Kind::Array) return fail("expected an array");
  ++pos_;
  first_ = true;
  return true;
}

bool JsonStreamReader::member_or_element_follows(char close, bool& first) {
  if (!ok()) return false;
  first = first_;
  skip_white_space();
  if (pos_ < text_.size() && text_[pos_] == close) {
    ++pos_;
    first_ = false;
    return false;
  }
  if (!first && !expect(',')) return false;
  first_ = false;
  return true;
}

bool JsonStreamReader::next_member(std::string& key) {
  bool first = false;
  if (!member_or_element_follows('}', first)) return false;
  skip_white_space();
  if (pos_ >= text_.size() || text_[pos_] != '"')
    return fail(first ? "expected `}` or a key" : "expected a key");
  if (!read_string(key)) return false;
  return expect(':');
}

bool JsonStreamReader::next_element() {
  bool first = false;
  return member_or_element_follows(']', first);
}

bool JsonStreamReader::skip_value() {
  // Iterative, so a deep text costs no stack; still bounded like every parse.
  std::vector<char> open;
  std::string scratch;
  std::string_view number;
  bool flag = false;
  do {
    if (!open.empty()) {
      const bool more = open.back() == '}' ? next_member(scratch) : next_element();
      if (!ok()) return false;
      if (!more) {
        open.pop_back();
        continue;
      }
    }
    switch (peek()) {
      case Kind::Null:
        if (!read_null()) return false;
        break;
      case Kind::Bool:
        if (!read_bool(flag)) return false;
        break;
      case Kind::Number:
        if (!read_number(number)) return false;
        break;
      case Kind::String:
        if (!read_string(scratch)) return false;
        break;
      case Kind::Array:
      case Kind::Object:
        if (open.size() >= kMaxJsonDepth) return fail("recursion limit exceeded");
        if (text_[pos_] == '[') {
          begin_array();
          open.push_back(']');
        } else {
          begin_object();
          open.push_back('}');
        }
        break;
      case Kind::Invalid:
        return false;
    }
  } while (!open.empty());
  return ok();
}

bool JsonStreamReader::finish() {
  if (!ok()) return false;
  skip_white_space();
  if (pos_ != text_.size()) return fail("trailing characters");
  return true;
}

}  // namespace tavik::models
