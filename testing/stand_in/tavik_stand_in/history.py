"""Message history and pins of the chat API: GET /v1/messages with its
before/after/limit paging, GET /v1/messages/pins and POST
/v1/messages/pin and /v1/messages/unpin, POST /v1/messages/{id}/delete
(marks deleted_at; 403 in a channel seeded with "refuse_deletes"), and GET, POST and DELETE
/v1/me/reactions (the user's own reactions in a channel: one emoji a
message; a write also changes the row's reactions when the row is seeded; deletes and reactions
reach the channel's other members live, message_relay.py). Deletes and
reaction writes are authorised as the service does (channel_members.py
ChannelAccess): a non-member's answer 403, and so does a delete of a message
whose author is known (a seeded row's author_id, or the sender of a message
the send route accepted) by anyone but that author or the group's
moderators; a refused write keeps and relays nothing. Rows, pins and own reactions
({message_snowflake, emoji}) are seeded through the control API under
/state/history/; a row may carry reply_to, client_nonce, kind, edited_at,
deleted_at, censored and reactions ({emoji: [account ids]}). A channel seeded
with "repeat_cursor" answers every history page asked with `before` the
same cursor again as its next one. An account's own notes channel
"app-dm:<a>-<a>" answers an empty page until its first note, and keeps
every note sent to it from then on."""

import json

from aiohttp import web

from .chat_api import bearer_account, json_body, protobuf_response

DEFAULT_LIMIT = 50
MAX_LIMIT = 200


def own_notes_channel(account) -> str:
    return f"app-dm:{account}-{account}"


class History:
    def __init__(self, records):
        self.records = records
        # channel id -> {message id -> row fields (JSON object)}
        self.rows = {}
        # channel id -> peer read-through message id
        self.peer_read = {}
        # channel id -> {message id -> pinned by}
        self.pins = {}
        # channel ids whose pin writes are refused with 403
        self.pin_refused = set()
        # channel id -> the user's reactions, as the JSON list the route answers
        self.my_reactions = {}
        # channel ids whose deletes are refused with 403 (permanent messages)
        self.delete_refused = set()
        # channel ids whose history pages after the first answer the asked
        # cursor again as the next one (a server that does not move back)
        self.repeat_cursor = set()
        # MessageRelay: deletes and reactions to the channel's other members
        self.relay = None
        # ChannelAccess: who may delete and react; None lets everyone
        self.access = None
        # (channel id, message id) -> author of each message the send route accepted
        self.authors = {}

    def routes(self) -> list:
        return [
            web.get("/v1/messages", self.list_messages),
            web.get("/v1/messages/pins", self.list_pins),
            web.post("/v1/messages/pin", self.pin),
            web.post("/v1/messages/unpin", self.unpin),
            web.post("/v1/messages/{message}/delete", self.delete_message),
            web.get("/v1/me/reactions", self.list_my_reactions),
            web.post("/v1/me/reactions", self.add_my_reaction),
            web.delete("/v1/me/reactions", self.remove_my_reaction),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/history/{channel}", self.seed_channel),
            web.get("/state/history/{channel}/pins", self.pins_of),
            web.patch("/state/history/{channel}/rows/{message}", self.change_row),
        ]

    async def change_row(self, request):
        """A row's fields changed as the service would change them (an edit's
        body and edited_at, a delete's deleted_at); 404 for a row not held."""
        body = await request.json()
        rows = self.rows.get(request.match_info["channel"], {})
        try:
            row = rows[int(request.match_info["message"])]
        except (KeyError, ValueError):
            raise web.HTTPNotFound(text="no such row")
        if not isinstance(body, dict):
            raise web.HTTPBadRequest(text="the changed fields must be an object")
        row.update(body)
        return web.json_response(row)

    async def seed_channel(self, request):
        body = await request.json()
        channel = request.match_info["channel"]
        self.rows[channel] = {int(row["message_id"]): row for row in body.get("rows", [])}
        if "peer_read_through_message_id" in body:
            self.peer_read[channel] = int(body["peer_read_through_message_id"])
        else:
            self.peer_read.pop(channel, None)
        self.pins[channel] = {int(p): "seed" for p in body.get("pins", [])}
        self.my_reactions[channel] = list(body.get("my_reactions", []))
        if body.get("refuse_deletes"):
            self.delete_refused.add(channel)
        else:
            self.delete_refused.discard(channel)
        if body.get("refuse_pins"):
            self.pin_refused.add(channel)
        else:
            self.pin_refused.discard(channel)
        if body.get("repeat_cursor"):
            self.repeat_cursor.add(channel)
        else:
            self.repeat_cursor.discard(channel)
        return web.json_response({"ok": True})

    def add_sent(self, channel, account, message):
        """A message accepted by the send route, in a seeded channel or the
        author's own notes (kept from the first note on). Its author is
        kept in every channel, for the delete's check."""
        self.authors[(channel, int(message["message_id"]))] = account
        if channel == own_notes_channel(account):
            self.rows.setdefault(channel, {})
        if channel not in self.rows:
            return
        row = {"message_id": message["message_id"], "author_id": account, "body": message["body"]}
        for name in ("kind", "reply_to", "client_nonce"):
            if message.get(name) is not None:
                row[name] = message[name]
        self.rows[channel][int(message["message_id"])] = row

    async def delete_message(self, request):
        # Marks a seeded row deleted; 403 in a channel seeded with
        # "refuse_deletes".
        account = bearer_account(request)
        body = self.records.history_records.DeleteMessageRequest()
        try:
            message_id = int(request.match_info["message"])
            body.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="bad delete request")
        channel = body.channel_id
        if channel in self.delete_refused:
            raise web.HTTPForbidden(text=json.dumps({"error": "forbidden"}), content_type="application/json")
        row = self.rows.get(channel, {}).get(message_id)
        self.refuse_unless_member(account, channel)
        author = str((row or {}).get("author_id") or self.authors.get((channel, message_id), ""))
        if author and author != account and not (self.access and self.access.moderates(account, channel)):
            raise web.HTTPForbidden(text=json.dumps({"error": "not_author"}), content_type="application/json")
        if row is not None:
            row["deleted_at"] = "2026-01-01T00:00:00Z"
        if self.relay is not None:
            await self.relay.deleted(account, channel, message_id)
        return web.Response(status=200)

    def refuse_unless_member(self, account, channel):
        if self.access is not None and not self.access.may_act(account, channel):
            raise web.HTTPForbidden(text=json.dumps({"error": "not_a_member"}), content_type="application/json")

    async def pins_of(self, request):
        return web.json_response(sorted(self.pins.get(request.match_info["channel"], {})))

    def row_record(self, fields):
        row = self.records.chat_messages.MessageRow()
        row.message_id = int(fields["message_id"])
        row.author_id = str(fields.get("author_id", ""))
        row.body = str(fields.get("body", ""))
        row.kind = str(fields.get("kind", ""))
        if "reply_to" in fields:
            row.reply_to = int(fields["reply_to"])
        for name in ("client_nonce", "edited_at", "deleted_at"):
            if name in fields:
                setattr(row, name, str(fields[name]))
        row.censored = bool(fields.get("censored", False))
        for emoji, accounts in fields.get("reactions", {}).items():
            row.reactions[emoji].tavikaccountid.extend(str(a) for a in accounts)
        return row

    async def list_messages(self, request):
        account = bearer_account(request)
        query = request.query
        channel = query.get("channel_id", "")
        try:
            limit = min(int(query.get("limit", DEFAULT_LIMIT)), MAX_LIMIT)
            before = int(query["before"]) if "before" in query else None
            after = int(query["after"]) if "after" in query else None
        except ValueError:
            raise web.HTTPBadRequest(text="bad paging parameter")
        # Every account has its own notes channel from the start, as the
        # service keeps it: an empty one answers an empty page.
        own_notes = channel == own_notes_channel(account)
        if channel not in self.rows and not own_notes:
            raise web.HTTPNotFound(
                text=json.dumps({"error": "channel_not_found"}), content_type="application/json"
            )
        ids = sorted(self.rows.get(channel, {}))
        answer = self.records.chat_messages.ListMessagesResponse()
        if after is not None:
            # Gap fill: the oldest rows newer than `after`, oldest first.
            page = [i for i in ids if i > after][:limit]
        else:
            # History: the newest rows older than `before`, newest first.
            older = [i for i in ids if before is None or i < before]
            page = list(reversed(older))[:limit]
            if len(older) > limit:
                answer.next_cursor = page[-1]
                if before is not None and channel in self.repeat_cursor:
                    answer.next_cursor = before
        for message_id in page:
            answer.messages.append(self.row_record(self.rows[channel][message_id]))
        if channel in self.peer_read:
            answer.peer_read_through_message_id = self.peer_read[channel]
        return protobuf_response(answer)

    async def list_pins(self, request):
        bearer_account(request)
        answer = self.records.history_records.ListPinsResponse()
        for message_id, by in sorted(self.pins.get(request.query.get("channel_id", ""), {}).items()):
            answer.pins.append(self.records.history_records.PinRow(message_id=message_id, pinned_by=by))
        return protobuf_response(answer)

    async def list_my_reactions(self, request):
        bearer_account(request)
        return web.json_response(self.my_reactions.get(request.query.get("chat_id", ""), []))

    async def reaction_write(self, request):
        """The account and the {chat_id, message_snowflake, emoji} body."""
        account = bearer_account(request)
        body = await json_body(request)
        if not isinstance(body, dict):
            raise web.HTTPBadRequest(text="body is not an object")
        chat, message, emoji = body.get("chat_id"), body.get("message_snowflake"), body.get("emoji")
        if not isinstance(chat, str) or not chat or not isinstance(emoji, str) or not emoji:
            raise web.HTTPBadRequest(text="chat_id and emoji are required")
        if not isinstance(message, int) or isinstance(message, bool) or message <= 0:
            raise web.HTTPBadRequest(text="message_snowflake must be a positive integer")
        self.refuse_unless_member(account, chat)
        return account, chat, message, emoji

    def row_reactions(self, chat, message):
        row = self.rows.get(chat, {}).get(message)
        return None if row is None else row.setdefault("reactions", {})

    async def add_my_reaction(self, request):
        account, chat, message, emoji = await self.reaction_write(request)
        mine = [r for r in self.my_reactions.get(chat, []) if r.get("message_snowflake") != message]
        self.my_reactions[chat] = mine + [{"message_snowflake": message, "emoji": emoji}]
        reactions = self.row_reactions(chat, message)
        if reactions is not None and account not in reactions.get(emoji, []):
            reactions.setdefault(emoji, []).append(account)
        if self.relay is not None:
            await self.relay.reaction(account, chat, message, emoji, True)
        return web.json_response({"ok": True})

    async def remove_my_reaction(self, request):
        account, chat, message, emoji = await self.reaction_write(request)
        self.my_reactions[chat] = [
            r
            for r in self.my_reactions.get(chat, [])
            if not (r.get("message_snowflake") == message and r.get("emoji") == emoji)
        ]
        reactions = self.row_reactions(chat, message)
        if reactions is not None and account in reactions.get(emoji, []):
            reactions[emoji].remove(account)
            if not reactions[emoji]:
                del reactions[emoji]
        if self.relay is not None:
            await self.relay.reaction(account, chat, message, emoji, False)
        return web.json_response({"ok": True})

    async def pin_write(self, request, pin: bool):
        account = bearer_account(request)
        body = self.records.history_records.PinRequest()
        try:
            body.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a pin request")
        if not body.channel_id or body.message_id <= 0:
            raise web.HTTPBadRequest(text="channel_id and message_id are required")
        if body.channel_id in self.pin_refused:
            raise web.HTTPForbidden(
                text=json.dumps({"error": "forbidden"}), content_type="application/json"
            )
        pins = self.pins.setdefault(body.channel_id, {})
        if pin:
            pins[body.message_id] = account
        else:
            pins.pop(body.message_id, None)
        return web.Response(status=200)

    async def pin(self, request):
        return await self.pin_write(request, True)

    async def unpin(self, request):
        return await self.pin_write(request, False)
