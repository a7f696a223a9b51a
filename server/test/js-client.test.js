// The framework's own JavaScript client joins our rooms and meets the same checks as the game's
// client: the server never trusts that a client is ours.
const test = require("node:test");
const assert = require("node:assert");
const { Client } = require("colyseus.js");
const { startServer, until } = require("./helpers");

const version = { gameVersion: "1.0" };

// A race-room member that records what it hears.
async function member(url, method, name, nick, extra = {}) {
  const client = new Client(url);
  const room = await client[method]("race", { roomName: name, nickName: nick, ...version, ...extra });
  const heard = [];
  room.onMessage("*", (type, body) => heard.push({ type, body }));
  await until(() => heard.some((m) => m.type === "room"), `${nick} to hear the room`);
  const snapshot = heard.find((m) => m.type === "room").body;
  return { client, room, heard, actor: snapshot.actor, snapshot, of: (type) => heard.filter((m) => m.type === type) };
}

let server;
test.before(async () => {
  server = await startServer();
});
test.after(async () => {
  await server.stop();
});

test("the lobby lists race rooms of the same game version", async () => {
  const lobby = await new Client(server.url).joinOrCreate("lobby", { ...version, nickName: "Watcher" });
  const updates = [];
  lobby.onMessage("rooms", (rooms) => updates.push(...rooms));
  lobby.onMessage("+", ([, listing]) => updates.push(listing));
  lobby.onMessage("-", () => {});
  const a = await member(server.url, "create", "Listed", "Ace");
  await member(server.url, "create", "OtherVersion", "Bee", { gameVersion: "2.0" });
  await until(() => updates.some((l) => l.metadata.roomName === "Listed" && l.clients === 1), "the room listed");
  await new Promise((r) => setTimeout(r, 100));
  assert.ok(!updates.some((l) => l.metadata.roomName === "OtherVersion"));
  await a.room.leave();
  await lobby.leave();
});

test("senders are stamped by the server, whatever the message says", async () => {
  const a = await member(server.url, "create", "Stamps", "Ace");
  const b = await member(server.url, "join", "Stamps", "Bee");
  b.room.send("ev", { code: 5, data: "hi", sender: a.actor, to: 0 });
  b.room.send("rpc", { view: 1, method: "RPC_ChangeReadyState", args: [a.actor, true], sender: a.actor, to: 2 });
  b.room.send("props", { props: { who: "me" }, sender: a.actor });
  await until(() => a.of("ev").length === 1 && a.of("rpc").length === 1 && a.of("props").length === 1, "the relays");
  assert.strictEqual(a.of("ev")[0].body.sender, b.actor);
  assert.strictEqual(a.of("rpc")[0].body.sender, b.actor);
  assert.strictEqual(a.of("props")[0].body.actor, b.actor);
  await b.room.leave();
  await a.room.leave();
});

test("a guest may not set someone else's properties, close the room or load a scene", async () => {
  const a = await member(server.url, "create", "Guest", "Ace");
  const b = await member(server.url, "join", "Guest", "Bee");
  b.room.send("props", { actor: a.actor, props: { LastScore: 1 } });
  b.room.send("flags", { open: false });
  b.room.send("scene", { index: 1 });
  await until(() => b.of("refused").length === 3, "three refusals");
  assert.deepStrictEqual(b.of("refused").map((m) => m.body.op), ["props", "flags", "scene"]);
  b.room.send("ev", { code: 1, data: ["marker"] });
  await until(() => a.of("ev").length === 1, "the marker");
  assert.strictEqual(a.of("props").length, 0);
  assert.strictEqual(a.of("flags").length, 0);
  assert.strictEqual(a.of("scene").length, 0);
  // The master may.
  a.room.send("scene", { index: 1 });
  await until(() => b.of("scene").length === 1, "the scene load");
  await b.room.leave();
  await a.room.leave();
});

test("a fifth player and a closed room are refused", async () => {
  const members = [await member(server.url, "create", "Full", "P1")];
  for (let i = 2; i <= 4; i++) members.push(await member(server.url, "join", "Full", `P${i}`));
  await assert.rejects(member(server.url, "join", "Full", "P5"));
  const full = await server_listing("Full");
  assert.strictEqual(full.clients, 4);
  // Even knowing the room's id.
  await assert.rejects(new Client(server.url).joinById(full.roomId, { nickName: "P5", ...version }));

  const c = await member(server.url, "create", "Closed", "Ace");
  c.room.send("flags", { open: false });
  await until(() => c.of("flags").length === 1, "the room to close");
  await new Promise((r) => setTimeout(r, 50));
  await assert.rejects(member(server.url, "join", "Closed", "Bee"));
  const closed = await server_listing("Closed");
  await assert.rejects(new Client(server.url).joinById(closed.roomId, { nickName: "Bee", ...version }));
  for (const m of [...members, c]) await m.room.leave();
});

test("malformed messages are dropped, and their sender stays in the room", async () => {
  const a = await member(server.url, "create", "Junk", "Ace");
  const b = await member(server.url, "join", "Junk", "Bee");
  b.room.send("ev", "just text");
  b.room.send("ev", { code: 300 });
  b.room.send("rpc", { view: "x" });
  b.room.send("spawn", { path: "", pos: 1 });
  b.room.send("s", { views: [[1]] });
  b.room.send("no-such-thing", {});
  b.room.send(42, { code: 1 });
  b.room.sendBytes("ev", new Uint8Array([1, 2, 3]));
  b.room.connection.send(new Uint8Array([13, 0xa2, 0x65, 0x76, 0xc1]));
  b.room.connection.send(new Uint8Array([99, 1, 2]));
  b.room.send("ev", { code: 9, data: "still here" });
  await until(() => a.of("ev").length === 1, "the event after the junk");
  assert.strictEqual(a.of("ev")[0].body.data, "still here");
  assert.ok(server.running());
  assert.match(server.output(), /dropped a malformed frame/);
  assert.match(server.output(), /dropped a malformed 'ev' message/);
  await b.room.leave();
  await a.room.leave();
});

test("view ids belong to whoever spawns them", async () => {
  const a = await member(server.url, "create", "Views", "Ace");
  const b = await member(server.url, "join", "Views", "Bee");
  b.room.send("spawn", { path: "Drones/Racer", pos: [0, 0, 0], rot: [0, 0, 0, 1], views: [a.actor * 1000 + 1] });
  b.room.send("s", { views: [[a.actor * 1000 + 1, [1, 2, 3]]] });
  b.room.send("spawn", { path: "Drones/Racer", pos: [0, 0, 0], rot: [0, 0, 0, 1], views: [b.actor * 1000 + 1] });
  await until(() => a.of("spawn").length === 1 && b.of("refused").length === 1, "one spawn, one refusal");
  assert.strictEqual(a.of("spawn")[0].body.owner, b.actor);
  await new Promise((r) => setTimeout(r, 50));
  assert.strictEqual(a.of("s").length, 0);
  await b.room.leave();
  await a.room.leave();
});

async function server_listing(name) {
  const lobby = await new Client(server.url).joinOrCreate("lobby", version);
  const rooms = await new Promise((resolve) => lobby.onMessage("rooms", resolve));
  lobby.onMessage("+", () => {});
  lobby.onMessage("-", () => {});
  await lobby.leave();
  // Full and closed rooms are still listed, locked.
  const listing = rooms.find((l) => l.metadata.roomName === name);
  assert.ok(listing, `a listing for ${name}`);
  assert.strictEqual(listing.locked, true);
  return listing;
}
