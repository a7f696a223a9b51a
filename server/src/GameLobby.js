// The lobby: every client's connection to the server while it is online. It lists the race rooms
// of the client's game version ("rooms", then "+" and "-" as they change) and tells the server's
// clock ("time").
const { LobbyRoom } = require("@colyseus/core");

class GameLobby extends LobbyRoom {
  async onCreate(options) {
    await super.onCreate(options);
    this.onMessage("time", (client, message) => {
      const t = message && typeof message.t === "number" ? message.t : 0;
      client.send("time", { t, server: Date.now() / 1000 });
    });
    // A fresh list on request; the filter stays the one set at joining.
    this.onMessage("filter", (client) => {
      const options = this.clientOptions[client.sessionId];
      if (options) client.send("rooms", this.filterItemsForClient(options));
    });
  }

  onJoin(client, options) {
    const version = options && typeof options.gameVersion === "string" ? options.gameVersion : "";
    // Only race rooms of the same game version are listed, whatever filter the client asks for.
    super.onJoin(client, { filter: { name: "race", metadata: { gameVersion: version } } });
  }
}

module.exports = { GameLobby };
