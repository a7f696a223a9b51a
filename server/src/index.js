// The room server of the multiplayer race: `npm start` listens on PORT (default 2567). With
// REDIS_URL set, several processes share their rooms through Redis; each then needs its own
// PUBLIC_ADDRESS (host:port) so that clients reach the process that holds their room.
const { Server, ServerError, matchMaker } = require("@colyseus/core");
const { WebSocketTransport } = require("@colyseus/ws-transport");
const { GameLobby } = require("./GameLobby");
const { RaceRoom, ErrorCode } = require("./RaceRoom");
const rules = require("./rules");

const port = Number(process.env.PORT || 2567);
const host = process.env.HOST || "0.0.0.0";

const options = {
  transport: new WebSocketTransport({ pingInterval: 3000, pingMaxRetries: 3, maxPayload: 64 * 1024 }),
  greet: false,
};
if (process.env.PUBLIC_ADDRESS) options.publicAddress = process.env.PUBLIC_ADDRESS;
if (process.env.REDIS_URL) {
  const { RedisPresence } = require("@colyseus/redis-presence");
  const { RedisDriver } = require("@colyseus/redis-driver");
  options.presence = new RedisPresence(process.env.REDIS_URL);
  options.driver = new RedisDriver(process.env.REDIS_URL);
}

// Joining a race room by name that is full, closed or not there says which of the three it is.
const invoke = matchMaker.controller.invokeMethod.bind(matchMaker.controller);
matchMaker.controller.invokeMethod = async (method, roomName, clientOptions = {}, auth) => {
  try {
    return await invoke(method, roomName, clientOptions, auth);
  } catch (e) {
    if (roomName !== "race" || (method !== "join" && method !== "joinOrCreate")) throw e;
    const name = rules.cleanRoomName(clientOptions && clientOptions.roomName);
    const [room] = await matchMaker.query({ name: "race", roomName: name });
    if (room && room.metadata && room.metadata.open === false) {
      throw new ServerError(ErrorCode.GameClosed, `The room '${name}' is closed`);
    }
    if (room && room.clients >= room.maxClients) throw new ServerError(ErrorCode.GameFull, `The room '${name}' is full`);
    if (!room && method === "join") throw new ServerError(ErrorCode.GameDoesNotExist, `No room named '${name}'`);
    throw e;
  }
};

const server = new Server(options);
server.define("lobby", GameLobby);
server.define("race", RaceRoom).filterBy(["roomName", "gameVersion"]).enableRealtimeListing();

server.listen(port, host).then(() => {
  console.log(`room server listening on ${host}:${port}${process.env.REDIS_URL ? " (shared through Redis)" : ""}`);
});

process.on("uncaughtException", (e) => console.error("uncaught:", e && e.stack));
process.on("unhandledRejection", (e) => console.error("unhandled:", e && e.stack));
