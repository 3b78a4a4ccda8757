"""A signed-in account with many direct chats, for the first sign-in of a
large account: PUT /state/large-account/{account} with {"chats": N,
"messages": M} seeds its /v1/me record, N peers with a direct chat each
(listed by GET /v1/me/dm-channels in a shuffled order, not by time) and M
history rows spread evenly over the chats. Chat i's newest message is
(i + 1) * `spacing_ms` old (default 57 s: 1,000 chats span 16 hours), its
older rows a minute apart before it. Answers {"dms": [{chat_id, peer, name,
last_ms}]}, newest chat first. With {"media": true} each chat's three newest
rows are a picture, an MP4 clip and a WebM clip of its own (files the media
service serves, each under a name of the chat's, so no two chats share a
URL). With {"every_kind": true} each chat's rows take turns at every kind
of message: text, a picture, a clip, a file, a reply to the row before, a
text with reactions, a voice note, a GIF, a sticker, a forward and a call
line (each file under a name of its own)."""

import base64
import random
import time

from aiohttp import web

from .demo_account import (MINUTE_MS, VOICE_NOTE, VOICE_TRANSCRIPT, dm_chat_id, dm_reactions, picture_png, rfc3339,
                           seed_own_record, snowflake)
from .gifs import make_gif
from .media_demo import read_fixture, report_pdf_bytes, size_label

DEFAULT_SPACING_MS = 57_000
MEDIA_PICTURE_PX = 240


def media_bodies(i, media, files_bytes) -> list:
    """Chat i's picture, MP4 clip and WebM clip as message bodies."""
    picture, clips = files_bytes
    files = [(f"large-{i}-picture.png", "photo.png", "image/png", picture),
             (f"large-{i}-clip.mp4", "walk.mp4", "video/mp4", clips[0]),
             (f"large-{i}-clip.webm", "pond.webm", "video/webm", clips[1])]
    return [f"[file:{media.seed(seeded, data, mime)}|{mime}|{name}|{size_label(data)}]"
            for seeded, name, mime, data in files]


def every_kind(rows, i, account, peer, media, clips) -> None:
    """Turns chat i's rows into a mix of every kind of message: text, a
    picture, a clip, a file, a reply, reactions, a voice note, a GIF, a
    sticker, a forward and a call line, each file under a name of its own."""
    pdf = report_pdf_bytes()
    picture = picture_png((0x8B, 0x5C, 0xF6), 64)
    gif = make_gif(3, (200, 112))
    with open(VOICE_NOTE, "rb") as f:
        voice = f.read()
    transcript = base64.b64encode(VOICE_TRANSCRIPT.encode()).decode()
    forwarded_from = dm_chat_id(account, f"tavikaccountid{70000 + i + 1}")
    for n, row in enumerate(rows):
        kind = n % 11
        if kind == 1:
            url = media.seed(f"mix-{i}-{n}.png", picture, "image/png")
            row["body"] = f"[file:{url}|image/png|photo-{n}.png|]"
        elif kind == 2:
            url = media.seed(f"mix-{i}-{n}.mp4", clips[0], "video/mp4")
            row["body"] = f"[file:{url}|video/mp4|clip-{n}.mp4|{size_label(clips[0])}]"
        elif kind == 3:
            url = media.seed(f"mix-{i}-{n}.pdf", pdf, "application/pdf")
            row["body"] = f"[file:{url}|application/pdf|notes-{n}.pdf|{size_label(pdf)}]"
        elif kind == 4 and n > 0:
            row["reply_to"] = rows[n - 1]["message_id"]
        elif kind == 5:
            row["reactions"] = dm_reactions(account, peer)
        elif kind == 6:
            url = media.seed(f"mix-{i}-{n}.m4a", voice, "audio/mp4")
            row["body"] = f"[voice:{url}|{transcript}]"
        elif kind == 7:
            url = media.seed(f"mix-{i}-{n}.gif", gif, "image/gif")
            row["body"] = f"[app-gif]\nDancing cat\n{url}\ncat, dance!\nFriday mood"
        elif kind == 8:
            row["body"] = "__APP_STICKER__|happy_cat|#F59E0B"
        elif kind == 9:
            row["body"] = f"The route for Saturday\n[fwd:{forwarded_from}|4242]"
        elif kind == 10:
            row["body"] = f"[app-call:c-mix-{i}-{n}:voice_1on1:ended:75] Call \u00b7 01:15"


def seed_large_account(account, chats, messages, spacing_ms, dm_channels, history, accounts, media=None,
                       mixed=False) -> dict:
    now_ms = int(time.time() * 1000)
    clips = (read_fixture("media_demo_clip.mp4"), read_fixture("media_demo_clip.webm")) if media else None
    # One picture for all: each chat's is a file (a URL) of its own all the same.
    picture = picture_png((0x0E, 0xA5, 0xE9), MEDIA_PICTURE_PX) if media else None
    seed_own_record(accounts, account, "Avery Large")
    per_chat, extra = divmod(messages, chats) if chats else (0, 0)
    summaries, made = [], []
    for i in range(chats):
        peer = f"tavikaccountid{70000 + i}"
        name = f"Peer {i + 1:04d}"
        accounts.accounts[peer] = {"tavikaccountid": peer, "display_name": name, "username": f"peer{i + 1:04d}"}
        chat_id = dm_chat_id(account, peer)
        last_ms = now_ms - (i + 1) * spacing_ms
        count = per_chat + (1 if i < extra else 0)
        rows = []
        for n in range(count):
            sent_ms = last_ms - (count - 1 - n) * MINUTE_MS
            author = peer if n % 2 == count % 2 else account
            rows.append({"message_id": snowflake(sent_ms, n + 1), "author_id": author,
                         "body": f"Message {n + 1} with {name}"})
        if mixed:
            every_kind(rows, i, account, peer, media, clips)
        elif media is not None:
            for row, body in zip(rows[-3:], media_bodies(i, media, (picture, clips))):
                row["body"] = body
        history.rows[chat_id] = {row["message_id"]: row for row in rows}
        summaries.append({
            "channel_id": chat_id,
            "peer_tavikaccountid": peer,
            "peer_username": f"peer{i + 1:04d}",
            "peer_display_name": name,
            "discovery_method": "username",
            "last_message": rows[-1]["body"] if rows else "",
            "last_message_id": rows[-1]["message_id"] if rows else 0,
            "created_at": rfc3339(last_ms - count * MINUTE_MS),
        })
        made.append({"chat_id": chat_id, "peer": peer, "name": name, "last_ms": last_ms})
    random.Random(chats).shuffle(summaries)
    dm_channels.lists[account] = summaries
    return {"dms": made}


class LargeAccount:
    def __init__(self, dm_channels, history, accounts, media):
        self.parts = (dm_channels, history, accounts)
        self.media = media

    def control_routes(self) -> list:
        async def put_large(request):
            body = await request.json()
            try:
                chats = int(body.get("chats", 1000))
                messages = int(body.get("messages", 10 * chats))
                spacing_ms = int(body.get("spacing_ms", DEFAULT_SPACING_MS))
                mixed = body.get("every_kind") is True
                with_media = body.get("media") is True or mixed
            except (TypeError, ValueError, AttributeError):
                raise web.HTTPBadRequest(text='"chats", "messages" and "spacing_ms" must be numbers')
            if chats < 0 or messages < 0 or spacing_ms < 1:
                raise web.HTTPBadRequest(text="counts must not be negative")
            made = seed_large_account(request.match_info["account"], chats, messages, spacing_ms, *self.parts,
                                      media=self.media if with_media else None, mixed=mixed)
            return web.json_response(made)

        return [web.put("/state/large-account/{account}", put_large)]
