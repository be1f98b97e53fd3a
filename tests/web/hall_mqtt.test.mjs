// The hall's MQTT client's packets, byte for byte as MQTT 3.1.1 has them,
// and the reader that gathers them from pieces of any size. (The client
// itself talks to Mosquitto in every hall test of the page.)
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { connectPacket, kLargestPacket, PacketReader, publication, publishPacket, subscribePacket }
  from '../../panel/web/hall_mqtt.mjs';

const bytes = (...values) => Uint8Array.from(values);
const text = (s) => [...new TextEncoder().encode(s)];

describe('hall mqtt', () => {
  test('packets as the protocol has them', () => {
    assert.deepEqual(connectPacket('ab', 10),
      bytes(0x10, 14, 0, 4, ...text('MQTT'), 4, 0x02, 0, 10, 0, 2, ...text('ab')));
    assert.deepEqual(connectPacket('ab', 10, { username: 'u', password: 'pw' }),
      bytes(0x10, 21, 0, 4, ...text('MQTT'), 4, 0xc2, 0, 10, 0, 2, ...text('ab'), 0, 1, ...text('u'), 0, 2, ...text('pw')));
    assert.deepEqual(subscribePacket(7, ['a/+', 'b']),
      bytes(0x82, 12, 0, 7, 0, 3, ...text('a/+'), 0, 0, 1, ...text('b'), 0));
    assert.deepEqual(publishPacket('t', 'hi', true), bytes(0x31, 5, 0, 1, ...text('t'), ...text('hi')));
    assert.deepEqual(publishPacket('t', bytes(1, 2), false), bytes(0x30, 5, 0, 1, ...text('t'), 1, 2));
    // A body of 200 bytes: the length in two bytes, the low seven bits first.
    const long = publishPacket('t', new Uint8Array(197), false);
    assert.deepEqual([...long.subarray(0, 3)], [0x30, (200 & 0x7f) | 0x80, 1]);
    assert.equal(long.length, 3 + 200);
  });

  test('packets gathered from pieces of any size, several in one piece', () => {
    const one = publishPacket('ondrava/abc/state', '{"b":"x"}', true);
    const two = publishPacket('ondrava/abc/pong/1', new Uint8Array(300), false);
    const stream = new Uint8Array([...one, ...two, 0xd0, 0]);
    for (const size of [1, 2, 3, 7, 64, stream.length]) {
      const reader = new PacketReader();
      const packets = [];
      for (let at = 0; at < stream.length; at += size) packets.push(...reader.add(stream.subarray(at, at + size)));
      assert.deepEqual(packets.map(({ type }) => type), [3, 3, 13], 'pieces of ' + size);
      const first = publication(packets[0].flags, packets[0].body);
      assert.equal(first.topic, 'ondrava/abc/state');
      assert.equal(new TextDecoder().decode(first.payload), '{"b":"x"}');
      assert.equal(publication(packets[1].flags, packets[1].body).payload.length, 300);
    }
  });

  test('a stranger\'s packet: too large, a malformed length, a short or broken topic', () => {
    // 70 000 bytes in pieces: passed over as they come, none kept, and the
    // packets around them read as ever.
    const big = publishPacket('ondrava/abc/state', new Uint8Array(70000), true);
    const small = publishPacket('ondrava/abc/state', 'ok', false);
    const stream = new Uint8Array([...small, ...big, ...small]);
    for (const size of [1, 5, 1000, stream.length]) {
      const reader = new PacketReader();
      const types = [];
      for (let at = 0; at < stream.length; at += size) {
        types.push(...reader.add(stream.subarray(at, at + size)).map(({ type }) => type));
        assert.ok(reader.pending.length <= kLargestPacket + 4, 'at most one packet\'s bytes kept, pieces of ' + size);
      }
      assert.deepEqual(types, [3, 3], 'pieces of ' + size);
      assert.equal(reader.skipped, 1);
    }
    assert.throws(() => new PacketReader().add(bytes(0x30, 0xff, 0xff, 0xff, 0xff, 0x01)), /malformed/);
    assert.equal(publication(0, bytes(0)), null);
    assert.equal(publication(0, bytes(0, 5, ...text('ab'))), null);
    assert.equal(publication(0, bytes(0, 2, 0xc3, 0x28)), null);
    // QoS 1: the packet id after the topic, not in the payload.
    assert.deepEqual(publication(0x02, bytes(0, 1, ...text('t'), 0, 9, 42)),
      { topic: 't', qos: 1, id: 9, payload: bytes(42) });
  });
});
