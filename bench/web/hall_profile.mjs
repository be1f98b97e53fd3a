// Where the leading page's thread goes under 1000 pings a second from ever
// new ids, at full speed: Chromium's sampling profiler over 5 s while the
// page plays "Flicker + Stern", the share of each function's own time
// ("(idle)" the thread's rest, "(program)" the browser's own work).
//   ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/hall_profile.mjs
import * as hall from '../../panel/web/hall_protocol.mjs';
import { connectClient, flood, freePort, openHallPage, roomOf, startBroker, studentsLink } from '../../tests/web/hall_support.mjs';
import { button, launch } from '../../tests/web/support.mjs';

const kSeconds = 5;

async function main() {
  const port = await freePort();
  const broker = await startBroker(port);
  const browser = await launch();
  let stranger = null;
  let stopPings = () => {};
  try {
    const leading = await openHallPage(browser, broker.leaderUrl);
    const link = await studentsLink(leading.page);
    const room = roomOf(link);
    await button(leading.page, 'Flicker + Stern').click();
    stranger = connectClient('ws://127.0.0.1:' + port + '/');
    await new Promise((resolve) => stranger.once('connect', resolve));
    const strangersKey = hall.makeFollowerKey().publicKeyHex;
    stopPings = flood(stranger, 1000, (client) => client.publish(
      hall.topics.ping(room, hall.randomFollowerId()), hall.pingPayload(hall.randomNonce(), strangersKey)));
    const cdp = await leading.context.newCDPSession(leading.page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await cdp.send('Profiler.start');
    await new Promise((resolve) => setTimeout(resolve, kSeconds * 1000));
    const { profile } = await cdp.send('Profiler.stop');
    const nodes = new Map(profile.nodes.map((node) => [node.id, node.callFrame]));
    const shares = new Map();
    for (const id of profile.samples) {
      const { functionName, lineNumber } = nodes.get(id);
      const name = (functionName || '(anonymous)') + (lineNumber >= 0 ? ' line ' + (lineNumber + 1) : '');
      shares.set(name, (shares.get(name) || 0) + 1);
    }
    console.log('leader under 1000 pings a second from new ids, ' + kSeconds + ' s sampled:');
    for (const [name, count] of [...shares].sort((a, b) => b[1] - a[1]).slice(0, 15)) {
      console.log(`${((100 * count) / profile.samples.length).toFixed(1).padStart(5)} %  ${name}`);
    }
  } finally {
    stopPings();
    if (stranger) stranger.end(true);
    await browser.close();
    await broker.stop();
  }
}

await main();
