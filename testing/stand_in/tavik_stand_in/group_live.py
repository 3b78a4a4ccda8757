"""What other members' writes to a group tell the group's realtime sessions.
Each session keeps the groups it is subscribed to: at connect its account's
groups, then as its SubscribeGroups and UnsubscribeGroups frames say. A
write made with one account's bearer sends its frame to every open session
subscribed to the group that belongs to another account: a rename or photo
change GroupChanged, a channel create or delete ChannelChange, a role grant
RoleChange (with the group's preview epoch raised by one), a channel-access
PATCH ChannelAccessChange (the epoch raised too), a configuration PUT
GroupConfigChange, a member added or removed MemberJoined or MemberRemoved
(the member's own sessions are told as well). A SubscribeGroups asking for a
sync is answered with a GroupPreviewSnapshotSync for each group it names:
an empty preview at the group's epoch. GET /state/group-live answers the
frames sent, in order."""

from aiohttp import web
from google.protobuf import json_format

from .realtime import frame_bytes, framed
from .state import account_of_token


class GroupLive:
    def __init__(self, realtime, groups, records):
        self.realtime = realtime
        self.groups = groups
        self.records = records
        self.epochs = {}  # group id -> its preview authorization epoch
        self.sent = []  # {"group", "actor", "frame", "sessions"}, in order
        realtime.group_live = self
        groups.live = self

    def control_routes(self) -> list:
        async def state(request):
            return web.json_response({"sent": self.sent, "epochs": self.epochs})

        return [web.get("/state/group-live", state)]

    def groups_of(self, account) -> list:
        return list(self.groups.memberships.get(account, []))

    def raise_epoch(self, group) -> int:
        self.epochs[group] = self.epochs.get(group, 0) + 1
        return self.epochs[group]

    async def tell(self, group, actor, description, also=()):
        """The frame to the group's subscribed sessions of other accounts, and
        to every open session of the accounts in `also`."""
        wire = framed(frame_bytes(self.records, description))
        told = []
        for session in self.realtime.sessions:
            if not session.open:
                continue
            account = account_of_token(session.token)
            if (group in session.groups and account != actor) or account in also:
                await session.send(wire)
                told.append(session.number)
        self.sent.append({"group": group, "actor": actor, "frame": description, "sessions": told})
        return told

    def channel_json(self, record) -> dict:
        return json_format.MessageToDict(record)

    def config_json(self, body: bytes) -> dict:
        answer = self.records.group_records.FetchGroupConfigResponse()
        answer.ParseFromString(body)
        return json_format.MessageToDict(answer.config)

    async def answer_sync(self, session, group_ids):
        snapshots = [{"groupId": g, "authorizationEpoch": str(self.epochs.get(g, 0)), "empty": True}
                     for g in group_ids if g]
        if snapshots:
            frame = {"groupPreviewSnapshotSync": {"snapshots": snapshots}}
            await session.send(framed(frame_bytes(self.records, frame)))
