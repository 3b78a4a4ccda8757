"""Group records (changed by PATCH), group channel lists (paged by cursor),
group configuration (kept as the bytes last written, so fields the client
does not know survive), group channel access (paged by cursor), saved
messages and each account's group list. Channels seeded
as {"channels": [{channel_uuid, name, category, display_order, created_at,
archived_at, archive_only}], "page_size"} are named, paged, and changed by
PATCH (a present display_order of 0 told from an absent one), DELETE (an
"archive_only" channel refuses with "channel_archive_only"), create and
archive; GET /state/groups/{group}/channels answers them with every write;
{"count": n} seeds made-up channels instead. Saved messages are added by
POST /v1/me/saved (filled in from the message the history holds and the chat
it was said in, as the service does: `saved_source`) and dropped by DELETE
/v1/me/saved/{id}; GET /state/saved
answers the list and each saved body (hex). Seeded through the control API
under /state/groups/, /state/saved and /state/my-groups/{account}
({"groups": [group ids]}); joining by link adds the group to the
account's list.

Membership: POST /v1/groups creates a group (its creator its owner and
first member; the same id again from its owner answers the stored record),
members are paged by "next_cursor" with "member_count", added, removed and
nicknamed by members of the group only, and a group is disbanded by its
owner. A member removed or leaving may not be added back for 24 hours (403
"group_rejoin_cooldown"; a join by link says why, `rejoin_text`). Seed members with PUT /state/groups/{group}/members
({"members": [GroupMember], "page_size"}), read them with GET, and seed a
cooldown with PUT /state/groups/{group}/cooldowns/{account} ({"message"}
optional)."""

import base64
import json
import secrets
import time

from aiohttp import web

from .channel_members import group_of
from .chat_api import bearer_account, protobuf_response
from .message_send import SNOWFLAKE_EPOCH_MS

PROTOBUF = "application/x-protobuf"


def rejoin_text(cooldown) -> str:
    """What the service tells the one who may not join back yet."""
    how = "were removed from" if cooldown.get("removed") else "left"
    return f"You {how} this group less than 24 hours ago. You can join it again once 24 hours have passed."


class Groups:
    def __init__(self, records):
        self.records = records
        # group id -> {"count": channels, "page_size": per page (default: the limit)}
        self.channel_lists = {}
        # group id -> FetchGroupConfigResponse bytes
        self.configs = {}
        # SavedMessage field dicts, in order
        self.saved = []
        # each POST /v1/me/saved body as received, in hex
        self.saved_bodies = []
        # group id -> its GroupRecord (JSON object)
        self.groups = {}
        # group id -> channel-access pages (JSON objects), in paging order
        self.channel_access = {}
        # account id -> ids of its groups, in order
        self.memberships = {}
        # (group id, account id) -> the member's role ids; the chat API's
        # member-roles map (served there), shared so the demo account seeds it
        self.member_roles = {}
        # every channel write, in order: {"group", "method", "channel", "fields"}
        self.channel_writes = []
        # PATCH of a channel this list does not name (the chat API's channels)
        self.other_channel_patch = None
        # group id -> its GroupMember objects, in order; "page_size" per group
        self.members = {}
        # Whether the account may change the group with the permission key
        # (the role service puts its own check here).
        self.may = lambda group, account, key: self.groups[group].get("tavikaccountid") == account
        self.member_page_sizes = {}
        # (group id, account id) -> {"until": unix seconds, "message": text or None}
        self.cooldowns = {}
        # GroupLive: the frames other members' writes send (group_live.py)
        self.live = None
        # account id -> its /me record (dict) or None: a member list names each
        # member as the account's record does now (a rename shows at once)
        self.profile_of = lambda account: None
        # (channel id, message id) -> the message row the history holds, or None
        self.message_of = lambda channel, message_id: None
        # (account id, channel id) -> the account's DM summary of the channel, or None
        self.dm_summary_of = lambda account, channel: None

    def routes(self) -> list:
        return [
            web.get("/v1/groups/{group}", self.get_group),
            web.patch("/v1/groups/{group}", self.update_group),
            web.post("/v1/group-links/{code}/join", self.join_group_link),
            web.get("/v1/groups/{group}/channels", self.list_channels),
            web.post("/v1/groups/{group}/channels", self.create_channel),
            web.post("/v1/groups/{group}/channels/{channel}/archive", self.archive_channel),
            web.patch("/v1/channels/{channel}", self.patch_channel),
            web.delete("/v1/channels/{channel}", self.delete_channel),
            web.get("/v1/groups/{group}/config", self.get_config),
            web.get("/v1/groups/{group}/channel-access", self.list_channel_access),
            web.put("/v1/groups/{group}/config", self.put_config),
            web.get("/v1/me/saved", self.list_saved),
            web.post("/v1/me/saved", self.save_message),
            web.delete("/v1/me/saved/{message}", self.unsave_message),
            web.get("/v1/me/groups", self.my_groups),
            web.post("/v1/groups", self.create_group),
            web.get("/v1/groups/{group}/members", self.list_members),
            web.post("/v1/groups/{group}/members", self.add_member),
            web.delete("/v1/groups/{group}/members/{member}", self.remove_member),
            web.put("/v1/groups/{group}/members/{member}/nickname", self.set_nickname),
            web.post("/v1/groups/{group}/disband", self.disband),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/groups/{group}", self.seed_group),
            web.get("/state/groups/{group}", self.group_state),
            web.put("/state/groups/{group}/channels", self.seed_channels),
            web.get("/state/groups/{group}/channels", self.channels_state),
            web.put("/state/groups/{group}/config", self.seed_config),
            web.put("/state/groups/{group}/channel-access", self.seed_channel_access),
            web.get("/state/groups/{group}/config", self.config_state),
            web.put("/state/saved", self.seed_saved),
            web.get("/state/saved", self.saved_state),
            web.put("/state/my-groups/{account}", self.seed_my_groups),
            web.put("/state/groups/{group}/members", self.seed_members),
            web.get("/state/groups/{group}/members", self.members_state),
            web.put("/state/groups/{group}/cooldowns/{account}", self.seed_cooldown),
        ]

    async def seed_group(self, request):
        self.groups[request.match_info["group"]] = await request.json()
        return web.json_response({"ok": True})

    async def group_state(self, request):
        record = self.groups.get(request.match_info["group"])
        if record is None:
            raise web.HTTPNotFound()
        return web.json_response(record)

    async def get_group(self, request):
        # The seeded record as the groups API answers it; 404 for another id.
        bearer_account(request)
        record = self.groups.get(request.match_info["group"])
        if record is None:
            raise web.HTTPNotFound(text='{"error":"group_not_found"}', content_type="application/json")
        return web.json_response(record)

    async def update_group(self, request):
        account = bearer_account(request)
        record = self.groups.get(request.match_info["group"])
        if record is None:
            raise web.HTTPNotFound(text='{"error":"group_not_found"}', content_type="application/json")
        try:
            changes = json.loads(await request.text())
        except ValueError:
            raise web.HTTPBadRequest(text="body is not JSON")
        if not isinstance(changes, dict):
            raise web.HTTPBadRequest(text="body is not a JSON object")
        told = {}
        for key in ("name", "photo_url", "terms"):
            if isinstance(changes.get(key), str):
                if key != "terms" and record.get(key) != changes[key]:
                    told["name" if key == "name" else "photoUrl"] = changes[key]
                record[key] = changes[key]
        if told and self.live is not None:
            group = request.match_info["group"]
            await self.live.tell(group, account, {"groupChanged": {"groupId": group, "actorId": account, **told}})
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
                cooldown = self.cooldowns.get((group_id, account))
                if cooldown is not None and cooldown["until"] > time.time():
                    return refusal(403, "group_rejoin_cooldown", cooldown.get("message") or rejoin_text(cooldown))
                self._join(group_id, account)
                return web.json_response({"group": record})
        raise web.HTTPNotFound(
            text=json.dumps({"error": "group_link_not_found", "message": "This group link no longer exists."}),
            content_type="application/json",
        )

    async def seed_channels(self, request):
        group = request.match_info["group"]
        self.channel_lists[group] = await request.json()
        # A seeded list starts the group's write history over.
        self.channel_writes = [w for w in self.channel_writes if w["group"] != group]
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
        self.saved_bodies = []
        return web.json_response({"ok": True})

    def named_channels(self, group):
        return self.channel_lists.get(group, {}).get("channels")

    def find_channel(self, channel_id):
        for group, seeded in self.channel_lists.items():
            for channel in seeded.get("channels") or []:
                if channel["channel_uuid"] == channel_id:
                    return group, channel
        return None, None

    def channel_record(self, group, fields):
        record = self.records.channel_record.ChannelRecord(
            channel_uuid=fields["channel_uuid"], group_id=group, name=fields.get("name", ""),
            category=fields.get("category", "Channels"), display_order=int(fields.get("display_order", 0)),
            created_at=fields.get("created_at", ""))
        if fields.get("archived_at"):
            record.archived_at = fields["archived_at"]
        return record

    async def channels_state(self, request):
        group = request.match_info["group"]
        return web.json_response({
            "channels": self.named_channels(group) or [],
            "writes": [w for w in self.channel_writes if w["group"] == group],
        })

    async def patch_channel(self, request):
        bearer_account(request)
        group, channel = self.find_channel(request.match_info["channel"])
        if channel is None and self.other_channel_patch is not None:
            return await self.other_channel_patch(request)
        if channel is None:
            raise web.HTTPNotFound(text='{"error":"channel_not_found"}', content_type="application/json")
        update = self.records.channel_record.ChannelRecord()
        try:
            update.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a channel update")
        fields = {}
        if update.name:
            channel["name"] = fields["name"] = update.name
        # A present 0 is a move to the first place; an absent field moves nothing.
        if update.HasField("display_order"):
            channel["display_order"] = fields["display_order"] = update.display_order
        self.channel_writes.append({"group": group, "method": "PATCH", "channel": channel["channel_uuid"], "fields": fields})
        return protobuf_response(self.channel_record(group, channel))

    async def delete_channel(self, request):
        account = bearer_account(request)
        group, channel = self.find_channel(request.match_info["channel"])
        if channel is None:
            raise web.HTTPNotFound(text='{"error":"channel_not_found"}', content_type="application/json")
        self.channel_writes.append({"group": group, "method": "DELETE", "channel": channel["channel_uuid"], "fields": {}})
        if channel.get("archive_only"):
            raise web.HTTPConflict(text='{"error":"channel_archive_only"}', content_type="application/json")
        self.channel_lists[group]["channels"].remove(channel)
        if self.live is not None:
            await self.live.tell(group, account, {"channelChange": {
                "groupId": group, "op": "delete", "channel": self.live.channel_json(self.channel_record(group, channel))}})
        return web.json_response({"ok": True})

    async def create_channel(self, request):
        account = bearer_account(request)
        group = request.match_info["group"]
        if group in self.groups:
            # A group it keeps a record of: a member holding manage_channels (or its owner).
            self._membership(group, account)
            if not self.may(group, account, "manage_channels"):
                return refusal(403, "missing_permission")
        body = self.records.channel_record.CreateChannelRequest()
        try:
            body.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a channel create")
        if not body.name:
            raise web.HTTPBadRequest(text="name is required")
        channels = self.channel_lists.setdefault(group, {}).setdefault("channels", [])
        channel = {
            "channel_uuid": f"00000000-0000-4000-9000-{len(self.channel_writes) + len(channels):012x}",
            "name": body.name,
            "category": body.category or "Channels",
            "display_order": len(channels),
            "created_at": "2026-01-01T00:00:00Z",
        }
        channels.append(channel)
        self.channel_writes.append({"group": group, "method": "POST", "channel": channel["channel_uuid"],
                                    "fields": {"name": body.name, "category": channel["category"]}})
        if self.live is not None:
            await self.live.tell(group, account, {"channelChange": {
                "groupId": group, "op": "create", "channel": self.live.channel_json(self.channel_record(group, channel))}})
        return protobuf_response(self.channel_record(group, channel))

    async def archive_channel(self, request):
        bearer_account(request)
        group, channel = self.find_channel(request.match_info["channel"])
        if channel is None:
            raise web.HTTPNotFound(text='{"error":"channel_not_found"}', content_type="application/json")
        channel["archived_at"] = "2026-01-01T00:00:00Z"
        self.channel_writes.append({"group": group, "method": "ARCHIVE", "channel": channel["channel_uuid"], "fields": {}})
        return web.json_response({"ok": True})

    async def list_channels(self, request):
        bearer_account(request)
        group = request.match_info["group"]
        named = self.named_channels(group)
        if named is not None:
            return self.list_named_channels(request, group, named)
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

    def list_named_channels(self, request, group, named):
        try:
            limit = int(request.query.get("limit", "100"))
            offset = int(request.query.get("cursor", "p0")[1:])
        except ValueError:
            raise web.HTTPBadRequest(text="bad paging parameter")
        size = int(self.channel_lists[group].get("page_size", limit))
        answer = self.records.group_records.ListChannelsResponse()
        for fields in named[offset:offset + size]:
            answer.channels.append(self.channel_record(group, fields))
        if offset + size < len(named):
            answer.next_cursor = f"p{offset + size}"
        return protobuf_response(answer)

    async def seed_channel_access(self, request):
        """Either `pages`, each {`view_acl_epoch`, `searchability_revision`,
        `access`: records as JSON (a record without `view_acl_epoch` takes its
        page's), `next_cursor`}, served in order: the first without a cursor,
        then the page after the one whose `next_cursor` was sent (so a cursor
        given twice serves the same page again); or `count` made-up channels
        in pages of `page_size` (default 100) under one `view_acl_epoch` and
        `searchability_revision`."""
        body = await request.json()
        if "pages" in body:
            pages = list(body["pages"])
        else:
            count = int(body.get("count", 0))
            size = int(body.get("page_size", 100))
            pages = []
            for start in range(0, max(count, 1), size):
                page = {
                    "view_acl_epoch": body.get("view_acl_epoch", 0),
                    "searchability_revision": body.get("searchability_revision", 0),
                    "access": [
                        {"channel_uuid": f"00000000-0000-4000-8000-{index:012x}", "view_all": True}
                        for index in range(start, min(start + size, count))
                    ],
                }
                if start + size < count:
                    page["next_cursor"] = f"p{start + size}"
                pages.append(page)
        self.channel_access[request.match_info["group"]] = pages
        return web.json_response({"ok": True})

    async def list_channel_access(self, request):
        bearer_account(request)
        pages = self.channel_access.get(request.match_info["group"], [{}])
        cursor = request.query.get("cursor")
        index = 0
        if cursor is not None:
            index = next((i + 1 for i, page in enumerate(pages) if page.get("next_cursor") == cursor), None)
            if index is None or index >= len(pages):
                raise web.HTTPBadRequest(text="unknown cursor")
        page = pages[index]
        answer = self.records.group_records.ListChannelAccessResponse()
        answer.view_acl_epoch = int(page.get("view_acl_epoch", 0))
        answer.searchability_revision = int(page.get("searchability_revision", 0))
        for fields in page.get("access", []):
            record = answer.access.add(
                channel_uuid=fields["channel_uuid"],
                view_all=bool(fields.get("view_all", False)),
                send_all=bool(fields.get("send_all", False)),
                view_acl_epoch=int(fields.get("view_acl_epoch", answer.view_acl_epoch)),
            )
            record.view_roles.extend(fields.get("view_roles", []))
            record.send_roles.extend(fields.get("send_roles", []))
        if "next_cursor" in page:
            answer.next_cursor = page["next_cursor"]
        return protobuf_response(answer)

    async def get_config(self, request):
        bearer_account(request)
        stored = self.configs.get(request.match_info["group"])
        if stored is None:
            raise web.HTTPNotFound(text='{"error":"group_not_found"}', content_type="application/json")
        return web.Response(body=stored, content_type=PROTOBUF)

    async def put_config(self, request):
        account = bearer_account(request)
        body = await request.read()
        try:
            self.records.group_records.FetchGroupConfigResponse().ParseFromString(body)
        except Exception:
            raise web.HTTPBadRequest(text="body is not a group configuration")
        group = request.match_info["group"]
        self.configs[group] = body
        if self.live is not None:
            await self.live.tell(group, account, {"groupConfigChange": {
                "groupId": group, "config": self.live.config_json(body), "tavikaccountid": account}})
        return web.Response(status=200)

    async def save_message(self, request):
        # The SavedMessage as sent joins the list (an id saved again replaces
        # its entry); the server stamps saved_at_ms.
        account = bearer_account(request)
        body = self.records.saved_messages.SavedMessage()
        try:
            body.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a SavedMessage")
        if body.message_id <= 0 or not body.channel_id:
            raise web.HTTPBadRequest(text="message_id and channel_id are required")
        self.saved_bodies.append(body.SerializeToString().hex())
        self.saved = [f for f in self.saved if int(f.get("message_id", 0)) != body.message_id]
        self.saved.append({"message_id": body.message_id, "channel_id": body.channel_id,
                           "saved_at_ms": int(time.time() * 1000),
                           **self.saved_source(account, body.channel_id, body.message_id)})
        return web.Response(status=200)

    def saved_source(self, account, channel, message_id) -> dict:
        """What the service adds to a saved message from the message it holds:
        its text, its author and the chat it was said in (the group's name, or
        the DM's peer)."""
        fields = {"created_at_ms": (message_id >> 22) + SNOWFLAKE_EPOCH_MS}
        row = self.message_of(channel, message_id)
        if row is not None:
            fields["body"] = str(row.get("body", ""))
            author = str(row.get("author_id", ""))
            fields["sender_tavikaccountid"] = author
            fields["sender_name"] = str((self.profile_of(author) or {}).get("display_name", ""))
        summary = self.dm_summary_of(account, channel)
        if summary is not None:
            fields["source_name"] = str(summary.get("peer_display_name") or summary.get("peer_username") or "")
            fields["source_handle"] = str(summary.get("peer_username") or "")
            return fields
        group = group_of(self, channel)
        if group in self.groups:
            fields["source_name"] = str(self.groups[group].get("name", ""))
            fields["is_group"] = True
        return fields

    async def unsave_message(self, request):
        bearer_account(request)
        try:
            message_id = int(request.match_info["message"])
        except ValueError:
            raise web.HTTPBadRequest(text="message id is not a number")
        self.saved = [f for f in self.saved if int(f.get("message_id", 0)) != message_id]
        return protobuf_response(self.records.ok_response.OkResponse(ok=True))

    async def saved_state(self, request):
        return web.json_response({"saved": self.saved, "bodies": self.saved_bodies})

    async def list_saved(self, request):
        bearer_account(request)
        answer = self.records.saved_messages.SavedListResponse()
        for fields in self.saved:
            answer.saved.add(**fields)
        return protobuf_response(answer)

    def _membership(self, group, account):
        """The group's members and the caller's place among them; a refusal for
        a group that does not exist or a caller outside it."""
        if group not in self.groups:
            raise web.HTTPNotFound(text='{"error":"group_not_found"}', content_type="application/json")
        if group not in self.memberships.get(account, []):
            raise web.HTTPForbidden(text='{"error":"not_a_member"}', content_type="application/json")
        return self.members.setdefault(group, [])

    def _join(self, group, account, fields=None):
        joined = self.memberships.setdefault(account, [])
        if group not in joined:
            joined.append(group)
        members = self.members.setdefault(group, [])
        if not any(m.get("tavikaccountid") == account for m in members):
            members.append({"tavikaccountid": account, **(fields or {})})

    def _leave(self, group, account, removed=False):
        if group in self.memberships.get(account, []):
            self.memberships[account].remove(group)
        self.members[group] = [m for m in self.members.get(group, []) if m.get("tavikaccountid") != account]
        self.cooldowns[(group, account)] = {"until": time.time() + REJOIN_COOLDOWN_S, "message": None,
                                            "removed": removed}

    async def create_group(self, request):
        account = bearer_account(request)
        try:
            body = json.loads(await request.text())
        except ValueError:
            raise web.HTTPBadRequest(text="body is not JSON")
        if not isinstance(body, dict) or not isinstance(body.get("name"), str) or not body["name"].strip():
            raise web.HTTPBadRequest(text="name is required")
        group = body.get("group_id") or f"grp-{secrets.token_hex(8)}"
        if not isinstance(group, str):
            raise web.HTTPBadRequest(text="group_id must be text")
        stored = self.groups.get(group)
        if stored is not None:
            # A create retried after its answer was lost: the owner gets the group.
            if stored.get("tavikaccountid") != account:
                return refusal(409, "group_exists")
            self._join(group, account)
            return web.json_response(stored)
        record = {
            "group_id": group,
            "name": body["name"],
            "bio": str(body.get("bio", "")),
            "photo_url": body.get("photo_url", ""),
            "url_slug": "".join(secrets.choice(LINK_ALPHABET) for _ in range(10)),
            "terms": body.get("terms", ""),
            "tavikaccountid": account,
            "searchable": bool(body.get("searchable", False)),
            "searchability_revision": 0,
            "group_link_enabled": True,
            "created_at": body.get("created_at") or time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()),
            "created_by": account,
        }
        self.groups[group] = record
        self._join(group, account)
        return web.json_response(record, status=201)

    def _named(self, member):
        record = self.profile_of(member.get("tavikaccountid")) or {}
        names = {k: record[k] for k in ("username", "display_name") if record.get(k)}
        return {**member, **names}

    async def list_members(self, request):
        account = bearer_account(request)
        group = request.match_info["group"]
        members = self._membership(group, account)
        try:
            limit = int(request.query.get("limit", "100"))
            cursor = request.query.get("cursor")
            offset = int(cursor[1:]) if cursor is not None else 0
            if cursor is not None and not cursor.startswith("m"):
                raise ValueError(cursor)
        except ValueError:
            raise web.HTTPBadRequest(text="bad paging parameter")
        size = min(limit, int(self.member_page_sizes.get(group, limit)))
        page = [self._named(m) for m in members[offset:offset + size]]
        answer = {"members": page, "member_count": len(members)}
        if offset + size < len(members):
            answer["next_cursor"] = f"m{offset + size}"
        return web.json_response(answer)

    async def add_member(self, request):
        account = bearer_account(request)
        group = request.match_info["group"]
        self._membership(group, account)
        try:
            body = json.loads(await request.text())
        except ValueError:
            raise web.HTTPBadRequest(text="body is not JSON")
        member = body.get("tavikaccountid") if isinstance(body, dict) else None
        if not isinstance(member, str) or not member.strip():
            raise web.HTTPBadRequest(text="tavikaccountid is required")
        cooldown = self.cooldowns.get((group, member))
        if cooldown is not None and cooldown["until"] > time.time():
            return refusal(403, "group_rejoin_cooldown", cooldown.get("message"))
        self._join(group, member)
        if self.live is not None:
            await self.live.tell(group, account, {"memberJoined": {"groupId": group}}, also=(member,))
        return web.json_response({"ok": True})

    async def remove_member(self, request):
        account = bearer_account(request)
        group = request.match_info["group"]
        member = request.match_info["member"]
        members = self._membership(group, account)
        if not any(m.get("tavikaccountid") == member for m in members) and \
                group not in self.memberships.get(member, []):
            raise web.HTTPNotFound(text='{"error":"member_not_found"}', content_type="application/json")
        if member != account and self.groups[group].get("tavikaccountid") != account:
            return refusal(403, "not_group_owner")
        self._leave(group, member, removed=member != account)
        if self.live is not None:
            await self.live.tell(group, account, {"memberRemoved": {"groupId": group}}, also=(member,))
        return web.json_response({"ok": True})

    async def set_nickname(self, request):
        account = bearer_account(request)
        group = request.match_info["group"]
        members = self._membership(group, account)
        try:
            body = json.loads(await request.text())
        except ValueError:
            raise web.HTTPBadRequest(text="body is not JSON")
        nickname = body.get("nickname") if isinstance(body, dict) else None
        if not isinstance(nickname, str):
            raise web.HTTPBadRequest(text="nickname is required")
        for member in members:
            if member.get("tavikaccountid") == request.match_info["member"]:
                member["nickname"] = nickname
                return web.json_response({"ok": True})
        raise web.HTTPNotFound(text='{"error":"member_not_found"}', content_type="application/json")

    async def disband(self, request):
        account = bearer_account(request)
        group = request.match_info["group"]
        self._membership(group, account)
        if self.groups[group].get("tavikaccountid") != account:
            return refusal(403, "not_group_owner")
        del self.groups[group]
        self.members.pop(group, None)
        for joined in self.memberships.values():
            if group in joined:
                joined.remove(group)
        return web.json_response({"ok": True})

    async def seed_members(self, request):
        body = await request.json()
        group = request.match_info["group"]
        self.members[group] = list(body.get("members", []))
        if "page_size" in body:
            self.member_page_sizes[group] = int(body["page_size"])
        return web.json_response({"ok": True})

    async def members_state(self, request):
        group = request.match_info["group"]
        return web.json_response({"members": self.members.get(group, []),
                                  "cooldowns": sorted(a for (g, a) in self.cooldowns if g == group)})

    async def seed_cooldown(self, request):
        body = await request.json()
        key = (request.match_info["group"], request.match_info["account"])
        self.cooldowns[key] = {"until": time.time() + REJOIN_COOLDOWN_S,
                               "message": body.get("message") if isinstance(body, dict) else None}
        return web.json_response({"ok": True})


REJOIN_COOLDOWN_S = 24 * 3600
LINK_ALPHABET = "abcdefghjkmnpqrstuvwxyz23456789"


def refusal(status, error, message=None):
    body = {"error": error}
    if message is not None:
        body["message"] = message
    return web.Response(status=status, text=json.dumps(body), content_type="application/json")

