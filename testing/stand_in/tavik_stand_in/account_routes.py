"""The chat API's account, profile, DM room and presence routes.

Seeded through the control API: PUT /state/me/{account} (the /v1/me record
as JSON; GET reads it back with what the account writes changed), PUT /state/presence/{key} (a presence record; unseeded, an account is online while
it has a realtime session open), PUT
/state/login-pin-reset ({"retry_after_secs": N}: while N > 0 the PIN reset
request answers "not sent" with that wait), PUT and GET
/state/user-state/{account} ({"body_base64": ...}: the bytes GET /v1/me/state
answers; POST /v1/me/state replaces them, kept verbatim). Profiles of other accounts are
the seeded /me records; a DM room is "app-dm:" followed by the two account
ids in ascending order. A username another account holds is refused with 409;
a phone number without "+" with 400 and the reason. The record's used storage is
what the account uploaded to the media service, unless the seed names it. GET /v1/le/inspect/account?target=
answers the target's seeded record as MeResp (404 when none is seeded).
"""

import base64
import json
import time

from aiohttp import web

from .chat_api import bearer_account, ok_json, protobuf_response

ME_FIELDS = (
    "tavikaccountid", "username", "display_name", "avatar_url", "banner_url", "bio", "country", "phone", "dob",
)
PROFILE_FIELDS = ("tavikaccountid", "display_name", "username", "bio", "country", "avatar_url", "banner_url")


class AccountRoutes:
    def __init__(self, records):
        self.records = records
        self.accounts = {}  # account id -> /me record (dict)
        self.presence = {}  # key -> presence record (dict)
        # key -> whether the account has a realtime session open (the service's
        # own presence); a seeded record takes its place
        self.connected = lambda key: False
        self.login_pin_reset_retry_after = 0  # > 0: the reset request is in its cool-down
        self.user_states = {}  # account id -> the UserStateSnapshot bytes last stored
        # account id -> the bytes it uploaded (the media service counts them);
        # a seeded "storage_used_bytes" takes its place
        self.storage_used = lambda account: 0

    def routes(self) -> list:
        return [
            web.get("/v1/me", self.me),
            web.get("/v1/me/state", self.user_state),
            web.post("/v1/me/state", self.store_user_state),
            web.post("/v1/me/account", self.update_account),
            web.post("/v1/account/phone", self.change_phone),
            web.post("/v1/me/username", self.set_username),
            web.post("/v1/me/timezone", self.set_timezone),
            web.post("/v1/ocd/login-pin/set", self.login_pin_set),
            web.post("/v1/ocd/login-pin/reset-request", self.login_pin_reset),
            web.get("/v1/accounts/{name}", self.account_by_slug),
            web.post("/v1/accounts/by-tavikaccountids", self.by_account_ids),
            web.post("/v1/dm/resolve", self.resolve_dm),
            web.get("/v1/presence/{key}", self.presence_one),
            web.post("/v1/presence/batch", self.presence_batch),
            web.get("/v1/le/inspect/account", self.le_inspect_account),
        ]

    def control_routes(self) -> list:
        async def put_me(request):
            record = dict(await request.json())
            record["tavikaccountid"] = request.match_info["account"]
            self.accounts[record["tavikaccountid"]] = record
            return web.json_response({"ok": True})

        async def get_me(request):
            record = self.accounts.get(request.match_info["account"])
            if record is None:
                raise web.HTTPNotFound(text="no such account")
            return web.json_response(record)

        async def put_presence(request):
            self.presence[request.match_info["key"]] = dict(await request.json())
            return web.json_response({"ok": True})

        async def put_login_pin_reset(request):
            self.login_pin_reset_retry_after = int((await request.json()).get("retry_after_secs", 0))
            return web.json_response({"ok": True})

        async def put_user_state(request):
            body = await request.json()
            self.user_states[request.match_info["account"]] = base64.b64decode(body.get("body_base64", ""))
            return web.json_response({"ok": True})

        async def get_user_state(request):
            stored = self.user_states.get(request.match_info["account"])
            encoded = None if stored is None else base64.b64encode(stored).decode("ascii")
            return web.json_response({"body_base64": encoded})

        return [
            web.put("/state/user-state/{account}", put_user_state),
            web.get("/state/user-state/{account}", get_user_state),
            web.put("/state/me/{account}", put_me),
            web.get("/state/me/{account}", get_me),
            web.put("/state/presence/{key}", put_presence),
            web.put("/state/login-pin-reset", put_login_pin_reset),
        ]

    @property
    def pb(self):
        return self.records.account_records

    async def parse(self, request, message):
        try:
            message.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text=f"body is not a {type(message).__name__}")
        return message

    def own(self, request) -> dict:
        account = bearer_account(request)
        record = self.accounts.get(account)
        if record is None:
            raise web.HTTPNotFound(text=json.dumps({"error": "not_found"}), content_type="application/json")
        return record

    def profile(self, record: dict):
        profile = self.pb.AccountProfile()
        for name in PROFILE_FIELDS:
            setattr(profile, name, str(record.get(name, "")))
        return profile

    async def user_state(self, request):
        # An account that never stored one has the empty snapshot.
        account = bearer_account(request)
        return web.Response(body=self.user_states.get(account, b""), content_type="application/x-protobuf")

    async def store_user_state(self, request):
        account = bearer_account(request)
        self.user_states[account] = await request.read()
        return web.Response(status=200)

    async def le_inspect_account(self, request):
        bearer_account(request)
        record = self.accounts.get(request.query.get("target", ""))
        if record is None:
            raise web.HTTPNotFound(text=json.dumps({"error": "not_found"}), content_type="application/json")
        return protobuf_response(self.me_record(self.records.me_records.MeResp(), record))

    async def me(self, request):
        return protobuf_response(self.me_record(self.pb.MeResponse(), self.own(request), bearer_account(request)))

    def me_record(self, answer, record: dict, account: str = ""):
        for name in ME_FIELDS:
            setattr(answer, name, str(record.get(name, "")))
        used = record.get("storage_used_bytes")
        if used is None:
            used = self.storage_used(account or str(record.get("tavikaccountid", "")))
        answer.storage_used_bytes = int(used)
        answer.storage_cap_bytes = int(record.get("storage_cap_bytes", 0))
        answer.timezone_offset_minutes = int(record.get("timezone_offset_minutes", 0))
        if record.get("timezone_set_at") is not None:
            answer.timezone_set_at = int(record["timezone_set_at"])
        moderation = record.get("moderation")
        if moderation is not None:
            answer.moderation.banned = bool(moderation.get("banned", False))
            answer.moderation.muted = bool(moderation.get("muted", False))
            answer.moderation.permanent = bool(moderation.get("permanent", False))
            if moderation.get("expires_at_ms") is not None:
                answer.moderation.expires_at_ms = int(moderation["expires_at_ms"])
        return answer

    async def update_account(self, request):
        record = self.own(request)
        update = await self.parse(request, self.pb.AccountUpdate())
        for name in ("display_name", "avatar_url", "banner_url", "bio", "country"):
            if update.HasField(name):
                record[name] = getattr(update, name)
        return protobuf_response(self.profile(record))

    async def change_phone(self, request):
        record = self.own(request)
        body = await self.parse(request, self.pb.TextBody())
        if not body.text.startswith("+"):
            return web.json_response(
                {"error": "bad request: bad request: the number must start with +"}, status=400
            )
        record["phone"] = body.text
        return web.Response(status=200)

    async def set_username(self, request):
        record = self.own(request)
        body = await self.parse(request, self.pb.TextBody())
        if not body.text:
            raise web.HTTPBadRequest(text="username missing")
        wanted = body.text.lower()
        for other in self.accounts.values():
            if other is not record and str(other.get("username", "")).lower() == wanted:
                return web.json_response({"error": "username_taken"}, status=409)
        record["username"] = body.text
        return web.Response(status=200)

    async def set_timezone(self, request):
        record = self.own(request)
        body = await self.parse(request, self.pb.SetTimezoneRequest())
        record["timezone_offset_minutes"] = body.timezone_offset_minutes
        record["timezone_set_at"] = int(time.time())
        return protobuf_response(
            self.pb.SetTimezoneResponse(
                timezone_offset_minutes=body.timezone_offset_minutes, timezone_set_at=record["timezone_set_at"]
            )
        )

    async def login_pin_set(self, request):
        bearer_account(request)
        await self.parse(request, self.pb.LoginPinSetRequest())
        return protobuf_response(self.records.ok_response.OkResponse(ok=True))

    async def login_pin_reset(self, request):
        bearer_account(request)
        await self.parse(request, self.pb.OcdLoginPinResetRequest())
        if self.login_pin_reset_retry_after > 0:
            return protobuf_response(
                self.pb.OcdLoginPinResetRequestResponse(sent=False, retry_after_secs=self.login_pin_reset_retry_after)
            )
        return protobuf_response(self.pb.OcdLoginPinResetRequestResponse(sent=True))

    async def account_by_slug(self, request):
        bearer_account(request)
        name = request.match_info["name"].lower()
        for record in self.accounts.values():
            if str(record.get("username", "")).lower() == name:
                return protobuf_response(self.pb.AccountBySlugResponse(user=self.profile(record)))
        raise web.HTTPNotFound(text=json.dumps({"error": "not_found"}), content_type="application/json")

    async def by_account_ids(self, request):
        bearer_account(request)
        asked = await self.parse(request, self.pb.LookupByTavikAccountIdsRequest())
        answer = self.pb.LookupByTavikAccountIdsResponse()
        for key in asked.tavikaccountids:
            record = self.accounts.get(key)
            if record is not None:
                answer.profiles.add(
                    tavikaccountid=key,
                    username=str(record.get("username", "")),
                    display_name=str(record.get("display_name", "")),
                    avatar_url=str(record.get("avatar_url", "")),
                )
        return protobuf_response(answer)

    async def resolve_dm(self, request):
        own = bearer_account(request)
        asked = await self.parse(request, self.records.dm_records.ResolveDmRequest())
        peer = asked.peer_account_id.strip()
        if not peer or peer == own:
            raise web.HTTPBadRequest(text="no peer")
        first, second = sorted([own, peer])
        record = self.accounts.get(peer, {})
        return protobuf_response(
            self.records.dm_records.ResolveDmResponse(
                room_id=f"app-dm:{first}-{second}",
                discovery_method=asked.method_text,
                initiator_tavikaccountid=own,
                peer_username=str(record.get("username", "")),
                peer_display_name=str(record.get("display_name", "")),
                peer_avatar_url=str(record.get("avatar_url", "")),
            )
        )

    def presence_of(self, key: str) -> dict:
        return self.presence.get(key, {"slug": key, "tavikaccountid": key, "online": self.connected(key)})

    async def presence_one(self, request):
        bearer_account(request)
        return ok_json(self.presence_of(request.match_info["key"]))

    async def presence_batch(self, request):
        bearer_account(request)
        try:
            slugs = json.loads(await request.text()).get("slugs")
        except (ValueError, AttributeError):
            slugs = None
        if not isinstance(slugs, list) or not all(isinstance(s, str) for s in slugs):
            raise web.HTTPBadRequest(text="\"slugs\" must be a list of texts")
        return ok_json({"results": [self.presence_of(slug) for slug in slugs]})
