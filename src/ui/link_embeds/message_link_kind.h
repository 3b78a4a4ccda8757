#pragma once
// What a link in a message shows as.

#include <string>

namespace tavik::link_embeds {

enum class LinkKind {
  AnimatedPicture = 0,
  Picture = 1,
  VideoFile = 2,
  AudioFile = 3,
  VideoServiceClip = 4,  // payload: the 11-character clip id
  Map = 5,               // payload: the maps embed URL
  Player = 6,            // payload: the embed-player URL of a trusted service
  PlainLink = 7,
};

struct MessageLinkKind {
  LinkKind kind = LinkKind::PlainLink;
  std::string payload;  // empty for the kinds without one
  bool operator==(const MessageLinkKind&) const = default;
};

}  // namespace tavik::link_embeds
