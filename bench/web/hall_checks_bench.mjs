// What each step of the hall's protocol costs in JavaScript (the page's own
// code under node, one core): what a follower spends on a stranger's forged
// answer and state, beside the signature check it would cost; what the
// leader spends on a new follower's key, on an answer and on a state. The
// median of 9 rounds of 200 each, in microseconds.
//   node bench/web/hall_checks_bench.mjs
import * as hall from '../../panel/web/hall_protocol.mjs';

const kRounds = 9;
const kEach = 200;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Microseconds a call of `step(k)`, the median round's.
function timed(step) {
  for (let k = 0; k < kEach; k++) step(k);
  const rounds = [];
  for (let r = 0; r < kRounds; r++) {
    const start = performance.now();
    for (let k = 0; k < kEach; k++) step(k);
    rounds.push(((performance.now() - start) * 1000) / kEach);
  }
  return median(rounds);
}

const leader = hall.makeLeaderKey();
const follower = hall.makeFollowerKey();
const id = hall.randomFollowerId();
const agreed = leader.agree(id, follower.publicKeyHex);
const trusted = {};
const keyOf = () => hall.followerAgreed(follower, leader.agreeingKeyHex, leader.room, id);
const followersKey = keyOf();
const state = { animation: 3, frames: 16, delay: 40, mode: 2, seed: 1, frame: -1 };
const said = { seq: 7, state };
const genuine = hall.answerPayload(leader, agreed, { nonce: 'n'.repeat(16), received: 1 }, 2, said);
// Only the MAC wrong, as a stranger who copies everything else can make it.
const forgedAnswer = 'cd'.repeat(16) + genuine.slice(32);
const sealedState = hall.sealed(leader, { seq: 8, t: 1, ...state, ended: false });
const forgedState = sealedState.replace(/"s":"[0-9a-f]+"/, '"s":"' + 'ab'.repeat(64) + '"');
const candidate = hall.endCandidate(hall.sealed(leader, { seq: 9, t: 1, ...state, ended: true }), leader.room);
const nonces = Array.from({ length: kEach }, () => hall.randomNonce());

const figures = [
  ['follower: a forged answer refused (its MAC)', timed(() => hall.answerOf(forgedAnswer, leader.room, trusted, () => followersKey))],
  ['follower: a forged state glanced at (a sign to ask)', timed(() => hall.stateGlance(forgedState))],
  ['follower: a signature checked (an end)', timed(() => hall.verified(candidate))],
  ['follower: its key agreed with the leader (once)', timed(keyOf)],
  ['leader: a new follower\'s key agreed', timed(() => leader.agree(id, follower.publicKeyHex))],
  ['leader: an answer under its MAC', timed((k) => hall.answerPayload(leader, agreed, { nonce: nonces[k], received: 1 }, 2, said))],
  ['leader: a state signed', timed((k) => hall.sealed(leader, { seq: k + 1, t: 1, ...state, ended: false }))],
];
for (const [what, us] of figures) console.log(`${what}: ${us.toFixed(1)} µs`);
