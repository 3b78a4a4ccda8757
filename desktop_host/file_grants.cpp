#include "desktop_host/file_grants.h"
#include "src/models/strict_json.h"

#include <nlohmann/json.hpp>

namespace tavik::desktop_host {

void FileGrants::grant_dialog_answer(std::string_view answer) {
  const nlohmann::json j = models::parse_json_or_discarded(answer, "a file dialog answer");
  if (!j.is_object()) return;
  auto name = j.find("target_name");
  auto values = j.find("values");
  if (name == j.end() || !name->is_string() || values == j.end() || !values->is_array()) return;
  for (const nlohmann::json& entry : *values) {
    // An entry is {key, text, file} or the array [key, text, file].
    const nlohmann::json* key = nullptr;
    const nlohmann::json* file = nullptr;
    if (entry.is_object()) {
      auto k = entry.find("key");
      auto f = entry.find("file");
      if (k != entry.end()) key = &*k;
      if (f != entry.end()) file = &*f;
    } else if (entry.is_array() && entry.size() == 3) {
      key = &entry[0];
      file = &entry[2];
    }
    if (key == nullptr || *key != *name || file == nullptr || !file->is_object()) continue;
    auto path = file->find("path");
    if (path != file->end() && path->is_string()) grant(path->get<std::string>());
  }
}

}  // namespace tavik::desktop_host
