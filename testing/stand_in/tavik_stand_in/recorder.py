"""Every request the services receive, kept for tests to assert on."""

import base64
import itertools
import time
import weakref


# Upload bodies are not kept (they run to hundreds of megabytes): their
# routes read them as a stream, and the record says only how long they were.
UNKEPT_BODIES = ("/v1/media/proxy-put/", "/v1/media/proxy-put-part/", "/v1/media/normalize-photo")


# The service listeners' own limit on a body read whole (services.py).
LISTENER_LIMIT = 64 * 1024 * 1024


def body_kept(request) -> bool:
    """Whether the record reads the request's body (a route then finds it
    read, with request.read()); a body past the listeners' limit is left to
    its route, which refuses it or reads it itself from request.content."""
    if request.path.startswith(UNKEPT_BODIES):
        return False
    return request.content_length is None or request.content_length < LISTENER_LIMIT


class Recorder:
    """Each entry also says which connection the request came on (a number
    per TLS connection, in the order they were opened) and whether that
    connection's handshake resumed an earlier TLS session, so a test can
    count the client's new connections and full handshakes."""

    def __init__(self):
        self._entries = []
        self._connections = weakref.WeakKeyDictionary()
        self._next_connection = itertools.count(1)

    def _connection_of(self, request):
        transport = request.transport
        if transport is None:
            return None, None
        number = self._connections.get(transport)
        if number is None:
            number = self._connections[transport] = next(self._next_connection)
        ssl_object = transport.get_extra_info("ssl_object")
        return number, (ssl_object.session_reused if ssl_object is not None else None)

    async def record(self, service: str, request) -> None:
        connection, resumed = self._connection_of(request)
        body = await request.read() if body_kept(request) else b""
        try:
            text = body.decode("utf-8")
        except UnicodeDecodeError:
            text = None
        self._entries.append(
            {
                "service": service,
                "method": request.method,
                "path": request.path,
                "raw_path": request.raw_path,
                "query": request.query_string,
                "headers": [[name.lower(), value] for name, value in request.headers.items()],
                "body_base64": base64.b64encode(body).decode("ascii"),
                "body_text": text,
                "time": time.time(),
                "connection": connection,
                "tls_resumed": resumed,
            }
        )

    def entries(self, service=None, path=None):
        return [
            e
            for e in self._entries
            if (service is None or e["service"] == service) and (path is None or e["path"] == path)
        ]

    def clear(self) -> None:
        self._entries.clear()
