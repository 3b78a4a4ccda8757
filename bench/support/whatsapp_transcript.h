#pragma once
// A generated WhatsApp Android-layout transcript as a real chat's export
// reads: five senders, messages of realistic lengths (mostly short, a few
// long), one in twenty with a continuation line, "<Media omitted>", "(file
// attached)" and system lines, dates moving forward across five years. The
// same bytes every run; it deflates about as a real export does, not as a
// few repeated lines would.

#include <cstddef>
#include <string>

namespace tavik::bench {

// Whole lines, just under `bytes` long.
std::string whatsapp_transcript(std::size_t bytes);

}  // namespace tavik::bench
