"""Who is in a channel, as the service routes its events: the members of a
DM "app-dm:<a>-<b>" are a and b (one account for the own notes
"app-dm:<a>-<a>"); of a group channel (a seeded channel uuid, or
"<group>:<channel>") the accounts whose groups hold its group."""

DM_PREFIX = "app-dm:"


def group_of(groups, channel: str) -> str:
    """The group whose seeded channel list holds `channel` (a channel uuid), else the part
    before ":" of a "<group>:<channel>" id."""
    for group, listing in groups.channel_lists.items():
        if any(c.get("channel_uuid") == channel for c in (listing or {}).get("channels", [])):
            return group
    return channel.split(":", 1)[0]


def members_of(groups, channel: str) -> list:
    if channel.startswith(DM_PREFIX):
        members = []
        for account in channel[len(DM_PREFIX):].split("-", 1):
            if account and account not in members:
                members.append(account)
        return members
    group = group_of(groups, channel)
    return [account for account, joined in groups.memberships.items() if group in joined]


class ChannelAccess:
    """Who may act in a channel, as the service decides it before it keeps
    or relays anything: the members of a DM (its two accounts, from an
    "app-dm:<a>-<b>" id, or an account whose seeded DM list holds the id and
    that list's peer), of a group channel the accounts whose groups hold its
    group. A channel the stand-in knows no member of (an unseeded group, a DM
    id nobody lists) lets every caller act, as before. A delete of another
    member's message is a group moderator's: the group's owner or a holder of
    "delete_messages"."""

    def __init__(self, groups, dm_channels=None, roles=None):
        self.groups = groups
        self.dm_channels = dm_channels
        self.roles = roles  # Roles: the powers each member holds

    def members(self, channel: str):
        """The channel's members, or None when the stand-in knows none."""
        if channel.startswith(DM_PREFIX):
            return set(members_of(self.groups, channel))
        listed = set()
        for account, summaries in (self.dm_channels.lists if self.dm_channels else {}).items():
            for summary in summaries or []:
                if isinstance(summary, dict) and summary.get("channel_id") == channel:
                    listed.add(account)
                    if summary.get("peer_tavikaccountid"):
                        listed.add(str(summary["peer_tavikaccountid"]))
        if listed:
            return listed
        group = group_of(self.groups, channel)
        joined = set(members_of(self.groups, channel))
        if joined or group in self.groups.groups:
            return joined
        return None

    def routed_to(self, channel: str) -> list:
        """Whom the channel's events reach: its known members, else members_of's."""
        known = self.members(channel)
        return sorted(known) if known else members_of(self.groups, channel)

    def may_act(self, account, channel: str) -> bool:
        members = self.members(channel)
        return members is None or account in members

    def moderates(self, account, channel: str) -> bool:
        if channel.startswith(DM_PREFIX):
            return False
        group = group_of(self.groups, channel)
        record = self.groups.groups.get(group)
        if record is None:
            return False
        powers = self.roles.permissions.get((group, account), []) if self.roles else []
        return record.get("tavikaccountid") == account or "delete_messages" in powers
