// The baseline of the network bench: a bare WebSocket server that sends every frame straight back.
// Usage: NODE_PATH=server/node_modules node bench/net_echo_server.js PORT
const { WebSocketServer } = require("ws");

const port = Number(process.argv[2] || 2568);
const wss = new WebSocketServer({ host: "127.0.0.1", port });
wss.on("connection", (ws) => ws.on("message", (data, isBinary) => ws.send(data, { binary: isBinary })));
wss.on("listening", () => console.log(`echo server listening on 127.0.0.1:${port}`));
