// A guest on the framework's own JavaScript client, for the game's tests: it joins a race room the
// game's clients made, tries what a guest may not do, then raises event 6 and leaves.
// Usage: node server/tools/js-guest.js URL ROOM_NAME GAME_VERSION
const { Client } = require("colyseus.js");

(async () => {
  const [url, roomName, gameVersion] = process.argv.slice(2);
  const room = await new Client(url).join("race", { roomName, gameVersion, nickName: "JsGuest" });
  const refused = [];
  let snapshot = null;
  room.onMessage("*", (type, body) => {
    if (type === "room") snapshot = body;
    if (type === "refused") refused.push(body.op);
  });
  const until = async (condition) => {
    // The game's test waits for this guest with a limit of its own; this one only ends a guest
    // that would wait forever.
    const deadline = Date.now() + 60000;
    while (!condition()) {
      if (Date.now() > deadline) throw new Error("timed out");
      await new Promise((r) => setTimeout(r, 5));
    }
  };
  await until(() => snapshot);
  const master = snapshot.master;
  room.send("ev", { code: 5, data: "from js", sender: master, to: 0 });
  room.send("props", { actor: master, props: { LastScore: 1 } });
  room.send("flags", { open: false });
  room.send("scene", { index: 1 });
  room.send("spawn", { path: "Net/TestDrone", pos: [0, 0, 0], rot: [0, 0, 0, 1], views: [master * 1000 + 1] });
  room.send("ev", { code: 300 });
  await until(() => refused.length === 4);
  room.send("ev", { code: 6, data: refused.join(","), to: 0 });
  await new Promise((r) => setTimeout(r, 50));
  await room.leave();
  console.log(`refused: ${refused.join(",")}`);
  process.exit(0);
})().catch((e) => {
  console.error(e && e.stack);
  process.exit(1);
});
