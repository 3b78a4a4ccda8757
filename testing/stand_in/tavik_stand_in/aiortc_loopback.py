"""aiortc peers of the stand-in on loopback only: aioice gathers its host
candidates on 127.0.0.1 alone (it skips loopback by default), so a peer here
and the program's peer (whose ICE is also limited to 127.0.0.1 under the
stand-in) find each other without any network. Import this module before
making an RTCPeerConnection."""

import aioice.ice


def loopback_host_addresses(use_ipv4: bool, use_ipv6: bool) -> list:
    return ["127.0.0.1"] if use_ipv4 else []


aioice.ice.get_host_addresses = loopback_host_addresses


def with_candidates(sdp: str, candidates: list) -> str:
    """The SDP with trickled candidates ({"candidate", "sdpMLineIndex"}) put
    into their media sections, as if they had been gathered before it was
    sent: aioice pairs only the candidates it knows when it starts."""
    if not candidates:
        return sdp
    lines = sdp.replace("\r\n", "\n").rstrip("\n").split("\n")
    sections = [i for i, line in enumerate(lines) if line.startswith("m=")]
    extra = {}
    for c in candidates:
        text = str(c.get("candidate", "")).strip()
        if not text:
            continue
        if not text.startswith("candidate:"):
            text = "candidate:" + text
        index = int(c.get("sdpMLineIndex", 0) or 0)
        if 0 <= index < len(sections):
            extra.setdefault(index, []).append("a=" + text)
    out = []
    for i, line in enumerate(lines):
        out.append(line)
        for index, at in enumerate(sections):
            end = sections[index + 1] - 1 if index + 1 < len(sections) else len(lines) - 1
            if i == end:
                out.extend(extra.get(index, []))
    return "\r\n".join(out) + "\r\n"


def unbundled_offer(sdp: str) -> str:
    """aiortc's offer without its BUNDLE group: it offers one ICE transport
    per media section (each with its own ufrag), which a bundling answerer
    refuses under that group; without it, each section keeps its own."""
    return "".join(line for line in sdp.splitlines(keepends=True) if not line.startswith("a=group:BUNDLE"))
