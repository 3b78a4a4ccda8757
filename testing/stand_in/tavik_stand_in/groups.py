"""Group records (changed by PATCH), group channel lists (paged by cursor),
group configuration (kept as the bytes last written, so fields the client
does not know survive), saved messages and each account's group list.
Seeded through the control API under /state/groups/, /state/saved and
/state/my-groups/{account} ({"groups": [group ids]}); joining by link adds
the group to the account's list."""

import base64
import json

from aiohttp import web

from .chat_api import bearer_account, protobuf_response

PROTOBUF = "application/x-protobuf"


class Groups:
    def __init__(self, records):
        self.records = records
        # group id -> {"count": channels, "page_size": per page (default: the limit)}
        self.channel_lists = {}
        # group id -> FetchGroupConfigResponse bytes
        self.configs = {}
        # SavedMessage field dicts, in order
        self.saved = []
        # group id -> its GroupRecord (JSON object)
        self.groups = {}
        # account id -> ids of its groups, in order
        self.memberships = {}

    def routes(self) -> list:
        return [
            web.patch("/v1/groups/{group}", self.update_group),
            web.post("/v1/group-links/{code}/join", self.join_group_link),
            web.get("/v1/groups/{group}/channels", self.list_channels),
            web.get("/v1/groups/{group}/config", self.get_config),
            web.put("/v1/groups/{group}/config", self.put_config),
            web.get("/v1/me/saved", self.list_saved),
            web.get("/v1/me/groups", self.my_groups),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/groups/{group}", self.seed_group),
            web.get("/state/groups/{group}", self.group_state),
            web.put("/state/groups/{group}/channels", self.seed_channels),
            web.put("/state/groups/{group}/config", self.seed_config),
            web.get("/state/groups/{group}/config", self.config_state),
            web.put("/state/saved", self.seed_saved),
            web.put("/state/my-groups/{account}", self.seed_my_groups),
        ]

    async def seed_group(self, request):
        self.groups[request.match_info["group"]] = await request.json()
        return web.json_response({"ok": True})

    async def group_state(self, request):
        record = self.groups.get(request.match_info["group"])
        if record is None:
            raise web.HTTPNotFound()
        return web.json_response(record)

    async def update_group(self, request):
        bearer_account(request)
        record = self.groups.get(request.match_info["group"])
        if record is None:
            raise web.HTTPNotFound(text='{"error":"group_not_found"}', content_type="application/json")
        try:
            changes = json.loads(await request.text())
        except ValueError:
            raise web.HTTPBadRequest(text="body is not JSON")
        if not isinstance(changes, dict):
            raise web.HTTPBadRequest(text="body is not a JSON object")
        for key in ("name", "photo_url", "terms"):
            if isinstance(changes.get(key), str):
                record[key] = changes[key]
        return web.json_response(record)

    async def seed_my_groups(self, request):
        body = await request.json()
        groups = body.get("groups") if isinstance(body, dict) else None
        if not isinstance(groups, list) or not all(isinstance(g, str) for g in groups):
            raise web.HTTPBadRequest(text='"groups" must be a list of group ids')
        self.memberships[request.match_info["account"]] = list(groups)
        return web.json_response({"ok": True})

    async def my_groups(self, request):
        # ListGroupsResp: the account's groups that are seeded, in its order.
        account = bearer_account(request)
        ids = self.memberships.get(account, [])
        return web.json_response({"groups": [self.groups[g] for g in ids if g in self.groups]})

    async def join_group_link(self, request):
        # The seeded group whose url_slug is the code.
        account = bearer_account(request)
        code = request.match_info["code"]
        for group_id, record in self.groups.items():
            if record.get("url_slug") == code:
                joined = self.memberships.setdefault(account, [])
                if group_id not in joined:
                    joined.append(group_id)
                return web.json_response({"group": record})
        raise web.HTTPNotFound(
            text=json.dumps({"error": "group_link_not_found", "message": "This group link no longer exists."}),
            content_type="application/json",
        )

    async def seed_channels(self, request):
        self.channel_lists[request.match_info["group"]] = await request.json()
        return web.json_response({"ok": True})

    async def seed_config(self, request):
        body = await request.json()
        self.configs[request.match_info["group"]] = base64.b64decode(body["body_base64"])
        return web.json_response({"ok": True})

    async def config_state(self, request):
        stored = self.configs.get(request.match_info["group"], b"")
        return web.json_response({"body_base64": base64.b64encode(stored).decode("ascii")})

    async def seed_saved(self, request):
        self.saved = list((await request.json()).get("saved", []))
        return web.json_response({"ok": True})

    async def list_channels(self, request):
        bearer_account(request)
        group = request.match_info["group"]
        seeded = self.channel_lists.get(group, {"count": 0})
        try:
            limit = int(request.query.get("limit", "100"))
            offset = int(request.query.get("cursor", "p0")[1:])
        except ValueError:
            raise web.HTTPBadRequest(text="bad paging parameter")
        size = int(seeded.get("page_size", limit))
        count = int(seeded["count"])
        answer = self.records.group_records.ListChannelsResponse()
        for index in range(offset, min(offset + size, count)):
            answer.channels.add(channel_uuid=f"{group}-ch{index}", group_id=group, name=f"channel {index}")
        if offset + size < count:
            answer.next_cursor = f"p{offset + size}"
        return protobuf_response(answer)

    async def get_config(self, request):
        bearer_account(request)
        stored = self.configs.get(request.match_info["group"])
        if stored is None:
            raise web.HTTPNotFound(text='{"error":"group_not_found"}', content_type="application/json")
        return web.Response(body=stored, content_type=PROTOBUF)

    async def put_config(self, request):
        bearer_account(request)
        body = await request.read()
        try:
            self.records.group_records.FetchGroupConfigResponse().ParseFromString(body)
        except Exception:
            raise web.HTTPBadRequest(text="body is not a group configuration")
        self.configs[request.match_info["group"]] = body
        return web.Response(status=200)

    async def list_saved(self, request):
        bearer_account(request)
        answer = self.records.saved_messages.SavedListResponse()
        for fields in self.saved:
            answer.saved.add(**fields)
        return protobuf_response(answer)
