"""The message send route of the chat API: POST /v1/messages with a
SendMessageRequest, answered with a SendMessageResponse. A client nonce is
accepted once per account: a repeated send of it answers the message it
already made, so a client that lost an answer may send again safely. A
message sent to a channel whose history was seeded (or to the own notes)
joins that history, and goes to the channel's other members live
(message_relay.py).

Control routes under /state/sent-messages: GET lists every accepted message,
how many sends carried each nonce and every send as it arrived, before the
nonce de-duplicated it (so a test sees a message the client had already seen
accepted and sent again); PUT .../drop-answers {"count": n}
accepts the next n sends and then drops their connections unanswered.
A message's id is a snowflake of the time it was accepted (each one after
the last), so a client dates and orders it as sent."""

import asyncio
import json
import re
import time

from aiohttp import web

from .chat_api import bearer_account, protobuf_response

MAX_BODY_CHARS = 4000
NONCE = re.compile(r"[0-9a-f]{32}")
# Message ids are snowflakes: milliseconds since 2024-01-01 in the high bits.
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000


def snowflake_now() -> int:
    """The id of a message made now, as the service dates it."""
    return (int(time.time() * 1000) - SNOWFLAKE_EPOCH_MS) << 22


def refusal(status: int, error: str, message: str = "") -> web.Response:
    body = {"error": error}
    if message:
        body["message"] = message
    return web.Response(status=status, text=json.dumps(body), content_type="application/json")


class MessageSend:
    def __init__(self, records, history=None):
        self.records = records
        # A message accepted into a channel whose history was seeded joins it.
        self.history = history
        # (account, nonce) -> accepted message (JSON object)
        self.accepted = {}
        # nonce -> how many sends carried it
        self.sends_by_nonce = {}
        # every valid send in arrival order, and whether its answer went out
        self.arrivals = []
        self.last_id = 0
        self.drop_answers = 0
        self.relay = None  # MessageRelay: an accepted message to the channel's other members

    def routes(self) -> list:
        return [web.post("/v1/messages", self.send)]

    def control_routes(self) -> list:
        return [
            web.get("/state/sent-messages", self.list_sent),
            web.put("/state/sent-messages/drop-answers", self.set_drop_answers),
        ]

    async def send(self, request):
        account = bearer_account(request)
        message = self.records.send_message.SendMessageRequest()
        try:
            message.ParseFromString(await request.read())
        except Exception:
            return refusal(400, "bad_request", "body is not a SendMessageRequest")
        if not message.channel_id:
            return refusal(400, "bad_request", "channel_id missing")
        if not NONCE.fullmatch(message.client_nonce):
            return refusal(400, "bad_request", "client_nonce must be 32 lower-case hex digits")
        if not message.body.strip():
            return refusal(400, "bad_request", "body is empty")
        if len(message.body) > MAX_BODY_CHARS:
            limit = f"Messages are limited to {MAX_BODY_CHARS} characters."
            return refusal(400, "body_too_long", limit)

        nonce = message.client_nonce
        self.sends_by_nonce[nonce] = self.sends_by_nonce.get(nonce, 0) + 1
        arrival = {
            "account": account,
            "channel_id": message.channel_id,
            "body": message.body,
            "client_nonce": nonce,
            "answered": True,
        }
        self.arrivals.append(arrival)
        key = (account, nonce)
        if key not in self.accepted:
            # Dated the time it was sent, and always after the last one.
            self.last_id = max(self.last_id + 1, snowflake_now())
            self.accepted[key] = {
                "account": account,
                "message_id": self.last_id,
                "channel_id": message.channel_id,
                "body": message.body,
                "kind": message.kind if message.HasField("kind") else None,
                "reply_to": message.reply_to if message.HasField("reply_to") else None,
                "client_nonce": nonce,
                "media_refs": list(message.media_refs),
            }
            if self.history is not None:
                self.history.add_sent(message.channel_id, account, self.accepted[key])
            if self.relay is not None:
                await self.relay.message(account, self.accepted[key])

        if self.drop_answers > 0:
            self.drop_answers -= 1
            arrival["answered"] = False
            request.transport.abort()
            raise asyncio.CancelledError()

        answer = self.records.send_message.SendMessageResponse()
        answer.message_id = self.accepted[key]["message_id"]
        return protobuf_response(answer)

    async def list_sent(self, request):
        return web.json_response(
            {
                "messages": list(self.accepted.values()),
                "sends_by_nonce": self.sends_by_nonce,
                "arrivals": self.arrivals,
            }
        )

    async def set_drop_answers(self, request):
        body = await request.json()
        self.drop_answers = int(body.get("count", 0))
        return web.json_response({"ok": True})
