"""Custom role definitions of groups: POST creates a role (a name already
present answers 400 "role already exists"), DELETE removes one (an unknown
role answers 404). Refusals such as 403 or 5xx are scripted with the fault
scripts on the same paths. Read and seed through /state/roles/{group}."""

import json

from aiohttp import web

from .chat_api import bearer_account, json_body, ok_json


class Roles:
    def __init__(self):
        self.roles = {}  # group id -> {role name: {"hoist": bool, "position": int}}

    def routes(self) -> list:
        return [
            web.post("/v1/groups/{group}/roles", self.create_role),
            web.delete("/v1/groups/{group}/roles/{role}", self.delete_role),
        ]

    def control_routes(self) -> list:
        return [
            web.get("/state/roles/{group}", self.group_roles),
            web.put("/state/roles/{group}", self.seed_roles),
        ]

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

    async def group_roles(self, request):
        return web.json_response(self.roles.get(request.match_info["group"], {}))

    async def seed_roles(self, request):
        body = await request.json()
        self.roles[request.match_info["group"]] = {
            name: {"hoist": False, "position": index + 1} for index, name in enumerate(body.get("roles", []))
        }
        return web.json_response({"ok": True})
