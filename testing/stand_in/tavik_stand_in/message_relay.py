"""What one account does in a channel reaches the other accounts in it live,
as the service relays it: a message the send route accepted (Message), a
delete (Delete), a reaction added or removed (ReactionChanged), a typing
frame a session sends (Typing, with "from" set to its account) and a direct
chat's read mark (DmReadHighwater). Each frame goes to every open realtime
session of every member of the channel (channel_members.py) but the one
who acted; the own notes reach nobody else. A typing frame of an account
that is not a member of its channel (ChannelAccess) is dropped."""

import time

from .channel_members import members_of
from .state import account_of_token


class MessageRelay:
    def __init__(self, realtime, groups, accounts):
        self.realtime = realtime
        self.groups = groups
        self.accounts = accounts  # AccountRoutes: the author's username for a Message
        self.pending_typing = []  # (account, Typing JSON form) taken from sessions, not yet sent
        self.access = None  # ChannelAccess: whose typing is relayed; None relays everyone's
        realtime.relay = self

    async def to_others(self, account, channel, description):
        members = self.access.routed_to(channel) if self.access is not None else members_of(self.groups, channel)
        for member in members:
            if member != account:
                await self.realtime.send_to_account(member, description)

    async def message(self, account, message):
        """A message accepted by the send route (its JSON form, message_send.py)."""
        record = self.accounts.accounts.get(account) or {}
        fields = {
            "channelId": message["channel_id"],
            "messageId": str(message["message_id"]),
            "authorId": account,
            "authorSlug": str(record.get("username", "")),
            "body": message["body"],
            "msgKind": message.get("kind") or "",
            "ts": str(int(time.time() * 1000)),
            "clientNonce": message["client_nonce"],
        }
        await self.to_others(account, message["channel_id"], {"message": fields})
        live = getattr(self.groups, "live", None)
        if live is not None:
            await live.message_kept(account, message)

    async def deleted(self, account, channel, message_id):
        await self.to_others(account, channel, {"deleteMessage": {"channelId": channel, "msgId": str(message_id)}})

    async def reaction(self, account, channel, message_id, emoji, added):
        await self.to_others(account, channel, {"reactionChanged": {
            "channelId": channel, "messageSnowflake": str(message_id), "emoji": emoji, "tavikaccountid": account,
            "action": "added" if added else "removed", "ts": str(int(time.time() * 1000))}})

    async def read_mark(self, account, channel, through_message_id):
        await self.to_others(account, channel, {"dmReadHighwater": {
            "channelId": channel, "throughMessageId": str(through_message_id), "readerTavikaccountid": account,
            "readAtMs": str(int(time.time() * 1000))}})

    def take_typing(self, session, typing):
        """A Typing frame a session sent; relayed by send_pending."""
        account = account_of_token(session.token)
        if typing.channel_id and (self.access is None or self.access.may_act(account, typing.channel_id)):
            self.pending_typing.append((account, {
                "channelId": typing.channel_id, "isTyping": typing.is_typing}))

    async def send_pending(self):
        pending, self.pending_typing = self.pending_typing, []
        for account, fields in pending:
            await self.to_others(account, fields["channelId"], {"typing": {**fields, "from": account}})
