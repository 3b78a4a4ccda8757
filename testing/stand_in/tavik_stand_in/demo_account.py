"""A signed-in account with something to show: two groups it owns (named
channels, the "Agreed" role), two groups a peer owns (PEER_GROUPS: their
configurations lock a channel and name the owners; in the first the account
holds "Agreed" but not "staff", whom alone a "staff" channel shows to; in the
second it holds no role), three direct chats
with history (the newest a few minutes old, the oldest two days old), its
/v1/me record, its peers' records with pictures (PNG files of the media
service, `media_blobs.py`) and one saved message. The chat with
Casey Moor also holds what a message row can be: an audit line, a censored
message, one from an account the demo account blocked (Quinn Hale, in its
friend graph), a reply Casey has read, text that comes alive (a mention, a
phone number, picture, video, maps and plain links and a shared place), and
one message of every body kind (`casey_bodies`: a quoted reply, a forward, a
voice note with its transcript, a picture, a call, an open group call, a
GIF, a sticker, a gifted card and a restored-message line), whose files the media service serves
(`media_blobs.py`). `scripts/run`
seeds the account the e-mail sign-in lands (--seed-account); tests seed
their own through PUT /state/demo-account/{account}, which answers what it
made: {"groups": [{id, name}], "dms": [{chat_id, peer, name, last_ms}]},
the DMs oldest first. Each peer's last message carries reactions. With the
body {"media_demo": true} (and always for --seed-account) it also makes the
"Media demo" chat (`media_demo.py`), answered as "media_demo": {chat_id,
peer, name, last_ms}. With {"long_history": true} (and always for
--seed-account) it also makes the "Robin Vale" chat of 260 rows with a
picture and reactions, answered as "long_history". With {"group_history":
true} (and always for --seed-account) the groups' channels hold a few lines
each (`seed_group_history`), Garden Club's pinned message among them;
without it their history answers 404. With the collectible routes
added (`DemoAccount.add_collectibles`) the account also owns cards, a golden
one among them, and three lootboxes (`seed_collection`). Every seed also adds
the demo's people to the people search (`demo_people`), so Add Friend finds
them; a seed of the search itself (PUT /state/user-search) replaces them."""

import base64
import json
import os
import struct
import time
import zlib

from aiohttp import web

from .gifs import make_gif
from .state import Inventory
from . import media_demo

SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
DISPLAY_NAME = "Avery Demo"
MINUTE_MS = 60_000

PEERS = [  # (account suffix, display name, user name, age of the last message in minutes, picture colour)
    ("9001", "Blake Rivers", "blake", 2 * 24 * 60, (0x3B, 0x82, 0xF6)),
    # Casey's open group call line must be younger than the client's stale-call age (2 h 10 min).
    ("9002", "Casey Moor", "casey", 100, (0xF5, 0x9E, 0x0B)),
    ("9003", "Drew Lane", "drew", 12, (0x10, 0xB9, 0x81)),
]
PICTURE_PX = 96
BLOCKED = ("tavikaccountid9009", "Quinn Hale", "quinn")
CENSORED_TEXT = "This message has violated policy and has been censored"
GROUPS = [  # (id, name, bio, age in days)
    ("grp-garden", "Garden Club", "Seeds, soil and swaps.", 3),
    ("grp-runners", "Morning Runners", "", 1),
]
CHANNELS = {  # group id -> its channel names, in display order
    "grp-garden": ["general", "seed-swap", "random"],
    "grp-runners": ["general", "routes"],
}

PEER_OWNER = "tavikaccountid9001"
# (id, name, age in days, the account's roles, its channels as (name, archived))
PEER_GROUPS = [
    ("grp-orchard", "Orchard Keepers", 5, ["Agreed"],
     [("welcome-lobby", False), ("general", False), ("announcements", False), ("old-news", True), ("staff", False)]),
    ("grp-quiet", "Quiet Readers", 6, [], [("welcome-lobby", False), ("general", False)]),
]
LOCKED_CHANNEL = "announcements"  # locked by the first peer group's configuration
STAFF_CHANNEL = "staff"  # only the "staff" role views it
GARDEN_MEMBERS = 120  # Garden Club's member count: more than one page of 100
GARDEN_PIN_AGE_MS = 26 * 60 * MINUTE_MS  # the pinned message in Garden Club's #general


def snowflake(unix_ms: int, low: int = 0) -> int:
    return ((unix_ms - SNOWFLAKE_EPOCH_MS) << 22) | low


def group_slug(group_id: str) -> str:
    """The group link's code, as the service gives every group one."""
    return group_id.removeprefix("grp-") + "-link"


def rfc3339(unix_ms: int) -> str:
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(unix_ms / 1000))


def dm_chat_id(a: str, b: str) -> str:
    first, second = sorted((a, b))
    return f"app-dm:{first}-{second}"


def picture_png(colour, size: int = PICTURE_PX) -> bytes:
    """A square PNG: a disc of `colour` on a lighter ring, so a picture that
    shows is told apart from the app's own placeholders."""
    r, g, b = colour
    light = (min(255, r + 90), min(255, g + 90), min(255, b + 90))
    centre, radius = (size - 1) / 2, size * 0.36
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for x in range(size):
            inside = (x - centre) ** 2 + (y - centre) ** 2 <= radius * radius
            rows.extend(colour if inside else light)

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b"")


def seed_own_record(accounts, account: str, display_name: str) -> None:
    """The signed-in account's /v1/me record, complete enough to skip onboarding."""
    accounts.accounts[account] = {
        "tavikaccountid": account,
        "display_name": display_name,
        "username": "avery",
        "phone": "+15550100",
    }


def casey_extras(account: str, peer: str, last_ms: int) -> list:
    """Rows of every shape before Casey's last message: an audit line, a
    blocked account's message, a censored message and a read reply (the
    Home feed's first line of the day is the blocked one, which it shows,
    so that line carries the day divider)."""
    return [
        {"message_id": snowflake(last_ms - 10 * MINUTE_MS, 5), "author_id": "",
         "body": "[chat-audit] Chat started by username"},
        {"message_id": snowflake(last_ms - 4 * MINUTE_MS, 6), "author_id": BLOCKED[0],
         "body": "A word from Quinn"},
        {"message_id": snowflake(last_ms - 3 * MINUTE_MS, 7), "author_id": peer, "body": CENSORED_TEXT,
         "censored": True},
        {"message_id": snowflake(last_ms - 2 * MINUTE_MS, 8), "author_id": account, "body": "See you soon"},
    ]


VOICE_NOTE = os.path.join(os.path.dirname(__file__), "fixtures", "voice_note.m4a")  # make_voice_note.sh
VOICE_TRANSCRIPT = "Running a little late, see you at six"
OPEN_GROUP_CALL = "g-demo-open"


def casey_bodies(account: str, peer: str, last_ms: int, reply_id: int, media, forward_from: str) -> list:
    """One message of every body kind a service holds, between Casey's read
    reply and Casey's last message: the rows' times run from 100 s before the
    last on, 7 s apart. An upload still waiting or failed is the sending
    device's alone: its placeholder never reaches the service."""
    voice_url = picture_url = gif_url = "https://media.invalid/none"
    if media is not None:
        with open(VOICE_NOTE, "rb") as f:
            voice_url = media.seed("demo-voice-note.m4a", f.read(), "audio/mp4")
        picture_url = media.seed("demo-sunset.png", picture_png((0xEA, 0x58, 0x0C), 160), "image/png")
        gif_url = media.seed("demo-dancing-cat.gif", make_gif(3, (200, 112)), "image/gif")
    transcript = base64.b64encode(VOICE_TRANSCRIPT.encode()).decode()
    bodies = [
        (peer, "Perfect, the usual table", {"reply_to": reply_id}),
        (account, f"The route for Saturday\n[fwd:{forward_from}|4242]", {}),
        (peer, f"[voice:{voice_url}|{transcript}]", {}),
        (peer, f"Sunset from the pier [file:{picture_url}|image/png|sunset.png|2 KB]", {}),
        None,  # two places kept (the rows' ids stay as they were): the uploads
        None,  # that wait or failed, which only their device shows
        (peer, "[app-call:c-demo-1:voice_1on1:ended:75] Call \u00b7 01:15", {}),
        (peer, f"[app-call:{OPEN_GROUP_CALL}:video_group] Group call", {}),
        (peer, f"[app-gif]\nDancing cat\n{gif_url}\ncat, dance!\nFriday mood", {}),
        (peer, "__APP_STICKER__|happy_cat|#F59E0B", {}),
        (account, "You gifted Casey Robot Pianist Brainrot", {}),
        ("", f"[chat-audit] A deleted message was restored [app-restored:{dm_chat_id(account, peer)}:{reply_id}]", {}),
    ]
    rows = []
    for index, kept in enumerate(bodies):
        if kept is None:
            continue
        author, body, extra = kept
        ms = last_ms - (100 - 7 * index) * 1000
        rows.append({"message_id": snowflake(ms, 20 + index), "author_id": author, "body": body, **extra})
    return rows


# Casey's live text: a mention of a demo peer and a phone number, a picture
# link (a PNG of the media service), a video-service link, a maps link with
# coordinates, a plain link and a shared place. The hosts are production's:
# the stand-in's program configuration classifies them the same way.
CASEY_MENTION_TEXT = "Ask @drew about the route, or call +65 6123 4567"
CASEY_VIDEO_LINK = "https://www.video.invalid/watch?v=aqz-KE-bpKQ"
CASEY_MAPS_LINK = "https://maps.search.invalid/maps?q=1.3138,103.8159"
CASEY_PLAIN_LINK = "https://garden.example/notes/spring"
CASEY_PLACE = "[loc]1.3138|103.8159|12|Botanic Gardens"
CASEY_PICTURE = "casey-garden-plan.png"


def casey_text_rows(account: str, peer: str, last_ms: int, media=None) -> list:
    picture = media.seed(CASEY_PICTURE, picture_png((0x22, 0xC5, 0x5E), 160), "image/png") if media else ""
    bodies = [
        CASEY_MENTION_TEXT,
        f"The garden plan: {picture}" if picture else "The garden plan is on its way",
        f"This one explains it {CASEY_VIDEO_LINK}",
        f"Meet here {CASEY_MAPS_LINK}",
        f"Notes: {CASEY_PLAIN_LINK}",
        CASEY_PLACE,
    ]
    start = last_ms - 9 * MINUTE_MS
    return [{"message_id": snowflake(start + i * 30_000, 20 + i), "author_id": peer, "body": body}
            for i, body in enumerate(bodies)]


# A few lines of talk in each channel of the demo's groups, oldest first:
# (author: "self", "owner" (the group's owner peer) or a DM peer's suffix, text).
CHANNEL_TALK = [
    ("owner", "Welcome, everyone \U0001F44B"),
    ("9002", "Glad to be here!"),
    ("self", "Hi all, thanks for having me."),
    ("9003", "Anyone up for Saturday?"),
]
GARDEN_PIN_TEXT = "Seed swap this Saturday at ten, bring labelled packets."


def seed_group_history(account: str, history, now_ms: int) -> None:
    """The demo's group channels hold some history: CHANNEL_TALK in each,
    its lines an hour apart and the last one 20 minutes old, and Garden
    Club's #general also the pinned message."""
    channels = [(group_id, index, account) for group_id, *_ in GROUPS for index in range(len(CHANNELS[group_id]))]
    channels += [(group_id, index, PEER_OWNER) for group_id, _, _, _, chans in PEER_GROUPS for index in range(len(chans))]
    for n, (group_id, index, owner) in enumerate(channels):
        rows = []
        for i, (author, body) in enumerate(CHANNEL_TALK):
            ms = now_ms - 20 * MINUTE_MS - (len(CHANNEL_TALK) - 1 - i) * 60 * MINUTE_MS - n * 1000
            who = {"self": account, "owner": owner}.get(author, f"tavikaccountid{author}")
            rows.append({"message_id": snowflake(ms, 100 + i), "author_id": who, "body": body})
        if (group_id, index) == ("grp-garden", 0):
            # The pin, as the service keeps one: of a message the channel holds.
            pinned = snowflake(now_ms - GARDEN_PIN_AGE_MS, 7)
            rows.append({"message_id": pinned, "author_id": account, "body": GARDEN_PIN_TEXT})
            history.pins[channel_uuid(group_id, index)] = {pinned: "seed"}
        history.rows[channel_uuid(group_id, index)] = {row["message_id"]: row for row in rows}


def seed_demo_account(account: str, groups, dm_channels, history, accounts, media=None,
                      friend_graph=None, with_media_demo=False, with_long_history=False,
                      with_group_history=False) -> dict:
    now_ms = int(time.time() * 1000)
    seed_own_record(accounts, account, DISPLAY_NAME)
    made = {"groups": [], "dms": []}
    for group_id, name, bio, days in GROUPS:
        created = rfc3339(now_ms - days * 86_400_000)
        groups.groups[group_id] = {
            "group_id": group_id,
            "name": name,
            "bio": bio,
            "searchable": False,
            "group_link_enabled": False,
            "url_slug": group_slug(group_id),
            "created_at": created,
            "tavikaccountid": account,  # the demo account owns its groups
        }
        groups.channel_lists[group_id] = {"channels": [
            {
                "channel_uuid": channel_uuid(group_id, index),
                "name": channel,
                "category": "Channels",
                "display_order": index,
                "created_at": created,
            }
            for index, channel in enumerate(CHANNELS[group_id])
        ]}
        groups.member_roles[(group_id, account)] = ["Agreed"]
        made["groups"].append({"id": group_id, "name": name})
    for group_id, name, days, roles, channels in PEER_GROUPS:
        seed_peer_group(groups, account, group_id, name, rfc3339(now_ms - days * 86_400_000), roles, channels)
        made["groups"].append({"id": group_id, "name": name})
    groups.memberships[account] = [g[0] for g in GROUPS] + [g[0] for g in PEER_GROUPS]
    seed_group_members(groups, account)
    if with_group_history:
        seed_group_history(account, history, now_ms)

    summaries = []
    for suffix, name, username, minutes, colour in PEERS:
        peer = f"tavikaccountid{suffix}"
        record = accounts.accounts.setdefault(peer, {"tavikaccountid": peer, "display_name": name, "username": username})
        if media is not None:
            record["avatar_url"] = media.seed(f"avatar-{peer}.png", picture_png(colour), "image/png")
        chat_id = dm_chat_id(account, peer)
        last_ms = now_ms - minutes * MINUTE_MS
        rows = [
            {"message_id": snowflake(last_ms - 5 * MINUTE_MS, 1), "author_id": account, "body": f"Hi {name.split()[0]}!"},
            {"message_id": snowflake(last_ms, 2), "author_id": peer, "body": f"Hello from {name.split()[0]}",
             "reactions": dm_reactions(account, peer)},
        ]
        if suffix == "9002":
            extras = casey_extras(account, peer, last_ms)
            bodies = casey_bodies(account, peer, last_ms, extras[-1]["message_id"], media,
                                  dm_chat_id(account, "tavikaccountid9003"))
            rows = extras + casey_text_rows(account, peer, last_ms, media) + bodies + rows
            rows.sort(key=lambda row: row["message_id"])
            # Casey has read everything up to the reply.
            history.peer_read[chat_id] = extras[-1]["message_id"]
        history.rows[chat_id] = {row["message_id"]: row for row in rows}
        summaries.append({
            "channel_id": chat_id,
            "peer_tavikaccountid": peer,
            "peer_username": username,
            "peer_display_name": name,
            "discovery_method": "username",
            "last_message": rows[-1]["body"],
            "last_message_id": rows[-1]["message_id"],
            "created_at": rfc3339(last_ms - 10 * MINUTE_MS),
        })
        made["dms"].append({"chat_id": chat_id, "peer": peer, "name": name, "last_ms": last_ms})
    if with_media_demo and media is not None:
        made["media_demo"] = seed_media_demo(account, history, accounts, media, summaries, now_ms)
    if with_long_history and media is not None:
        made["long_history"] = seed_long_history(account, history, accounts, media, summaries, now_ms)
    dm_channels.lists[account] = summaries

    accounts.accounts.setdefault(BLOCKED[0], {"tavikaccountid": BLOCKED[0], "display_name": BLOCKED[1],
                                              "username": BLOCKED[2]})
    if friend_graph is not None:
        friend_graph.graph_text = json.dumps(
            {"blocked_rich": [{"tavikaccountid": BLOCKED[0], "username": BLOCKED[2]}]})

    casey = made["dms"][1]
    groups.saved = [{
        "message_id": snowflake(casey["last_ms"], 2),
        "channel_id": casey["chat_id"],
        "saved_at_ms": now_ms - MINUTE_MS,
        "body": f"Hello from {casey['name'].split()[0]}",
        "sender_tavikaccountid": casey["peer"],
        "sender_name": casey["name"],
        "source_name": casey["name"],
        "is_group": False,
        "created_at_ms": casey["last_ms"],
    }]
    return made


# The reactions under each peer's last message: the peer laughed, and so did
# the account; the peer also liked it.
def dm_reactions(account: str, peer: str) -> dict:
    return {"\U0001F602": [peer, account], "\U0001F44D": [peer]}


def seed_extra_peer(accounts, media, person, colour) -> tuple:
    """The account record of a peer (suffix, name, username) outside the three
    DMs, with a plain avatar of `colour`; answers (peer, name, username)."""
    suffix, name, username = person
    peer = f"tavikaccountid{suffix}"
    record = accounts.accounts.setdefault(peer, {"tavikaccountid": peer, "display_name": name, "username": username})
    record["avatar_url"] = media.seed(f"avatar-{peer}.png", picture_png(colour), "image/png")
    return peer, name, username


def list_extra_chat(history, summaries, chat_id, peer, username, name, rows, first_ms) -> None:
    """Stores a chat's rows and lists it first among the account's DMs."""
    history.rows[chat_id] = {row["message_id"]: row for row in rows}
    summaries.insert(0, {
        "channel_id": chat_id,
        "peer_tavikaccountid": peer,
        "peer_username": username,
        "peer_display_name": name,
        "discovery_method": "username",
        "last_message": rows[-1]["body"],
        "last_message_id": rows[-1]["message_id"],
        "created_at": rfc3339(first_ms - 10 * MINUTE_MS),
    })


def seed_media_demo(account, history, accounts, media, summaries, now_ms) -> dict:
    """The "Media demo" chat (`media_demo.py`), the oldest of the DMs; not in
    made["dms"], which tests compare with the three chats above."""
    peer, name, username = seed_extra_peer(accounts, media, media_demo.PEER, (0x8B, 0x5C, 0xF6))
    chat_id = dm_chat_id(account, peer)
    first_ms = now_ms - 3 * 24 * 60 * MINUTE_MS
    rows = media_demo.media_demo_rows(peer, first_ms, media, picture_png((0x22, 0xC5, 0x5E), 160), snowflake)
    list_extra_chat(history, summaries, chat_id, peer, username, name, rows, first_ms)
    return {"chat_id": chat_id, "peer": peer, "name": name, "last_ms": first_ms + (len(rows) - 1) * 30_000}


LONG_HISTORY_PEER = ("9005", "Robin Vale", "robin")
LONG_HISTORY_ROWS = 260


def seed_long_history(account, history, accounts, media, summaries, now_ms) -> dict:
    """The "Robin Vale" chat: 260 rows a few minutes apart over the last four
    days (enough for three history pages), among them one picture and rows
    with reactions; not in made["dms"]. A chat to export."""
    peer, name, username = seed_extra_peer(accounts, media, LONG_HISTORY_PEER, (0xEC, 0x48, 0x99))
    picture = media.seed("long-history-photo.png", picture_png((0x0E, 0xA5, 0xE9), 160), "image/png")
    chat_id = dm_chat_id(account, peer)
    first_ms = now_ms - 4 * 24 * 60 * MINUTE_MS
    step_ms = 20 * MINUTE_MS
    rows = []
    for i in range(LONG_HISTORY_ROWS):
        author = account if i % 3 == 0 else peer
        row = {"message_id": snowflake(first_ms + i * step_ms, 40 + i % 1000), "author_id": author,
               "body": f"Line {i + 1} of our long talk"}
        if i == 130:
            row["body"] = f"[file:{picture}|image/png|lake.png|]The lake at dawn"
        if i % 40 == 7:
            row["reactions"] = dm_reactions(account, peer)
        rows.append(row)
    list_extra_chat(history, summaries, chat_id, peer, username, name, rows, first_ms)
    return {"chat_id": chat_id, "peer": peer, "name": name, "last_ms": first_ms + (LONG_HISTORY_ROWS - 1) * step_ms}


def seed_group_members(groups, account) -> None:
    """The members each group lists: the account in all four, the peers in the
    account's own groups, the peer owner in the groups it owns."""
    own = {"tavikaccountid": account, "username": "avery", "display_name": DISPLAY_NAME, "nickname": ""}
    peers = [{"tavikaccountid": f"tavikaccountid{suffix}", "username": username, "display_name": name,
              "nickname": ""} for suffix, name, username, _, _ in PEERS]
    for group_id, *_ in GROUPS:
        groups.members[group_id] = [own] + peers
    # Garden Club fills up with members that only the member list shows.
    garden = groups.members["grp-garden"]
    for n in range(GARDEN_MEMBERS - len(garden)):
        garden.append({"tavikaccountid": f"tavikaccountid{9100 + n}", "username": f"gardener{n + 1}",
                       "display_name": f"Gardener {n + 1}", "nickname": ""})
    for group_id, *_ in PEER_GROUPS:
        groups.members[group_id] = [peers[0], own]


def channel_uuid(group_id: str, index: int) -> str:
    return f"{index + 1:08x}-0000-4000-8000-{sum(map(ord, group_id)):012x}"


def seed_peer_group(groups, account, group_id, name, created, roles, channels) -> None:
    """A group the peer owns: its channels, its configuration (the locked
    channel, the owners) and the staff channel's access; the account holds
    `roles` in it."""
    groups.groups[group_id] = {
        "group_id": group_id,
        "name": name,
        "bio": "",
        "searchable": False,
        "group_link_enabled": False,
        "url_slug": group_slug(group_id),
        "created_at": created,
        "tavikaccountid": PEER_OWNER,
    }
    records = []
    for index, (channel, archived) in enumerate(channels):
        record = {
            "channel_uuid": channel_uuid(group_id, index),
            "name": channel,
            "category": "Channels",
            "display_order": index,
            "created_at": created,
        }
        if archived:
            record["archived_at"] = created
        records.append(record)
    groups.channel_lists[group_id] = {"channels": records}
    answer = groups.records.group_records.FetchGroupConfigResponse()
    answer.config.group_owners.append(PEER_OWNER)
    if any(channel == LOCKED_CHANNEL for channel, _ in channels):
        answer.config.locked_channels.append(f"{group_id}::{LOCKED_CHANNEL}")
    groups.configs[group_id] = answer.SerializeToString()
    staff = [record["channel_uuid"] for record in records if record["name"] == STAFF_CHANNEL]
    groups.channel_access[group_id] = [
        {"access": [{"channel_uuid": uuid, "view_roles": ["staff"], "send_roles": ["staff"]} for uuid in staff]}
    ]
    groups.member_roles[(group_id, account)] = list(roles)


# The account's cards (card number -> copies; numbers the stand-in's gift
# route knows) and its unopened lootboxes.
DEMO_CARDS = {"3": 2, "7": 1, "20": 4, "31": 1}
DEMO_GOLDEN_CARDS = {"5": 1}
DEMO_LOOTBOXES = 3


def seed_collection(account: str, collectibles) -> None:
    """The account's cards, a golden one among them, and its lootboxes, last
    credited this hour."""
    collectibles.state.inventories[account] = Inventory(counts=dict(DEMO_CARDS),
                                                        golden_counts=dict(DEMO_GOLDEN_CARDS))
    collectibles.boxes[account] = DEMO_LOOTBOXES
    collectibles.credit_hours[account] = int(time.time()) // 3600


def demo_people(accounts) -> list:
    """The people the demo made, as the people search's hits: the three DM
    peers, the blocked account and the peers of the extra chats, each once
    it has a record."""
    ids = [f"tavikaccountid{p[0]}" for p in PEERS] + [BLOCKED[0]]
    ids += [f"tavikaccountid{media_demo.PEER[0]}", f"tavikaccountid{LONG_HISTORY_PEER[0]}"]
    hits = []
    for peer in ids:
        record = accounts.accounts.get(peer)
        if record is None:
            continue
        hit = {"tavikaccountid": peer, "username": record.get("username", ""),
               "display_name": record.get("display_name", "")}
        if record.get("avatar_url"):
            hit["avatar_url"] = record["avatar_url"]
        hits.append(hit)
    return hits


class DemoAccount:
    def __init__(self, groups, dm_channels, history, accounts, media=None, friend_graph=None, user_search=None):
        self.parts = (groups, dm_channels, history, accounts, media, friend_graph)
        self.collectibles = None
        # The people search: a seed adds the demo's people to it, so Add
        # Friend finds them without a seed of its own.
        self.user_search = user_search

    def add_collectibles(self, collectibles) -> None:
        """Seeds also give the account cards and lootboxes (`seed_collection`)."""
        self.collectibles = collectibles

    def seed(self, account: str, with_media_demo: bool = False, with_long_history: bool = False,
             with_group_history: bool = False) -> dict:
        made = seed_demo_account(account, *self.parts, with_media_demo=with_media_demo,
                                 with_long_history=with_long_history, with_group_history=with_group_history)
        if self.collectibles is not None:
            seed_collection(account, self.collectibles)
        if self.user_search is not None:
            known = {hit.get("tavikaccountid") for hit in self.user_search.hits}
            self.user_search.hits += [hit for hit in demo_people(self.parts[3]) if hit["tavikaccountid"] not in known]
        return made

    def control_routes(self) -> list:
        async def put_demo(request):
            # {"media_demo": true} adds the "Media demo" chat.
            body = await request.json() if request.can_read_body else {}
            with_media = isinstance(body, dict) and body.get("media_demo") is True
            # {"long_history": true} adds the "Robin Vale" chat of 260 rows.
            with_long = isinstance(body, dict) and body.get("long_history") is True
            # {"group_history": true} gives the groups' channels some history.
            with_groups = isinstance(body, dict) and body.get("group_history") is True
            return web.json_response(self.seed(request.match_info["account"], with_media, with_long, with_groups))

        return [web.put("/state/demo-account/{account}", put_demo)]
