"""The moderation service, served on the accounts service's host: the
services directory that names it, reports, appeals, support tickets and the
moderation state that an appeal token looks up. Tickets are seeded per
account, moderation states per appeal token, through the control API."""

import json
import time

from aiohttp import web

from .chat_api import bearer_account, protobuf_response

BASE = "/v1/moderation"
REPORT_COOLDOWN_MS = 90_000
PAGE_LIMIT_MAX = 100


def parse_record(record, body: bytes):
    try:
        record.ParseFromString(body)
    except Exception:
        raise web.HTTPBadRequest(text="body is not a " + type(record).__name__)
    return record


def now_ms() -> int:
    return int(time.time() * 1000)


def query_int(request, name: str, default: int = 0) -> int:
    try:
        return int(request.query.get(name, default))
    except ValueError:
        raise web.HTTPBadRequest(text=f"{name} is not a number")


class Moderation:
    def __init__(self, records):
        self.records = records
        self.reports = {}  # (target kind, target id, message id) -> first reporter
        self.appeals = set()  # (account, kind, chat id, message id, target id)
        self.tickets = {}  # ticket id -> Ticket
        self.messages = {}  # ticket id -> [TicketMessage]
        self.states = {}  # appeal token -> ModerationLookupResponse
        self.ticket_cooldowns = {}  # account -> retry_after_ms answered to its next ticket

    def account_routes(self) -> list:
        return [
            web.get("/v1/services", self.directory),
            web.post(f"{BASE}/reports", self.report),
            web.post(f"{BASE}/appeals", self.appeal),
            web.get(f"{BASE}/tickets/mine", self.my_tickets),
            web.get(BASE + "/tickets/{ticket}", self.thread),
            web.post(BASE + "/tickets/{ticket}/reply", self.reply),
            web.post(f"{BASE}/tickets", self.open_ticket),
            web.post(BASE + "/tickets/{ticket}/status", self.set_status),
            web.get(f"{BASE}/my-state", self.my_state),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/tickets/{account}", self.seed_tickets),
            web.put("/state/ticket-cooldown/{account}", self.seed_ticket_cooldown),
            web.put("/state/moderation-states/{token}", self.seed_state),
        ]

    async def directory(self, request):
        report_url = f"https://{request.host}{BASE}/reports"
        return web.json_response({"moderation": {"report_url": report_url}})

    async def report(self, request):
        account = bearer_account(request)
        report = parse_record(
            self.records.moderation_records.ReportSubmitRequest(), await request.read()
        )
        if not report.target_id:
            raise web.HTTPBadRequest(text="no target")
        key = (report.target_kind, report.target_id, report.message_id)
        answer = self.records.moderation_records.ReportSubmitResponse()
        first = self.reports.get(key)
        if first is None:
            self.reports[key] = account
            answer.ok = True
        else:
            answer.cooldown = True
            answer.retry_after_ms = REPORT_COOLDOWN_MS
            answer.by_other = first != account
        return protobuf_response(answer)

    async def appeal(self, request):
        account = bearer_account(request)
        appeal = parse_record(
            self.records.moderation_records.AppealSubmitRequest(), await request.read()
        )
        key = (account, appeal.kind, appeal.chat_id, appeal.message_id, appeal.target_id)
        answer = self.records.moderation_records.AppealSubmitResponse()
        if key in self.appeals:
            answer.duplicate = True
        else:
            self.appeals.add(key)
            answer.ok = True
        return protobuf_response(answer)

    async def seed_state(self, request):
        """A seed replaces the token's state; fields as in ModerationLookupResponse,
        "evidence" as an object of ReportEvidence fields."""
        body = await request.json()
        state = self.records.moderation_records.ModerationLookupResponse()
        for name in ("has_active",):
            if name in body:
                setattr(state, name, bool(body[name]))
        for name in ("target_tavikaccountid", "app", "action_type", "applied_by_tavikaccountid", "appeal_status"):
            if name in body:
                setattr(state, name, str(body[name]))
        for name in ("expires_at_ms", "applied_at_ms", "appeal_decided_at_ms"):
            if body.get(name) is not None:
                setattr(state, name, int(body[name]))
        evidence = body.get("evidence")
        if isinstance(evidence, dict):
            state.evidence.message_id = int(evidence.get("message_id", 0))
            state.evidence.channel_id = str(evidence.get("channel_id", ""))
            state.evidence.body = str(evidence.get("body", ""))
            state.evidence.reported_at_ms = int(evidence.get("reported_at_ms", 0))
        self.states[request.match_info["token"]] = state
        return web.json_response({"ok": True})

    async def my_state(self, request):
        header = request.headers.get("Authorization", "")
        scheme, _, token = header.partition(" ")
        state = self.states.get(token.strip()) if scheme == "Bearer" else None
        if state is None:
            raise web.HTTPUnauthorized(
                text=json.dumps({"error": "unauthorized"}), content_type="application/json"
            )
        return protobuf_response(state)

    async def seed_tickets(self, request):
        body = await request.json()
        account = request.match_info["account"]
        tickets = self.records.ticket_records
        # A seed replaces the account's tickets.
        for ticket_id in [i for i, t in self.tickets.items() if t.tavikaccountid == account]:
            del self.tickets[ticket_id]
            del self.messages[ticket_id]
        for entry in body.get("tickets", []):
            ticket = tickets.Ticket(app="chat", tavikaccountid=account, status="open")
            for name in ("id", "created_at_ms", "last_activity_ms"):
                setattr(ticket, name, int(entry.get(name, 0)))
            for name in ("subject", "status", "last_snippet", "name", "email"):
                if name in entry:
                    setattr(ticket, name, str(entry[name]))
            self.tickets[ticket.id] = ticket
            self.messages[ticket.id] = [
                tickets.TicketMessage(
                    id=int(m["id"]),
                    ticket_id=ticket.id,
                    sender=str(m.get("sender", "user")),
                    body=str(m.get("body", "")),
                    created_at_ms=int(m.get("created_at_ms", 0)),
                )
                for m in entry.get("messages", [])
            ]
        return web.json_response({"ok": True})

    def own_ticket(self, request, account):
        try:
            ticket_id = int(request.match_info["ticket"])
        except ValueError:
            raise web.HTTPBadRequest(text="ticket id is not a number")
        ticket = self.tickets.get(ticket_id)
        if ticket is None or ticket.tavikaccountid != account:
            raise web.HTTPNotFound(
                text=json.dumps({"error": "ticket_not_found"}), content_type="application/json"
            )
        return ticket

    async def my_tickets(self, request):
        account = bearer_account(request)
        if request.query.get("app") != "chat":
            raise web.HTTPBadRequest(text="app must be chat")
        limit = min(max(query_int(request, "limit", PAGE_LIMIT_MAX), 1), PAGE_LIMIT_MAX)
        before = (query_int(request, "before_activity_ms"), query_int(request, "before_ticket_id"))
        mine = sorted(
            (t for t in self.tickets.values() if t.tavikaccountid == account),
            key=lambda t: (t.last_activity_ms, t.id),
            reverse=True,
        )
        if before[0] > 0 and before[1] > 0:
            mine = [t for t in mine if (t.last_activity_ms, t.id) < before]
        page = mine[:limit]
        answer = self.records.ticket_records.TicketListResponse(
            tickets=page, has_more=len(mine) > limit
        )
        if answer.has_more:
            answer.next_before_activity_ms = page[-1].last_activity_ms
            answer.next_before_ticket_id = page[-1].id
        return protobuf_response(answer)

    async def thread(self, request):
        account = bearer_account(request)
        ticket = self.own_ticket(request, account)
        limit = min(max(query_int(request, "limit", PAGE_LIMIT_MAX), 1), PAGE_LIMIT_MAX)
        before = query_int(request, "before_message_id")
        older = sorted(
            (m for m in self.messages[ticket.id] if before < 1 or m.id < before),
            key=lambda m: m.id,
            reverse=True,
        )
        page = list(reversed(older[:limit]))  # oldest first
        answer = self.records.ticket_records.TicketThreadResponse(
            ticket=ticket, messages=page, has_more=len(older) > limit
        )
        if answer.has_more:
            answer.next_before_message_id = page[0].id
        return protobuf_response(answer)

    async def reply(self, request):
        account = bearer_account(request)
        ticket = self.own_ticket(request, account)
        reply = parse_record(self.records.ticket_records.TicketReplyRequest(), await request.read())
        if not reply.body and not reply.attachments:
            raise web.HTTPBadRequest(text="empty reply")
        messages = self.messages[ticket.id]
        message_id = max((m.id for m in messages), default=0) + 1
        messages.append(
            self.records.ticket_records.TicketMessage(
                id=message_id,
                ticket_id=ticket.id,
                sender="user",
                body=reply.body,
                attachments=reply.attachments,
            )
        )
        messages[-1].created_at_ms = now_ms()
        ticket.last_snippet = reply.body
        ticket.last_activity_ms = messages[-1].created_at_ms
        answer = self.records.ticket_records.TicketReplyResponse(ok=True, message_id=message_id)
        return protobuf_response(answer)

    async def seed_ticket_cooldown(self, request):
        """{"retry_after_ms": N}: the account's next tickets are refused with that
        cool-down until N is 0."""
        body = await request.json()
        self.ticket_cooldowns[request.match_info["account"]] = int(body.get("retry_after_ms", 0))
        return web.json_response({"ok": True})

    async def open_ticket(self, request):
        account = bearer_account(request)
        submit = parse_record(self.records.ticket_records.TicketSubmitRequest(), await request.read())
        if submit.app != "chat" or (not submit.body and not submit.attachments):
            raise web.HTTPBadRequest(text="a ticket needs app chat and a body")
        answer = self.records.ticket_records.TicketSubmitResponse()
        wait = self.ticket_cooldowns.get(account, 0)
        if wait > 0:
            answer.cooldown = True
            answer.retry_after_ms = wait
            return protobuf_response(answer)
        tickets = self.records.ticket_records
        ticket_id = max(self.tickets, default=0) + 1
        at = now_ms()
        self.tickets[ticket_id] = tickets.Ticket(
            id=ticket_id, app="chat", tavikaccountid=account, email=submit.email, name=submit.name,
            status="open", created_at_ms=at, last_activity_ms=at, last_snippet=submit.body,
        )
        message_id = 1 + max((m.id for ms in self.messages.values() for m in ms), default=0)
        self.messages[ticket_id] = [
            tickets.TicketMessage(id=message_id, ticket_id=ticket_id, sender="user", body=submit.body,
                                  created_at_ms=at, attachments=submit.attachments)
        ]
        answer.ok = True
        answer.ticket_id = ticket_id
        answer.first_message_id = message_id
        return protobuf_response(answer)

    async def set_status(self, request):
        account = bearer_account(request)
        ticket = self.own_ticket(request, account)
        change = parse_record(self.records.ticket_records.TicketStatusRequest(), await request.read())
        if change.status not in ("open", "closed"):
            raise web.HTTPBadRequest(text="status must be open or closed")
        ticket.status = change.status
        ticket.last_activity_ms = max(now_ms(), ticket.last_activity_ms + 1)
        return protobuf_response(self.records.ticket_records.TicketStatusResponse(ticket=ticket))
