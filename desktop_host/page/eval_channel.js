// The page half of the two-way channel of evaluated scripts. The host wraps
// each script in a function that receives a channel named `veltra`; the
// script reads what the host pushes with `await veltra.recv()` and pushes
// values out with `veltra.send(value)`. The host reaches a running script's
// channel by its query id through window.getQuery(id).

window.__msg_queues = window.__msg_queues || [];

class QueryParams {
  constructor(id, method, data) {
    this.id = id;
    this.data = { method, data };
  }
}

function veltraPostQuery(params) {
  window.ipc.postMessage(JSON.stringify({ method: "query", params }));
}

window.finalizationRegistry =
  window.finalizationRegistry || new FinalizationRegistry(({ id }) => veltraPostQuery(new QueryParams(id, "drop")));

// Values in arrival order; a reader waits when none is there.
class Channel {
  constructor() {
    this.pending = [];
    this.waiting = [];
  }

  send(data) {
    if (this.waiting.length > 0) this.waiting.shift()(data);
    else this.pending.push(data);
  }

  recv() {
    return new Promise((resolve) => {
      if (this.pending.length > 0) resolve(this.pending.shift());
      else this.waiting.push(resolve);
    });
  }
}

class WeakVeltraChannel {
  constructor(channel) {
    this.inner = new WeakRef(channel);
  }

  hostSend(data) {
    this.inner.deref()?.hostSend(data);
  }

  hostRecv() {
    return this.inner.deref()?.hostRecv();
  }
}

class VeltraChannel {
  weak() {
    return new WeakVeltraChannel(this);
  }
}

class NativeVeltraChannel extends VeltraChannel {
  constructor(request_id) {
    super();
    this.host_to_page = new Channel();
    this.request_id = request_id;
    window.__msg_queues[request_id] = this;
    window.finalizationRegistry.register(this, { id: request_id });
  }

  async recv() {
    return await this.host_to_page.recv();
  }

  send(data) {
    veltraPostQuery(new QueryParams(this.request_id, "send", data));
  }

  hostSend(data) {
    this.host_to_page.send(data);
  }

  hostRecv() {}

  close() {
    window.__msg_queues[this.request_id] = null;
  }
}

window.createQuery = (request_id) => new NativeVeltraChannel(request_id);
window.getQuery = (request_id) => window.__msg_queues[request_id];
