"""Friend requests and the friendship action of the chat API, over one friend
graph between the accounts of the run.

POST /v1/friend-requests (a SendFriendRequest, the recipient by account id or
by handle) opens a request from the bearer's account, unless the recipient
blocked it (403 {"error": "blocked"}). POST /v1/friendships/action accepts a
received request, withdraws a sent one ("cancel"), ends a friendship
("delete"), or blocks or unblocks an account. Each change goes to the other
account's open realtime sessions as a FriendRequest or FriendshipEvent frame
and into both accounts' Home events; friend_graph.py reads the graph back."""

import itertools
import json
import time

from aiohttp import web

from .chat_api import bearer_account, protobuf_response
from .moderation import parse_record

ACTIONS = ("accept", "cancel", "delete", "block", "unblock")
SOURCES = ("nearby", "phone", "username", "profile_link", "friend_request")


class Graph:
    """Who asked whom, who are friends and who blocked whom."""

    def __init__(self):
        self.requests = {}  # (sender, recipient) -> {"source": text, "tags": [...]}, open ones
        self.friends = set()  # frozenset({a, b})
        self.removed = set()  # frozenset({a, b}): former friends
        self.declined = set()  # (sender, recipient)
        self.cancelled = set()  # (sender, recipient)
        self.blocks = set()  # (blocker, blocked)
        self.home_events = {}  # account -> [event dict], newest first
        self.event_ids = itertools.count(1)

    def add_home_event(self, account, kind, body, actor):
        event = {
            "event_id": str(next(self.event_ids)),
            "event_ts_ms": int(time.time() * 1000),
            "kind": kind,
            "body": body,
            "actor_id": actor,
        }
        self.home_events.setdefault(account, []).insert(0, event)

    def relations(self, account) -> dict:
        """The lists of GET /v1/me/friends for the account, each sorted."""

        def others(pairs):
            return sorted(next(iter(p - {account})) for p in pairs if account in p)

        return {
            "sent": sorted(r for (s, r) in self.requests if s == account),
            "received": sorted(s for (s, r) in self.requests if r == account),
            "accepted": others(self.friends),
            "declined": sorted(r for (s, r) in self.declined if s == account),
            "cancelled": sorted(s for (s, r) in self.cancelled if r == account),
            "removed": others(self.removed),
            "blocked": sorted(b for (a, b) in self.blocks if a == account),
            "blocked_by": sorted(a for (a, b) in self.blocks if b == account),
        }

    def contact_sources(self, account) -> dict:
        return {s: str(v.get("source", "")) for (s, r), v in self.requests.items() if r == account}


class Friendships:
    def __init__(self, records, accounts=None, realtime=None):
        self.records = records
        self.accounts = accounts  # AccountRoutes: handles and names
        self.realtime = realtime  # Realtime: frames to the other account
        self.graph = Graph()
        self.actions = []  # [account, action, other]

    def routes(self) -> list:
        return [
            web.post("/v1/friendships/action", self.action),
            web.post("/v1/friend-requests", self.friend_request),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/friend-request", self.seed_request),
            web.put("/state/friendships", self.clear),
        ]

    async def clear(self, request):
        """Forgets the whole graph and the actions seen."""
        self.graph = Graph()
        self.actions = []
        return web.json_response({"ok": True})

    async def seed_request(self, request):
        """{"sender", "recipient", "source"}: an open request, as if sent
        before the test (no frame, no Home event)."""
        body = await request.json()
        self.graph.requests[(str(body["sender"]), str(body["recipient"]))] = {
            "source": str(body.get("source", "username")), "tags": list(body.get("tags", []))}
        return web.json_response({"ok": True})

    def record_of(self, account) -> dict:
        if self.accounts is None:
            return {}
        return self.accounts.accounts.get(account) or {}

    def account_for_handle(self, handle):
        name = handle.strip().lstrip("@").lower()
        if self.accounts is None or not name:
            return None
        for account, record in self.accounts.accounts.items():
            if str(record.get("username", "")).lower() == name:
                return account
        return None

    def name_of(self, account) -> str:
        record = self.record_of(account)
        return str(record.get("display_name") or record.get("username") or account)

    async def tell(self, account, frame):
        if self.realtime is not None:
            await self.realtime.send_to_account(account, frame)

    async def friend_request(self, request):
        sender = bearer_account(request)
        asked = parse_record(self.records.friendship_records.SendFriendRequest(), await request.read())
        recipient = asked.recipient_id.strip() if asked.HasField("recipient_id") else ""
        if not recipient and asked.HasField("recipient_handle"):
            recipient = self.account_for_handle(asked.recipient_handle) or ""
        if not recipient:
            raise web.HTTPNotFound(text=json.dumps({"error": "not_found"}), content_type="application/json")
        if recipient == sender:
            raise web.HTTPBadRequest(text="you can't befriend yourself")
        if (recipient, sender) in self.graph.blocks:
            raise web.HTTPForbidden(text=json.dumps({"error": "blocked"}), content_type="application/json")
        source = asked.source if asked.source in SOURCES or (
            asked.source.startswith("group:") and len(asked.source) > 6) else "username"
        self.graph.requests[(sender, recipient)] = {"source": source, "tags": list(asked.tags)}
        self.graph.cancelled.discard((sender, recipient))
        self.graph.declined.discard((sender, recipient))
        self.graph.add_home_event(recipient, "friend_request", f"{self.name_of(sender)} sent you a friend request.", sender)
        record = self.record_of(sender)
        await self.tell(recipient, {"friendRequest": {
            "direction": "received",
            "recipientId": recipient,
            "senderId": sender,
            "senderUsername": str(record.get("username", "")),
            "senderDisplayName": str(record.get("display_name", "")),
            "discoverySource": source,
            "tags": list(asked.tags),
            "ts": str(int(time.time() * 1000)),
        }})
        answer = self.records.friendship_records.SendFriendRequestResponse(status="pending", recipient_id=recipient)
        return protobuf_response(answer)

    async def action(self, request):
        account = bearer_account(request)
        action = parse_record(
            self.records.friendship_records.FriendshipActionRequest(), await request.read()
        )
        if action.action not in ACTIONS:
            raise web.HTTPBadRequest(text=f"unknown action {action.action!r}")
        other = action.other.strip()
        if not other:
            raise web.HTTPBadRequest(text="no other account")
        if action.action == "accept" and (other, account) not in self.graph.requests:
            raise web.HTTPNotFound(text=json.dumps({"error": "no_request"}), content_type="application/json")
        self.actions.append([account, action.action, other])
        told = self.apply(account, action.action, other)
        if told is not None:
            record = self.record_of(account)
            await self.tell(other, {"friendshipEvent": {
                "action": told,
                "recipientId": other,
                "otherId": account,
                "otherUsername": str(record.get("username", "")),
                "ts": str(int(time.time() * 1000)),
            }})
        return web.Response(status=200)

    def apply(self, account, action, other):
        """Changes the graph; the action word the other account is told, or None."""
        g = self.graph
        pair = frozenset((account, other))
        if action == "accept":
            del g.requests[(other, account)]
            g.requests.pop((account, other), None)
            g.friends.add(pair)
            g.removed.discard(pair)
            g.add_home_event(other, "friend_accepted", f"{self.name_of(account)} accepted your friend request.", account)
            return "accepted"
        if action == "cancel":
            if g.requests.pop((account, other), None) is None:
                return None
            g.cancelled.add((account, other))
            return "cancelled"
        if action == "delete":
            if pair not in g.friends:
                return None
            g.friends.discard(pair)
            g.removed.add(pair)
            return "removed"
        if action == "block":
            g.blocks.add((account, other))
            g.requests.pop((account, other), None)
            g.requests.pop((other, account), None)
            if pair in g.friends:
                g.friends.discard(pair)
                g.removed.add(pair)
            return "blocked"
        if action == "unblock":
            if (account, other) not in g.blocks:
                return None
            g.blocks.discard((account, other))
            return "unblocked"
        return None
