"""The card gift route of the chat API: POST /v1/brainrots/gift moves one
copy (golden or not) of a card from the sender's inventory to the
recipient's. Refusals answer JSON {"error": ...}: 400 for a body that does
not decode or names no recipient, 404 for an unknown card number, 409 when
the sender holds no such copy. Faults are the service's usual scripts."""

from aiohttp import web

from .chat_api import bearer_account
from .moderation import parse_record
from .state import Inventory


def refusal(status: int, error: str) -> web.Response:
    return web.json_response({"error": error}, status=status)


def take_copy(counts: dict, card: int) -> bool:
    for key in (card, str(card)):
        if counts.get(key, 0) > 0:
            counts[key] -= 1
            if counts[key] == 0:
                del counts[key]
            return True
    return False


def add_copy(counts: dict, card: int) -> None:
    key = str(card) if str(card) in counts or card not in counts else card
    counts[key] = counts.get(key, 0) + 1


class BrainrotGifts:
    def __init__(self, state, records, catalogue_size: int):
        self.state = state
        self.records = records
        self.catalogue_size = catalogue_size

    def routes(self) -> list:
        return [web.post("/v1/brainrots/gift", self.gift)]

    async def gift(self, request):
        sender = bearer_account(request)
        ask = parse_record(self.records.brainrot_records.BrainrotGiftRequest(), await request.read())
        recipient = ask.recipient_id.strip()
        if not recipient:
            return refusal(400, "invalid recipient")
        if recipient == sender:
            return refusal(400, "cannot gift yourself")
        if not 1 <= ask.card_id <= self.catalogue_size:
            return refusal(404, "unknown card")
        own = self.state.inventories.setdefault(sender, Inventory())
        if not take_copy(own.golden_counts if ask.golden else own.counts, ask.card_id):
            return refusal(409, "you do not own this card")
        theirs = self.state.inventories.setdefault(recipient, Inventory())
        add_copy(theirs.golden_counts if ask.golden else theirs.counts, ask.card_id)
        return web.json_response({"ok": True})
