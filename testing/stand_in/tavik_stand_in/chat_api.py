"""The chat API: REST paths under /v1/ with protobuf or JSON bodies and a
bearer token. (The realtime endpoint /webtransport is realtime.py.)"""

import json
import logging

from aiohttp import web

from .state import Inventory, account_of_token

log = logging.getLogger("stand_in.chat_api")

PROTOBUF = "application/x-protobuf"


def bearer_account(request: web.Request) -> str:
    header = request.headers.get("Authorization", "")
    scheme, _, token = header.partition(" ")
    if scheme != "Bearer" or not token.strip():
        raise web.HTTPUnauthorized(
            text=json.dumps({"error": "unauthorized"}), content_type="application/json"
        )
    return account_of_token(token.strip())


async def json_body(request: web.Request):
    try:
        return json.loads(await request.text())
    except (ValueError, UnicodeDecodeError):
        raise web.HTTPBadRequest(text="body is not JSON")


def protobuf_response(message) -> web.Response:
    return web.Response(body=message.SerializeToString(), content_type=PROTOBUF)


async def json_object(request) -> dict:
    """The request's JSON body, which must be an object (else 400)."""
    body = await request.json()
    if not isinstance(body, dict):
        raise web.HTTPBadRequest(text="an object is required")
    return body


async def json_object_or_none(request):
    """The request's JSON body when it is an object, else None (bytes that
    are no JSON included): for routes that answer a refusal of their own."""
    try:
        body = json.loads(await request.read())
    except ValueError:
        return None
    return body if isinstance(body, dict) else None


def ok_json(value=None) -> web.Response:
    return web.json_response({} if value is None else value)


class ChatApi:
    def __init__(self, state, records):
        self.state = state
        self.records = records
        # Routes of other parts served on the chat API, added by the stand-in's set-up.
        self.extra_routes = []

    def routes(self) -> list:
        return self.extra_routes + [
            web.post("/v1/me/allow-email-search", self.account_setting),
            web.post("/v1/me/allow-username-search", self.account_setting),
            web.post("/v1/me/friend-tags/{peer}", self.friend_tags),
            web.post("/v1/groups/{group}/members/{member}/mute", self.json_write),
            web.get("/v1/groups/{group}/members/{member}/roles", self.member_roles),
            web.get("/v1/brainrots/inventory", self.own_inventory),
            web.get("/v1/users/{account}/brainrots", self.user_inventory),
        ]

    async def account_setting(self, request):
        account = bearer_account(request)
        value = self.records.value_records.BoolValue()
        try:
            value.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a BoolValue")
        self.state.account_settings.setdefault(account, {})[request.path] = value.value
        return web.Response(status=200)

    async def friend_tags(self, request):
        account = bearer_account(request)
        body = await json_body(request)
        tags = body.get("tags") if isinstance(body, dict) else None
        if not isinstance(tags, list) or not all(isinstance(t, str) for t in tags):
            raise web.HTTPBadRequest(text="\"tags\" must be a list of texts")
        self.state.friend_tags[(account, request.match_info["peer"])] = tags
        return ok_json()

    async def json_write(self, request):
        account = bearer_account(request)
        body = await json_body(request)
        self.state.json_writes.append([account, request.path, body])
        return ok_json()

    async def member_roles(self, request):
        bearer_account(request)
        key = (request.match_info["group"], request.match_info["member"])
        return ok_json({"roles": self.state.member_roles.get(key, [])})

    def inventory_response(self, account: str) -> web.Response:
        inventory = self.state.inventories.get(account, Inventory())
        answer = self.records.brainrot_records.BrainrotInventoryResponse()
        for card, copies in inventory.counts.items():
            answer.counts[int(card)] = int(copies)
        for card, copies in inventory.golden_counts.items():
            answer.golden_counts[int(card)] = int(copies)
        return protobuf_response(answer)

    async def own_inventory(self, request):
        return self.inventory_response(bearer_account(request))

    async def user_inventory(self, request):
        bearer_account(request)
        return self.inventory_response(request.match_info["account"])

    async def patch_channel(self, request):
        # Reached through Groups, which owns the route, for channels it does not name.
        bearer_account(request)
        # Rename and move send a ChannelRecord holding only the changed field.
        change = self.records.channel_record.ChannelRecord()
        try:
            change.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a channel record")
        channel_id = request.match_info["channel"]
        record = self.state.channels.get(channel_id)
        if record is None:
            raise web.HTTPNotFound(
                text=json.dumps({"error": "channel_not_found"}), content_type="application/json"
            )
        if change.name:
            record.name = change.name
        if change.HasField("display_order"):
            record.display_order = change.display_order
        return protobuf_response(record)
