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
  // The common case needs no allocation by GLib.
  if (plain_ascii(text) || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return ascii_lower(text);
  }
  const veltra::GCharPtr lower(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
  return lower ? std::string(lower.get()) : ascii_lower(text);
}

}  // namespace tavik::models
