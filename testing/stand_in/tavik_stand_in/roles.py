"""Custom role definitions of groups and what each member holds: POST
creates a role (a name already present answers 400 "role already exists"),
DELETE removes one (an unknown role answers 404). Refusals such as 403 or
5xx are scripted with the fault scripts on the same paths. Read and seed
through /state/roles/{group}.

Member writes: role grant and revoke (a grant of a role the group lacks
answers 404, except the built-in "Member" and "Agreed"; a revoke of a role
the member lacks answers 404), permission grant and revoke, PATCH of a
channel's access, the member name-colour PUT (protobuf; an empty message
clears it). Each is refused with 403 unless the caller owns the group (its
record's "tavikaccountid") or holds the matching permission: manage_roles
for roles (a member may always grant or revoke its own "Agreed"),
manage_powers for permissions, manage_channels for access, name_color for
colours; a group the stand-in has no record of lets every caller through.
GET permissions (JSON) and GET member-name-colors (protobuf) read them.
Channel creation (in the groups module) asks the same check for
manage_channels. Every write is recorded; GET /state/role-writes answers them and
PUT /state/permissions/{group}/{member} ({"permissions": [keys]}) seeds."""

import json

from aiohttp import web

from .chat_api import bearer_account, json_body, ok_json, protobuf_response

BUILT_IN = ("Member", "Agreed")
PROTOBUF = "application/x-protobuf"


class Roles:
    def __init__(self, groups=None, records=None):
        self.groups = groups
        self.records = records
        self.roles = {}  # group id -> {role name: {"hoist": bool, "position": int}}
        self.permissions = {}  # (group id, member) -> [power keys]
        self.name_colors = {}  # group id -> {member: colour}
        self.channel_access = {}  # channel id -> the last access written
        self.writes = []  # {"account", "method", "path", "body"}, in order
        if groups is not None:
            groups.may = self.allowed

    def routes(self) -> list:
        return [
            web.post("/v1/groups/{group}/roles", self.create_role),
            web.delete("/v1/groups/{group}/roles/{role}", self.delete_role),
            web.post("/v1/groups/{group}/members/{member}/roles", self.grant_role),
            web.delete("/v1/groups/{group}/members/{member}/roles/{role}", self.revoke_role),
            web.post("/v1/groups/{group}/members/{member}/permissions", self.grant_permission),
            web.delete("/v1/groups/{group}/members/{member}/permissions", self.revoke_permission),
            web.get("/v1/groups/{group}/members/{member}/permissions", self.member_permissions),
            web.put("/v1/groups/{group}/members/{member}/name-color", self.put_name_color),
            web.get("/v1/groups/{group}/member-name-colors", self.member_name_colors),
            web.patch("/v1/channels/{channel}/access", self.patch_channel_access),
        ]

    def control_routes(self) -> list:
        return [
            web.get("/state/roles/{group}", self.group_roles),
            web.put("/state/roles/{group}", self.seed_roles),
            web.get("/state/role-writes", self.role_writes),
            web.put("/state/permissions/{group}/{member}", self.seed_permissions),
            web.put("/state/name-colors/{group}", self.seed_name_colors),
        ]

    # The caller may change this group: its owner, or a holder of `key`.
    def allowed(self, group, account, key) -> bool:
        record = (self.groups.groups if self.groups else {}).get(group)
        if record is None:
            return True
        return record.get("tavikaccountid") == account or key in self.permissions.get((group, account), [])

    def refuse_unless(self, group, account, key):
        if not self.allowed(group, account, key):
            raise web.HTTPForbidden(text=json.dumps({"error": "missing_permission", "permission": key}),
                                    content_type="application/json")

    def record(self, request, account, body):
        self.writes.append({"account": account, "method": request.method, "path": request.path, "body": body})

    def member_roles(self):
        return self.groups.member_roles if self.groups else {}

    async def create_role(self, request):
        bearer_account(request)
        body = await json_body(request)
        if not isinstance(body, dict) or not isinstance(body.get("name"), str) or not body["name"]:
            raise web.HTTPBadRequest(text="\"name\" must be a non-empty text")
        if not isinstance(body.get("hoist"), bool) or not isinstance(body.get("position"), int):
            raise web.HTTPBadRequest(text="\"hoist\" and \"position\" are required")
        group = self.roles.setdefault(request.match_info["group"], {})
        if body["name"] in group:
            raise web.HTTPBadRequest(
                text=json.dumps({"error": "role already exists"}), content_type="application/json"
            )
        group[body["name"]] = {"hoist": body["hoist"], "position": body["position"]}
        return ok_json()

    async def delete_role(self, request):
        bearer_account(request)
        group = self.roles.get(request.match_info["group"], {})
        # aiohttp has decoded the percent-encoded segment.
        if group.pop(request.match_info["role"], None) is None:
            raise web.HTTPNotFound(text=json.dumps({"error": "role_not_found"}), content_type="application/json")
        return ok_json()

    async def grant_role(self, request):
        account = bearer_account(request)
        group, member = request.match_info["group"], request.match_info["member"]
        body = await json_body(request)
        role = body.get("role_name") if isinstance(body, dict) else None
        if not isinstance(role, str) or not role:
            raise web.HTTPBadRequest(text="\"role_name\" must be a non-empty text")
        self.record(request, account, body)
        if not (member == account and role == "Agreed"):
            self.refuse_unless(group, account, "manage_roles")
        if role not in BUILT_IN and role not in self.roles.get(group, {}):
            raise web.HTTPNotFound(text=json.dumps({"error": "role_not_found"}), content_type="application/json")
        held = self.member_roles().setdefault((group, member), [])
        if role not in held:
            held.append(role)
        return ok_json()

    async def revoke_role(self, request):
        account = bearer_account(request)
        group, member, role = request.match_info["group"], request.match_info["member"], request.match_info["role"]
        self.record(request, account, None)
        if not (member == account and role == "Agreed"):
            self.refuse_unless(group, account, "manage_roles")
        held = self.member_roles().get((group, member), [])
        if role not in held:
            raise web.HTTPNotFound(text=json.dumps({"error": "role_not_held"}), content_type="application/json")
        held.remove(role)
        return ok_json()

    async def permission_body(self, request):
        body = await json_body(request)
        key = body.get("permission") if isinstance(body, dict) else None
        if not isinstance(key, str) or not key:
            raise web.HTTPBadRequest(text="\"permission\" must be a non-empty text")
        return body, key

    async def change_permission(self, request, grant):
        account = bearer_account(request)
        group, member = request.match_info["group"], request.match_info["member"]
        body, key = await self.permission_body(request)
        self.record(request, account, body)
        self.refuse_unless(group, account, "manage_powers")
        held = self.permissions.setdefault((group, member), [])
        if grant and key not in held:
            held.append(key)
        if not grant and key in held:
            held.remove(key)
        return ok_json()

    async def grant_permission(self, request):
        return await self.change_permission(request, True)

    async def revoke_permission(self, request):
        return await self.change_permission(request, False)

    async def member_permissions(self, request):
        bearer_account(request)
        key = (request.match_info["group"], request.match_info["member"])
        return ok_json({"permissions": self.permissions.get(key, [])})

    async def put_name_color(self, request):
        account = bearer_account(request)
        group, member = request.match_info["group"], request.match_info["member"]
        body = self.records.name_colors.MemberNameColorRequest()
        try:
            body.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a name colour")
        self.record(request, account, {"color": body.color})
        self.refuse_unless(group, account, "name_color")
        colours = self.name_colors.setdefault(group, {})
        if body.color:
            colours[member] = body.color
        else:
            colours.pop(member, None)
        return web.Response(status=204)

    async def member_name_colors(self, request):
        bearer_account(request)
        answer = self.records.name_colors.MemberNameColorsResponse()
        for member, colour in self.name_colors.get(request.match_info["group"], {}).items():
            answer.colors[member] = colour
        return protobuf_response(answer)

    async def patch_channel_access(self, request):
        account = bearer_account(request)
        channel = request.match_info["channel"]
        body = await json_body(request)
        if not isinstance(body, dict) or set(body) != {"view_roles", "send_roles", "view_all", "send_all"}:
            raise web.HTTPBadRequest(text="view_roles, send_roles, view_all and send_all are required")
        self.record(request, account, body)
        group = None
        if self.groups:
            group, _ = self.groups.find_channel(channel)
        if group is not None:
            self.refuse_unless(group, account, "manage_channels")
        self.channel_access[channel] = body
        return ok_json()

    async def group_roles(self, request):
        return web.json_response(self.roles.get(request.match_info["group"], {}))

    async def seed_roles(self, request):
        body = await request.json()
        self.roles[request.match_info["group"]] = {
            name: {"hoist": False, "position": index + 1} for index, name in enumerate(body.get("roles", []))
        }
        return web.json_response({"ok": True})

    async def role_writes(self, request):
        return web.json_response({"writes": self.writes, "channel_access": self.channel_access})

    async def seed_permissions(self, request):
        body = await request.json()
        self.permissions[(request.match_info["group"], request.match_info["member"])] = list(
            body.get("permissions", []))
        return web.json_response({"ok": True})

    async def seed_name_colors(self, request):
        self.name_colors[request.match_info["group"]] = dict((await request.json()).get("colors", {}))
        return web.json_response({"ok": True})
