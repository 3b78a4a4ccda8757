/*
 * Builds a user-name suggestion from three constant word lists and the wall clock. The clock value
 * is mixed three times, each time with a different constant, and each result is reduced to an
 * index into one list. The outcome depends on nothing else, so the same millisecond gives the same
 * handle, and nothing here checks whether a handle is already taken.
 */
#include "src/ui/onboarding/country_table/handle_words.h"

namespace tavik::onboarding {

// The size is part of the type here and in the header, so both change together. Too many words do
// not compile, but too few would leave empty entries at the end, and a handle could then begin
// with "-". A new size also changes the remainder, and with it the word that a given time picks.
const std::array<std::string_view, 125> HANDLE_DESCRIPTORS{
    "walking",   "running",  "dancing",    "singing",   "jumping",    "flying",   "soaring",  "diving",
    "swimming",  "climbing", "rolling",    "sliding",   "gliding",    "drifting", "floating", "leaping",
    "skipping",  "racing",   "wandering",  "exploring", "smiling",    "laughing", "dreaming", "thinking",
    "wondering", "humming",  "whistling",  "reading",   "writing",    "drawing",  "painting", "cooking",
    "baking",    "building", "growing",    "planting",  "tending",    "tasting",  "learning", "teaching",
    "helping",   "sharing",  "caring",     "giving",    "lighting",   "warming",  "cooling",  "shining",
    "sparkling", "glowing",  "twinkling",  "rising",    "setting",    "waking",   "resting",  "calm",
    "happy",     "cheerful", "joyful",     "lively",    "gentle",     "kindly",   "friendly", "playful",
    "curious",   "clever",   "witty",      "bright",    "brave",      "bold",     "swift",    "nimble",
    "quick",     "merry",    "jolly",      "humble",    "thoughtful", "patient",  "graceful", "elegant",
    "noble",     "loyal",    "honest",     "earnest",   "steady",     "rugged",   "sturdy",   "hardy",
    "lucky",     "fluffy",   "cozy",       "snug",      "tidy",       "sunny",    "breezy",   "misty",
    "frosty",    "shimmery", "starry",     "moonlit",   "windswept",  "dewy",     "spritely", "perky",
    "quirky",    "zesty",    "tangy",      "minty",     "spicy",      "honeyed",  "sweet",    "savory",
    "crispy",    "crunchy",  "smooth",     "silky",     "velvet",     "pillowy",  "drowsy",   "sleepy",
    "dozing",    "yawning",  "stretching", "tumbling",  "bouncing"};

// With 125 descriptors and 101 creatures, these 24 words allow 303,000 different handles.
const std::array<std::string_view, 24> HANDLE_COLOURS{
    "red",  "orange",    "yellow",  "green",   "blue",     "indigo", "violet", "purple",
    "pink", "magenta",   "crimson", "scarlet", "amber",    "gold",   "lime",   "olive",
    "teal", "turquoise", "navy",    "sky",     "lavender", "rose",   "coral",  "peach"};

// No word in the three lists contains a hyphen, so a handle splits back into exactly three parts.
// The longest possible one has 31 characters: 10 for the descriptor, 9 for the colour, 10 for the
// creature and 2 hyphens.
const std::array<std::string_view, 101> HANDLE_CREATURES{
    "dinosaur",   "dragon",    "phoenix",  "griffin",    "unicorn", "narwhal", "platypus", "axolotl",
    "octopus",    "starfish",  "seahorse", "dolphin",    "whale",   "penguin", "puffin",   "albatross",
    "owl",        "raven",     "magpie",   "robin",      "sparrow", "swallow", "finch",    "warbler",
    "kingfisher", "heron",     "egret",    "flamingo",   "stork",   "pelican", "panda",    "koala",
    "kangaroo",   "wallaby",   "wombat",   "echidna",    "lemur",   "loris",   "tarsier",  "sloth",
    "anteater",   "armadillo", "capybara", "beaver",     "otter",   "badger",  "marmot",   "groundhog",
    "chipmunk",   "squirrel",  "hedgehog", "porcupine",  "rabbit",  "hare",    "fox",      "raccoon",
    "skunk",      "ferret",    "weasel",   "mongoose",   "meerkat", "lynx",    "ocelot",   "serval",
    "cheetah",    "leopard",   "jaguar",   "panther",    "tiger",   "lion",    "bear",     "wolf",
    "coyote",     "dingo",     "jackal",   "moose",      "elk",     "caribou", "antelope", "gazelle",
    "ibex",       "goat",      "bison",    "buffalo",    "yak",     "llama",   "alpaca",   "vicuna",
    "tapir",      "okapi",     "giraffe",  "zebra",      "rhino",   "hippo",   "elephant", "manatee",
    "dugong",     "walrus",    "seal",     "salamander", "newt"};

std::string handle_suggestion(std::int64_t now_unix_ms) {
  // Without the clamp a negative time would wrap to a huge unsigned value. With it, all times up
  // to the epoch share one handle.
  const std::uint64_t now = now_unix_ms > 0 ? static_cast<std::uint64_t>(now_unix_ms) : 0;
  // For a time of 0 the mixer receives the constant itself and returns 16294208416658607535. The
  // remainder by 125 is 35, which picks "planting".
  std::string handle(HANDLE_DESCRIPTORS[mix64(now ^ 0x9E3779B97F4A7C15ull) % HANDLE_DESCRIPTORS.size()]);
  handle += '-';
  // A different constant gives the mixer a different input, so the colour's index does not simply
  // follow the descriptor's.
  handle += HANDLE_COLOURS[mix64(now ^ 0xC2B2AE3D27D4EB4Full) % HANDLE_COLOURS.size()];
  handle += '-';
  handle += HANDLE_CREATURES[mix64(now ^ 0x165667B19E3779F9ull) % HANDLE_CREATURES.size()];
  return handle;
}

}  // namespace tavik::onboarding
