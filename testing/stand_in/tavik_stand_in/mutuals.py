"""What two accounts share, for the contact card: GET
/v1/users/{id}/mutual-count (a MutualCountResponse, the friends both accounts
have in the friend graph) and /v1/users/{id}/mutual-groups (a
MutualGroupsResponse, the groups both belong to, in id order). Faults come
from the service's fault scripts like any other route."""

from aiohttp import web

from .chat_api import bearer_account, protobuf_response


class Mutuals:
    def __init__(self, records, friendships, groups):
        self.records = records
        self.friendships = friendships  # Friendships: the friend graph
        self.groups = groups  # Groups: the members of each group

    def routes(self) -> list:
        return [
            web.get("/v1/users/{account}/mutual-count", self.mutual_count),
            web.get("/v1/users/{account}/mutual-groups", self.mutual_groups),
        ]

    def friends_of(self, account) -> set:
        return set(self.friendships.graph.relations(account)["accepted"])

    async def mutual_count(self, request):
        me = bearer_account(request)
        other = request.match_info["account"]
        shared = (self.friends_of(me) & self.friends_of(other)) - {me, other}
        return protobuf_response(self.records.mutual_records.MutualCountResponse(mutual_friends_count=len(shared)))

    async def mutual_groups(self, request):
        me = bearer_account(request)
        other = request.match_info["account"]
        answer = self.records.mutual_records.MutualGroupsResponse()
        memberships = self.groups.memberships
        for group_id in sorted(set(memberships.get(me, ())) & set(memberships.get(other, ()))):
            group = self.groups.groups.get(group_id) or {}
            answer.groups.add(group_id=group_id, name=str(group.get("name", "")))
        return protobuf_response(answer)
