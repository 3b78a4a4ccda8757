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
sync is answered with a GroupPreviewSnapshotSync for each group it names,
and a session's Ready carries the same for each of its account's groups:
the group's last message that the history holds (an empty preview when it
holds none), at the group's epoch; a message sent in a group channel sends
GroupChannelPreviewChanged to the group's sessions and the author's. GET /state/group-live answers the
frames sent, in order."""

from aiohttp import web
from google.protobuf import json_format

from .channel_members import group_of
from .message_send import SNOWFLAKE_EPOCH_MS
from .realtime import frame_bytes, framed
from .state import account_of_token


class GroupLive:
    def __init__(self, realtime, groups, records):
        self.realtime = realtime
        self.groups = groups
        self.records = records
        self.epochs = {}  # group id -> its preview authorization epoch
        self.sent = []  # {"group", "actor", "frame", "sessions"}, in order
        self.history = None  # History: the rows a preview names the last of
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

    def preview_of(self, group) -> dict:
        """The group's preview snapshot: the newest message not deleted in any
        of its channels, or an empty preview."""
        snapshot = {"groupId": group, "authorizationEpoch": str(self.epochs.get(group, 0))}
        newest = None
        for channel, rows in (self.history.rows if self.history is not None else {}).items():
            if channel.startswith("app-dm:") or group_of(self.groups, channel) != group:
                continue
            for message_id, row in rows.items():
                if not row.get("deleted_at") and (newest is None or message_id > newest[1]):
                    newest = (channel, message_id, row)
        if newest is None:
            return {**snapshot, "empty": True}
        channel, message_id, row = newest
        return {**snapshot, "channelId": channel, "messageId": str(message_id),
                "authorId": str(row.get("author_id", "")), "body": str(row.get("body", "")),
                "msgKind": str(row.get("kind", "")), "ts": str((message_id >> 22) + SNOWFLAKE_EPOCH_MS),
                "channelRevision": str(self.channel_revision(channel))}

    def channel_revision(self, channel) -> int:
        """Grows with each message the channel keeps."""
        return max(1, len(self.history.rows.get(channel, {})) if self.history is not None else 0)

    async def message_kept(self, account, message):
        """A message the send route accepted in a group channel: the group's
        new preview to its subscribed sessions, the author's own among them."""
        channel = message["channel_id"]
        group = group_of(self.groups, channel)
        if channel.startswith("app-dm:") or group not in self.groups.groups:
            return
        message_id = int(message["message_id"])
        await self.tell(group, account, {"groupChannelPreviewChanged": {
            "groupId": group, "authorizationEpoch": str(self.epochs.get(group, 0)), "channelId": channel,
            "channelRevision": str(self.channel_revision(channel)), "messageId": str(message_id),
            "authorId": account, "body": message["body"], "msgKind": message.get("kind") or "",
            "ts": str((message_id >> 22) + SNOWFLAKE_EPOCH_MS)}}, also=(account,))

    async def answer_sync(self, session, group_ids):
        snapshots = [self.preview_of(g) for g in group_ids if g]
        if snapshots:
            frame = {"groupPreviewSnapshotSync": {"snapshots": snapshots}}
            await session.send(framed(frame_bytes(self.records, frame)))
