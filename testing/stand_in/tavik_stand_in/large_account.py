"""A signed-in account with many direct chats, for the first sign-in of a
large account: PUT /state/large-account/{account} with {"chats": N,
"messages": M} seeds its /v1/me record, N peers with a direct chat each
(listed by GET /v1/me/dm-channels in a shuffled order, not by time) and M
history rows spread evenly over the chats. Chat i's newest message is
(i + 1) * `spacing_ms` old (default 57 s: 1,000 chats span 16 hours), its
older rows a minute apart before it. Answers {"dms": [{chat_id, peer, name,
last_ms}]}, newest chat first."""

import random
import time

from aiohttp import web

from .demo_account import MINUTE_MS, dm_chat_id, rfc3339, seed_own_record, snowflake

DEFAULT_SPACING_MS = 57_000


def seed_large_account(account, chats, messages, spacing_ms, dm_channels, history, accounts) -> dict:
    now_ms = int(time.time() * 1000)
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
    def __init__(self, dm_channels, history, accounts):
        self.parts = (dm_channels, history, accounts)

    def control_routes(self) -> list:
        async def put_large(request):
            body = await request.json()
            try:
                chats = int(body.get("chats", 1000))
                messages = int(body.get("messages", 10 * chats))
                spacing_ms = int(body.get("spacing_ms", DEFAULT_SPACING_MS))
            except (TypeError, ValueError, AttributeError):
                raise web.HTTPBadRequest(text='"chats", "messages" and "spacing_ms" must be numbers')
            if chats < 0 or messages < 0 or spacing_ms < 1:
                raise web.HTTPBadRequest(text="counts must not be negative")
            made = seed_large_account(request.match_info["account"], chats, messages, spacing_ms, *self.parts)
            return web.json_response(made)

        return [web.put("/state/large-account/{account}", put_large)]
