"""The Law Enforcement endpoints of the chat API besides the sign-in: the
search, the inspection start, the activity log and the inspect parts of one
target account (GET /v1/le/inspect/<part>?target=). The account part is
served from the seeded /me records (account_routes.py).

Control:
- PUT /state/le/targets/{account}: the target's parts as JSON, each optional:
  "state" (a UserStateSnapshot field map), "groups" (UserGroupRecord field
  maps), "home_events" (HomeEventRecord field maps), "saved" (SavedMessage
  field maps), "brainrot" (a BrainrotInventoryResponse field map), and the
  JSON parts "dm_channels", "devices", "chat_view", "friends", "archives",
  answered as given ("dm_channels", "devices", "archives" inside an object of
  that member; "chat_view" and "friends" as the whole answer). A part left
  out answers its empty record; an unknown target answers 404.
- PUT /state/le/search {"results": [...], "group_results": [...]}: the
  search answer (field maps); GET /state/le/search reads the queries sent
  since.
- PUT /state/le/inspect-start {"ok": false}: the start's answer ({} puts ok
  true back); GET reads the starts sent since (target, case_ref) and their
  bodies as sent, in hex ("bodies").
- PUT /state/le/activity-log {"entries": [...]}: the log, newest first;
  a page holds the entries whose id is below "before", up to "limit", and
  next_before is the last id of a full page.
The demo seed (--seed-account) makes the account's peers targets. The reads
of the inspection views (channels, messages, rosters, archive contents) are
in le_inspect_views.py.
"""

from aiohttp import web
from google.protobuf import json_format

from . import demo_account
from .chat_api import bearer_account, protobuf_response

PARTS = ("state", "groups", "dm-channels", "devices", "chat-view", "saved", "home-events", "brainrot",
         "friends", "archives")


class LeInspect:
    def __init__(self, records):
        self.records = records
        self.targets = {}  # account -> {part key: JSON value}
        self.search_answer = {}
        self.queries = []
        self.start_ok = True
        self.starts = []
        self.start_bodies = []
        self.log_entries = []

    def routes(self) -> list:
        routes = [
            web.post("/v1/le/search", self.search),
            web.post("/v1/le/inspect/start", self.inspect_start),
            web.get("/v1/le/activity-log", self.activity_log),
        ]
        for part in PARTS:
            routes.append(web.get(f"/v1/le/inspect/{part}", self._part_handler(part)))
        return routes

    def control_routes(self) -> list:
        async def put_target(request):
            body = await request.json()
            self.targets[request.match_info["account"]] = body if isinstance(body, dict) else {}
            return web.json_response({"ok": True})

        async def put_search(request):
            body = await request.json()
            self.search_answer = body if isinstance(body, dict) else {}
            self.queries = []
            return web.json_response({"ok": True})

        async def get_search(request):
            return web.json_response({"queries": self.queries})

        async def put_start(request):
            body = await request.json()
            self.start_ok = bool(body.get("ok", True)) if isinstance(body, dict) else True
            self.starts = []
            self.start_bodies = []
            return web.json_response({"ok": True})

        async def get_start(request):
            return web.json_response({"ok": self.start_ok, "starts": self.starts, "bodies": self.start_bodies})

        async def put_log(request):
            body = await request.json()
            self.log_entries = list(body.get("entries", [])) if isinstance(body, dict) else []
            return web.json_response({"ok": True})

        return [
            web.put("/state/le/targets/{account}", put_target),
            web.put("/state/le/search", put_search),
            web.get("/state/le/search", get_search),
            web.put("/state/le/inspect-start", put_start),
            web.get("/state/le/inspect-start", get_start),
            web.put("/state/le/activity-log", put_log),
        ]

    def seed_target(self, account: str, parts: dict) -> None:
        self.targets[account] = parts

    def seed_demo_targets(self, account: str, accounts) -> None:
        """The seeded demo account's peers as searchable targets: each lists its
        direct chat with the account and the groups the demo seeds, and its
        friend graph holds the account; the search finds them all."""
        own = accounts.accounts.get(account, {})
        hits = list(self.search_answer.get("results", []))
        groups = [{"id": g[0], "name": g[1]} for g in demo_account.GROUPS + demo_account.PEER_GROUPS]
        for suffix, name, username, _, _ in demo_account.PEERS:
            peer = f"tavikaccountid{suffix}"
            self.targets.setdefault(peer, {
                "groups": groups,
                "dm_channels": [{"channel_id": demo_account.dm_chat_id(account, peer), "peer_tavikaccountid": account,
                                 "peer_username": own.get("username", ""),
                                 "peer_display_name": own.get("display_name", "")}],
                "friends": {"accepted": [account],
                            "accepted_rich": [{"tavikaccountid": account, "username": own.get("username", "")}]},
            })
            if all(hit.get("tavikaccountid") != peer for hit in hits):
                hits.append({"tavikaccountid": peer, "username": username, "display_name": name})
        self.search_answer = {**self.search_answer, "results": hits}

    async def search(self, request):
        bearer_account(request)
        query = self.records.le_records.LeSearchRequest()
        query.ParseFromString(await request.read())
        self.queries.append(query.query)
        answer = json_format.ParseDict(self.search_answer, self.records.le_records.LeSearchResponse())
        return protobuf_response(answer)

    async def inspect_start(self, request):
        bearer_account(request)
        body = await request.read()
        start = self.records.le_records.LeInspectStartRequest()
        start.ParseFromString(body)
        self.starts.append({"target": start.target_tavikaccountid, "case_ref": start.case_ref})
        self.start_bodies.append(body.hex())
        return protobuf_response(self.records.le_records.LeInspectStartResponse(ok=self.start_ok))

    async def activity_log(self, request):
        bearer_account(request)
        limit = int(request.query.get("limit", "50"))
        before = request.query.get("before")
        entries = [e for e in self.log_entries if before is None or int(e.get("id", 0)) < int(before)]
        page = entries[:limit]
        answer = self.records.le_records.LeActivityLogResponse()
        for entry in page:
            json_format.ParseDict(entry, answer.entries.add())
        if len(entries) > limit and page:
            answer.next_before = int(page[-1]["id"])
        return protobuf_response(answer)

    def _part_handler(self, part):
        async def handler(request):
            bearer_account(request)
            target = self.targets.get(request.query.get("target", ""))
            if target is None:
                return web.json_response({"error": "no such target"}, status=404)
            return self._answer(part, target)

        return handler

    def _answer(self, part, target):
        wire, le = self.records.user_state, self.records.le_records
        if part == "state":
            return protobuf_response(json_format.ParseDict(target.get("state", {}), wire.UserStateSnapshot()))
        if part == "groups":
            return protobuf_response(json_format.ParseDict({"groups": target.get("groups", [])},
                                                           le.LeInspectGroupsResponse()))
        if part == "home-events":
            return protobuf_response(json_format.ParseDict({"events": target.get("home_events", [])},
                                                           le.LeInspectHomeEventsResponse()))
        if part == "saved":
            return protobuf_response(json_format.ParseDict({"saved": target.get("saved", [])},
                                                           self.records.saved_messages.SavedListResponse()))
        if part == "brainrot":
            return protobuf_response(json_format.ParseDict(target.get("brainrot", {}),
                                                           self.records.brainrot_records.BrainrotInventoryResponse()))
        if part == "dm-channels":
            return web.json_response({"dm_channels": target.get("dm_channels", [])})
        if part == "devices":
            return web.json_response({"devices": target.get("devices", [])})
        if part == "archives":
            return web.json_response({"archives": target.get("archives", [])})
        if part == "chat-view":
            return web.json_response(target.get("chat_view", {}))
        return web.json_response(target.get("friends", {}))
