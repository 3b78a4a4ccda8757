"""A group's two switches: PATCH /v1/groups/{group}/group-link
({"group_link_enabled": bool}, answered with the same member) and PATCH
/v1/groups/{group}/searchable ({"searchable": bool}, answered with
{"searchable", "pending": false, "searchability_revision"}; each change takes
the next revision). Only a member of the group may switch; every write is
recorded in `writes`. Faults come from the service's fault scripts."""

from aiohttp import web

from .chat_api import bearer_account, json_body


class GroupSwitches:
    def __init__(self, groups):
        self.groups = groups  # Groups: the records and memberships
        self.writes = []  # {"group", "path", "body"}, in order

    def routes(self) -> list:
        return [
            web.patch("/v1/groups/{group}/group-link", self.set_group_link),
            web.patch("/v1/groups/{group}/searchable", self.set_searchable),
        ]

    async def _switch(self, request, field):
        account = bearer_account(request)
        group = request.match_info["group"]
        self.groups._membership(group, account)
        body = await json_body(request)
        if not isinstance(body, dict) or not isinstance(body.get(field), bool):
            raise web.HTTPBadRequest(text='{"error":"bad_request"}', content_type="application/json")
        self.writes.append({"group": group, "path": request.path, "body": body})
        return group, body[field]

    async def set_group_link(self, request):
        group, wanted = await self._switch(request, "group_link_enabled")
        self.groups.groups[group]["group_link_enabled"] = wanted
        return web.json_response({"group_link_enabled": wanted})

    async def set_searchable(self, request):
        group, wanted = await self._switch(request, "searchable")
        record = self.groups.groups[group]
        record["searchable"] = wanted
        record["searchability_revision"] = int(record.get("searchability_revision", 0)) + 1
        return web.json_response({"searchable": wanted, "pending": False,
                                  "searchability_revision": record["searchability_revision"]})
