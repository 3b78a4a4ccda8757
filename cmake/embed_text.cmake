# tavik_embed_text(<out.cpp> <namespace> <symbol> <file>): the file's bytes
# as `extern const std::string_view <symbol>` in <namespace>, so a document
# or a page script is kept as its own file (readable, testable by itself)
# and compiled into the program. Changing the file re-runs configuration.
function(tavik_embed_text out namespace symbol file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  file(CONFIGURE OUTPUT ${out} CONTENT
"// Generated from ${file}.
#include <string_view>
namespace ${namespace} {
namespace {
constexpr char ${symbol}_bytes[] = {${bytes} '\\0'};
}  // namespace
extern const std::string_view ${symbol};
const std::string_view ${symbol}(${symbol}_bytes, ${size});
}  // namespace ${namespace}
")
endfunction()
