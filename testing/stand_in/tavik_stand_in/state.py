"""What the services remember, in memory, for one run."""

import base64
import json
from dataclasses import dataclass, field


@dataclass
class Inventory:
    counts: dict = field(default_factory=dict)  # card number -> copies
    golden_counts: dict = field(default_factory=dict)


@dataclass
class State:
    # account id -> Inventory
    inventories: dict = field(default_factory=dict)
    # (group id, member id) -> role ids
    member_roles: dict = field(default_factory=dict)
    # account id -> {setting path -> bool}
    account_settings: dict = field(default_factory=dict)
    # (account id, peer key) -> tags
    friend_tags: dict = field(default_factory=dict)
    # channel id -> ChannelRecord (protobuf message)
    channels: dict = field(default_factory=dict)
    # every accepted JSON write: [account id, path, body]
    json_writes: list = field(default_factory=list)
    realtime_frames: int = 0

    def snapshot(self) -> dict:
        return {
            "inventories": {
                a: {"counts": i.counts, "golden_counts": i.golden_counts}
                for a, i in self.inventories.items()
            },
            "member_roles": {f"{g}/{m}": r for (g, m), r in self.member_roles.items()},
            "account_settings": self.account_settings,
            "friend_tags": {f"{a}/{p}": t for (a, p), t in self.friend_tags.items()},
            "channels": sorted(self.channels),
            "json_writes": self.json_writes,
            "realtime_frames": self.realtime_frames,
        }


def account_of_token(token: str) -> str:
    """The "tavikaccountid" claim of a JWT-shaped token, else the token itself."""
    parts = token.split(".")
    if len(parts) >= 2:
        payload = parts[1].replace("-", "+").replace("_", "/")
        payload += "=" * (-len(payload) % 4)
        try:
            claim = json.loads(base64.b64decode(payload)).get("tavikaccountid")
        except (ValueError, AttributeError):
            claim = None
        if isinstance(claim, str) and claim:
            return claim
    return token
