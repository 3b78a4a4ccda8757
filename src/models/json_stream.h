#pragma once
// A pull reader of one JSON text, for documents too large to hold as a tree
// (an exported chat history of a hundred megabytes): the caller walks the
// values in document order and keeps only what it needs. Strict JSON only:
// strings must be UTF-8 without raw control characters, numbers follow the
// JSON grammar, and nothing but white space may follow the value.
//
// The first failure sticks: every later call fails at once and error()
// describes the first, with where it was ("expected `:` at line 3 column 7").
// Skipped values nest at most `kMaxJsonDepth` deep (strict_json.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::models {

class JsonStreamReader {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object, Invalid };

  explicit JsonStreamReader(std::string_view text) : text_(text) {}

  // The kind of the next value, white space skipped; Invalid (and a failure)
  // when no value starts there.
  Kind peek();

  bool read_null();
  bool read_bool(bool& out);
  // The number's text as written, checked against the JSON grammar.
  bool read_number(std::string_view& out);
  // The string, escapes resolved.
  bool read_string(std::string& out);

  // An object: begin_object, then next_member until it returns false; each
  // true gives the member's key and leaves the reader at its value.
  bool begin_object();
  bool next_member(std::string& key);
  // An array: begin_array, then next_element until it returns false; each
  // true leaves the reader at an element.
  bool begin_array();
  bool next_element();

  // Reads past the next value, whatever it holds.
  bool skip_value();
  // Only white space is left.
  bool finish();

  // Records a failure at the current place (the first one wins); returns false.
  bool fail(std::string_view what);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void skip_white_space();
  bool expect(char c);
  bool read_literal(std::string_view word);
  bool member_or_element_follows(char close, bool& first);
  bool read_hex4(unsigned& out);

  std::string_view text_;
  std::size_t pos_ = 0;
  // Whether the object or array just begun has not yet given a member.
  bool first_ = false;
  std::string error_;
};

}  // namespace tavik::models
