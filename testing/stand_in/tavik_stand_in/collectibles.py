"""Collectible card routes of the chat API: the lootbox balance, lootbox
opening and the activity log entries the client posts. Box counts and the
last credited hour are seeded per account through the control API; an
account starts with none and hour 0. A seed may also make openings fail
mid-run: after "fail_after" successful openings every further one answers
"fail_status" (default 500) until the account is seeded again."""

import json

from aiohttp import web

from .brainrot_gifts import BrainrotGifts
from .chat_api import bearer_account, protobuf_response
from .moderation import parse_record
from .state import Inventory

CATALOGUE_SIZE = 50


class Collectibles:
    def __init__(self, state, records):
        self.state = state
        self.records = records
        self.boxes = {}  # account -> boxes left
        self.credit_hours = {}  # account -> last credited UTC hour
        self.draws = 0  # draws so far, for a repeatable sequence of cards
        self.activity = {}  # account -> [BrainrotActivityPost]
        self.failures = {}  # account -> [successful openings left, status after them]
        self.wallets = {}  # account -> balance
        self.gifts = BrainrotGifts(state, records, CATALOGUE_SIZE)

    def routes(self) -> list:
        return [
            web.get("/v1/brainrots/lootboxes", self.lootbox_balance),
            web.post("/v1/brainrots/lootbox-open", self.open_lootbox),
            web.post("/v1/brainrots/activity", self.post_activity),
            web.get("/v1/wallet", self.wallet_balance),
        ] + self.gifts.routes()

    def control_routes(self) -> list:
        return [
            web.put("/state/lootboxes/{account}", self.seed_boxes),
            web.put("/state/wallet/{account}", self.seed_wallet),
        ]

    async def seed_wallet(self, request):
        body = await request.json()
        self.wallets[request.match_info["account"]] = int(body.get("balance", 0))
        return web.json_response({"ok": True})

    async def wallet_balance(self, request):
        account = bearer_account(request)
        answer = self.records.wallet.WalletBalanceResponse(balance=self.wallets.get(account, 0))
        return protobuf_response(answer)

    async def seed_boxes(self, request):
        body = await request.json()
        account = request.match_info["account"]
        self.boxes[account] = int(body.get("boxes", 0))
        self.credit_hours[account] = int(body.get("last_credit_hour", 0))
        self.failures.pop(account, None)
        if body.get("fail_after") is not None:
            self.failures[account] = [int(body["fail_after"]), int(body.get("fail_status", 500))]
        return web.json_response({"ok": True})

    async def lootbox_balance(self, request):
        account = bearer_account(request)
        answer = self.records.lootbox_records.LootboxBalanceResponse(
            box_count=self.boxes.get(account, 0),
            last_credit_hour=self.credit_hours.get(account, 0),
        )
        return protobuf_response(answer)

    async def open_lootbox(self, request):
        account = bearer_account(request)
        ask = parse_record(self.records.lootbox_records.LootboxOpenRequest(), await request.read())
        failure = self.failures.get(account)
        if failure is not None:
            if failure[0] <= 0:
                return web.Response(status=failure[1], text=json.dumps({"error": "scripted"}),
                                    content_type="application/json")
            failure[0] -= 1
        left = self.boxes.get(account, 0)
        if ask.count < 0 or ask.count > left:
            raise web.HTTPConflict(
                text=json.dumps({"error": "not_enough_boxes", "boxes": left}),
                content_type="application/json",
            )
        answer = self.records.lootbox_records.LootboxOpenResponse()
        inventory = self.state.inventories.setdefault(account, Inventory())
        for _ in range(ask.count):
            self.draws += 1
            card = (self.draws - 1) % CATALOGUE_SIZE + 1
            golden = self.draws % 10 == 0
            answer.drawn.add(brainrot_id=card, golden=golden)
            counts = inventory.golden_counts if golden else inventory.counts
            counts[str(card)] = counts.get(str(card), 0) + 1
        self.boxes[account] = left - ask.count
        answer.remaining_boxes = self.boxes[account]
        return protobuf_response(answer)

    async def post_activity(self, request):
        account = bearer_account(request)
        entry = parse_record(
            self.records.lootbox_records.BrainrotActivityPost(), await request.read()
        )
        if not entry.kind:
            raise web.HTTPBadRequest(text="an activity entry needs a kind")
        self.activity.setdefault(account, []).append(entry)
        return web.Response(status=200)
