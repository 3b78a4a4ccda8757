"""The reads the inspection views make on demand, beside the inspect parts of
le_inspect.py, from the same seeded targets (PUT /state/le/targets/{account}):

- GET /v1/le/inspect/account-group-channels?target=&group_id=: a
  ListChannelsResponse of the target's "group_channels"[group_id]
  (ChannelRecord field maps; none: no channel).
- GET /v1/le/inspect/messages?target=&channel_id=: a ListMessagesResponse of
  the target's "messages"[channel_id] (MessageRow field maps, oldest first).
- GET /v1/le/inspect/account-group-roster?target=&group_id=&limit=: one page
  of the target's "rosters"[group_id] (LeGroupMemberRecord field maps), at
  most `limit` members, with next_cursor when more remain.
- GET /v1/le/inspect/archive-content?target=&id=: the target's
  "archive_content"[id] as JSON (an archive in its JSON form, or any text,
  answered as given); an unknown id answers 404.

An unknown target answers 404 {"error": "no such target"}. Faults apply as
to any route.
"""

import json

from aiohttp import web
from google.protobuf import json_format

from .chat_api import bearer_account, protobuf_response


class LeInspectViews:
    def __init__(self, records, le_inspect):
        self.records = records
        self.le_inspect = le_inspect

    def routes(self) -> list:
        return [
            web.get("/v1/le/inspect/account-group-channels", self.group_channels),
            web.get("/v1/le/inspect/messages", self.messages),
            web.get("/v1/le/inspect/account-group-roster", self.roster),
            web.get("/v1/le/inspect/archive-content", self.archive_content),
        ]

    def _target(self, request):
        bearer_account(request)
        target = self.le_inspect.targets.get(request.query.get("target", ""))
        if target is None:
            raise web.HTTPNotFound(text=json.dumps({"error": "no such target"}), content_type="application/json")
        return target

    async def group_channels(self, request):
        target = self._target(request)
        channels = target.get("group_channels", {}).get(request.query.get("group_id", ""), [])
        return protobuf_response(json_format.ParseDict({"channels": channels},
                                                       self.records.group_records.ListChannelsResponse()))

    async def messages(self, request):
        target = self._target(request)
        rows = target.get("messages", {}).get(request.query.get("channel_id", ""), [])
        return protobuf_response(json_format.ParseDict({"messages": rows},
                                                       self.records.chat_messages.ListMessagesResponse()))

    async def roster(self, request):
        target = self._target(request)
        members = target.get("rosters", {}).get(request.query.get("group_id", ""), [])
        limit = int(request.query.get("limit", "100"))
        answer = json_format.ParseDict({"members": members[:limit]},
                                       self.records.le_records.LeAccountGroupRosterResponse())
        if len(members) > limit:
            answer.next_cursor = str(limit)
        return protobuf_response(answer)

    async def archive_content(self, request):
        target = self._target(request)
        contents = target.get("archive_content", {})
        archive_id = request.query.get("id", "")
        if archive_id not in contents:
            return web.json_response({"error": "no such archive"}, status=404)
        content = contents[archive_id]
        if isinstance(content, str):
            return web.Response(text=content, content_type="application/json")
        return web.json_response(content)
