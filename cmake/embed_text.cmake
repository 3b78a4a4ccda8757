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

# tavik_embed_page_scripts(<out var> <namespace> <name>...): each
# page/<name>.js of the calling folder embedded as k<Name>Script, the name's
# words capitalised (bottom_pin: kBottomPinScript); the generated sources are
# listed in <out var>, for the module's EXTRA_SOURCES.
function(tavik_embed_page_scripts out_var namespace)
  set(sources)
  foreach(name IN LISTS ARGN)
    string(REPLACE "_" ";" words ${name})
    set(symbol "k")
    foreach(word IN LISTS words)
      string(SUBSTRING ${word} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(APPEND symbol ${first}${rest})
    endforeach()
    tavik_embed_text(${CMAKE_CURRENT_BINARY_DIR}/${name}_js.cpp ${namespace} ${symbol}Script
                     ${CMAKE_CURRENT_SOURCE_DIR}/page/${name}.js)
    list(APPEND sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_js.cpp)
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
