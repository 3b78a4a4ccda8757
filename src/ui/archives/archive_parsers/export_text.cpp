#include "src/ui/archives/archive_parsers/export_text.h"

namespace tavik::archives {

std::string_view without_byte_order_mark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

ArchiveMessage& MessageRun::start() {
  close();
  ++count_;
  return open_.emplace();
}

void MessageRun::continue_with(std::string_view line) {
  if (!open_) return;
  open_->body.push_back('\n');
  open_->body.append(line);
}

std::vector<ArchiveMessage> MessageRun::finish() {
  close();
  return std::move(kept_);
}

void MessageRun::close() {
  if (!open_) return;
  if (sink_) {
    sink_(std::move(*open_));
  } else {
    kept_.push_back(std::move(*open_));
  }
  open_.reset();
}

std::string_view without_leading_lrm(std::string_view text) {
  while (text.starts_with(kLrm)) text.remove_prefix(kLrm.size());
  return text;
}

std::string strip_lrm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (auto at = text.find(kLrm); at != std::string_view::npos; at = text.find(kLrm)) {
    out.append(text.substr(0, at));
    text.remove_prefix(at + kLrm.size());
  }
  out.append(text);
  return out;
}

}  // namespace tavik::archives
