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
