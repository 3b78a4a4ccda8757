"""A listener that accepts TCP connections and never speaks, so a client's
TLS handshake stalls there: the connect phase that never completes."""

import asyncio


class StallListener:
    def __init__(self):
        self.accepted = 0
        self._held = set()

    async def _hold(self, reader, writer):
        self.accepted += 1
        self._held.add(writer)
        try:
            while await reader.read(65536):
                pass
        finally:
            self._held.discard(writer)
            writer.close()

    async def start(self, sock) -> asyncio.AbstractServer:
        return await asyncio.start_server(self._hold, sock=sock)

    def close_all(self):
        for writer in list(self._held):
            writer.close()
