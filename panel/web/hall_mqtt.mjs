// The lecture hall's MQTT client: MQTT 3.1.1 over the browser's WebSocket,
// with only what the hall uses (a clean session, subscriptions and
// publications at QoS 0, retained states, keep-alive, reconnecting). A
// general client is most of the page's script and decodes every message
// through layers of streams; a flood of pings is cheaper here.
//
// connectBroker(url, options) returns a client at once and connects in the
// background, with a new client id at every connection (one a stranger
// learnt is no use to it the next time); it says 'connect' on every accepted
// connection (subscribing again to what was asked), 'message' (topic,
// payload bytes), 'close' when a connection ends or could not be made and
// 'offline' when it is about to try again, every reconnectPeriod ms, until
// end(). What is published while no connection is up is dropped: the hall
// asks and says again on 'connect'.
const kConnect = 1, kConnAck = 2, kPublish = 3, kPubAck = 4, kSubscribe = 8, kPingReq = 12;
const kDisconnect = 14;
// The hall's packets are small (its messages are under 1 KB); a larger one,
// which a broker that does not bound them may pass from a stranger, is
// skipped as it arrives, without being gathered, and the connection stays.
export const kLargestPacket = 4096;

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { fatal: true });

function remainingLength(length) {
  const bytes = [];
  do {
    let byte = length % 128;
    length = Math.floor(length / 128);
    if (length > 0) byte |= 0x80;
    bytes.push(byte);
  } while (length > 0);
  return bytes;
}

function utf8String(text) {
  const bytes = encoder.encode(text);
  return [bytes.length >> 8, bytes.length & 0xff, ...bytes];
}

// One packet: its type and flags, its length, its body.
export function packet(type, flags, body) {
  const length = remainingLength(body.length);
  const bytes = new Uint8Array(1 + length.length + body.length);
  bytes[0] = (type << 4) | flags;
  bytes.set(length, 1);
  bytes.set(body, 1 + length.length);
  return bytes;
}

// A clean session; with `username` and `password`, a broker's account.
export function connectPacket(clientId, keepaliveSeconds, { username = null, password = null } = {}) {
  const flags = 0x02 | (username !== null ? 0x80 : 0) | (password !== null ? 0x40 : 0);
  return packet(kConnect, 0, [
    ...utf8String('MQTT'), 4, flags, keepaliveSeconds >> 8, keepaliveSeconds & 0xff, ...utf8String(clientId),
    ...(username !== null ? utf8String(username) : []), ...(password !== null ? utf8String(password) : []),
  ]);
}

export function subscribePacket(id, topics) {
  return packet(kSubscribe, 0x02, [id >> 8, id & 0xff, ...topics.flatMap((topic) => [...utf8String(topic), 0])]);
}

export function publishPacket(topic, payload, retain) {
  const bytes = typeof payload === 'string' ? encoder.encode(payload) : payload;
  const head = utf8String(topic);
  const body = new Uint8Array(head.length + bytes.length);
  body.set(head, 0);
  body.set(bytes, head.length);
  return packet(kPublish, retain ? 1 : 0, body);
}

const kNothing = new Uint8Array(0);

// Packets out of a stream of bytes that arrives in pieces of any size.
export class PacketReader {
  constructor() {
    this.pending = kNothing;
    this.skipping = 0;  // bytes still to pass of a packet too large
    this.skipped = 0;  // packets skipped so far
  }

  // The whole packets `bytes` completes, as { type, flags, body }; a packet
  // larger than kLargestPacket is passed over as its bytes come. Throws at
  // a malformed length, after which the stream cannot be read on.
  add(bytes) {
    if (this.skipping > 0) {
      const passed = Math.min(this.skipping, bytes.length);
      this.skipping -= passed;
      bytes = bytes.subarray(passed);
    }
    // Most pieces are whole packets: joined to nothing, they are read where they are.
    let joined = bytes;
    if (this.pending.length) {
      joined = new Uint8Array(this.pending.length + bytes.length);
      joined.set(this.pending, 0);
      joined.set(bytes, this.pending.length);
    }
    const packets = [];
    let at = 0;
    for (;;) {
      const header = this.header(joined, at);
      if (!header) break;
      if (header.length > kLargestPacket) {
        this.skipped += 1;
        const here = Math.min(header.length, joined.length - header.end);
        this.skipping = header.length - here;
        at = header.end + here;
        continue;
      }
      if (header.end + header.length > joined.length) break;
      packets.push({ type: joined[at] >> 4, flags: joined[at] & 0x0f,
                     body: joined.subarray(header.end, header.end + header.length) });
      at = header.end + header.length;
    }
    this.pending = at < joined.length ? joined.slice(at) : kNothing;
    return packets;
  }

  header(bytes, at) {
    let length = 0;
    for (let k = 0; k < 4; k++) {
      const index = at + 1 + k;
      if (index >= bytes.length) return null;
      length += (bytes[index] & 0x7f) * 128 ** k;
      if ((bytes[index] & 0x80) === 0) return { end: index + 1, length };
    }
    throw new Error('malformed MQTT length');
  }
}

// A PUBLISH's topic and payload (QoS 1 and 2 carry a packet id after the
// topic, which is answered for QoS 1); null when the body is too short.
export function publication(flags, body) {
  if (body.length < 2) return null;
  const topicLength = (body[0] << 8) | body[1];
  const qos = (flags >> 1) & 3;
  const idLength = qos > 0 ? 2 : 0;
  if (body.length < 2 + topicLength + idLength) return null;
  let topic;
  try {
    topic = decoder.decode(body.subarray(2, 2 + topicLength));
  } catch {
    return null;
  }
  const id = qos > 0 ? (body[2 + topicLength] << 8) | body[3 + topicLength] : null;
  return { topic, qos, id, payload: body.slice(2 + topicLength + idLength) };
}

const randomClientId = () => 'ondrava-' + Array.from(crypto.getRandomValues(new Uint8Array(12)),
  (byte) => byte.toString(16).padStart(2, '0')).join('');

class HallMqttClient {
  constructor(url, { keepalive = 10, connectTimeout = 4000, reconnectPeriod = 1000, username = null,
                     password = null } = {}) {
    this.url = url;
    this.keepalive = keepalive;
    this.connectTimeout = connectTimeout;
    this.reconnectPeriod = reconnectPeriod;
    this.account = { username, password };
    this.clientId = null;
    this.connections = 0;  // accepted so far
    this.listeners = new Map();
    this.topics = [];
    this.connected = false;
    this.ended = false;
    this.nextId = 1;
    this.open();
  }

  on(event, listener) {
    if (!this.listeners.has(event)) this.listeners.set(event, []);
    this.listeners.get(event).push(listener);
    return this;
  }

  once(event, listener) {
    const once = (...args) => {
      this.listeners.set(event, this.listeners.get(event).filter((l) => l !== once));
      listener(...args);
    };
    return this.on(event, once);
  }

  emit(event, ...args) {
    for (const listener of [...(this.listeners.get(event) || [])]) listener(...args);
  }

  subscribe(topics) {
    const list = Array.isArray(topics) ? topics : [topics];
    this.topics.push(...list);
    if (this.connected) this.send(subscribePacket(this.packetId(), list));
    return this;
  }

  publish(topic, payload, { retain = false } = {}) {
    if (this.connected) this.send(publishPacket(topic, payload, retain));
    return this;
  }

  // Ends the connection and every attempt to make one; `force` skips the
  // DISCONNECT that tells the broker it was meant (no difference to the hall).
  end(force = false) {
    if (this.ended) return;
    this.ended = true;
    if (!force && this.connected) this.send(packet(kDisconnect, 0, []));
    this.drop();
  }

  open() {
    const socket = new WebSocket(this.url, 'mqtt');
    socket.binaryType = 'arraybuffer';
    this.socket = socket;
    this.reader = new PacketReader();
    this.heard = true;
    this.clientId = randomClientId();
    this.timeout = setTimeout(() => this.lost(socket), this.connectTimeout);
    socket.onopen = () => socket.send(connectPacket(this.clientId, this.keepalive, this.account));
    socket.onmessage = (event) => this.arrived(socket, new Uint8Array(event.data));
    socket.onclose = () => this.lost(socket);
    socket.onerror = () => this.lost(socket);
  }

  arrived(socket, bytes) {
    if (socket !== this.socket) return;
    let packets;
    try {
      packets = this.reader.add(bytes);
    } catch {
      this.lost(socket);
      return;
    }
    this.heard = true;
    for (const { type, flags, body } of packets) {
      if (socket !== this.socket) return;
      if (type === kConnAck) this.accepted(socket, body);
      else if (type === kPublish) this.published(flags, body);
    }
  }

  accepted(socket, body) {
    if (body.length < 2 || body[1] !== 0) {
      this.lost(socket);
      return;
    }
    clearTimeout(this.timeout);
    this.connected = true;
    if (this.topics.length) this.send(subscribePacket(this.packetId(), this.topics));
    this.pinger = setInterval(() => this.ping(socket), this.keepalive * 1000);
    this.connections += 1;
    this.emit('connect');
  }

  published(flags, body) {
    const message = publication(flags, body);
    if (!message) return;
    if (message.qos === 1) this.send(packet(kPubAck, 0, [message.id >> 8, message.id & 0xff]));
    this.emit('message', message.topic, message.payload);
  }

  // A broker that said nothing for a whole keep-alive period is gone.
  ping(socket) {
    if (!this.heard) {
      this.lost(socket);
      return;
    }
    this.heard = false;
    this.send(packet(kPingReq, 0, []));
  }

  send(bytes) {
    if (this.socket && this.socket.readyState === WebSocket.OPEN) this.socket.send(bytes);
  }

  packetId() {
    const id = this.nextId;
    this.nextId = (this.nextId % 65535) + 1;
    return id;
  }

  lost(socket) {
    if (socket !== this.socket) return;
    this.drop();
    this.emit('close');
    if (this.ended) return;
    this.emit('offline');
    this.retry = setTimeout(() => {
      if (!this.ended) this.open();
    }, this.reconnectPeriod);
  }

  // The connection closed and forgotten: nothing of it reaches the hall any more.
  drop() {
    clearTimeout(this.timeout);
    clearTimeout(this.retry);
    clearInterval(this.pinger);
    this.connected = false;
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      socket.onopen = socket.onmessage = socket.onclose = socket.onerror = null;
      if (socket.readyState === WebSocket.CONNECTING || socket.readyState === WebSocket.OPEN) socket.close();
    }
  }
}

export function connectBroker(url, options) {
  return new HallMqttClient(url, options);
}
