#include "src/models/fold_case.h"

#include <glib.h>

#include <memory>

#include "src/models/ascii_case.h"
#include "veltra/gobject_ptr.h"

namespace tavik::models {

namespace {

bool plain_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string fold_case(std::string_view text) {
  std::string out;
  append_fold_case(out, text);
  return out;
}

void append_fold_case(std::string& out, std::string_view text) {
  // The common case needs no allocation by GLib.
  if (plain_ascii(text) || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    const std::size_t at = out.size();
    out.append(text);
    for (std::size_t i = at; i < out.size(); ++i) {
      if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    return;
  }
  const veltra::GCharPtr lower(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
  if (lower) {
    out.append(lower.get());
  } else {
    out.append(ascii_lower(text));
  }
}

}  // namespace tavik::models
