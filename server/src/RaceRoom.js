// A race room of up to four players. It relays what members send (property changes, remote
// calls, events, scene loads, spawns and state streams), stamping every relayed message with
// its real sender, and decides who may do what: a player changes only its own properties, only
// the master opens, closes or hides the room or loads a scene for everyone, views belong to whoever
// spawned them, capacity and the open flag hold.
const { Room, ServerError, matchMaker, Protocol } = require("@colyseus/core");
const { decode } = require("@colyseus/schema");
const { unpack } = require("@colyseus/msgpackr");
const rules = require("./rules");

const MAX_PLAYERS = 4;
const ErrorCode = {
  GameIdAlreadyExists: 32766,
  GameFull: 32765,
  GameClosed: 32764,
  GameDoesNotExist: 32758,
};
const Receivers = { Others: 0, All: 1, MasterClient: 2 };

const now = () => Date.now() / 1000;

class RaceRoom extends Room {
  async onCreate(options) {
    const name = rules.cleanRoomName(options.roomName) || `Room ${this.roomId}`;
    const gameVersion = typeof options.gameVersion === "string" ? options.gameVersion : "";
    const existing = await matchMaker.query({ name: this.roomName, roomName: name });
    if (existing.length > 0) {
      throw new ServerError(ErrorCode.GameIdAlreadyExists, `A room named '${name}' already exists`);
    }
    const wanted = rules.isInt(options.maxPlayers) && options.maxPlayers > 0 ? options.maxPlayers : MAX_PLAYERS;
    this.maxClients = Math.min(Math.max(wanted, 1), MAX_PLAYERS);
    this.name = name;
    this.gameVersion = gameVersion;
    this.open = options.isOpen !== false;
    this.visible = options.isVisible !== false;
    this.broadcastProps = options.broadcastProps !== false;
    this.members = new Map(); // sessionId -> { actor, nick, props, client }
    this.nextActor = 1;
    this.master = 0;
    this.scene = -1;
    this.spawns = [];
    this.created = false;
    this.listing.roomName = name;
    this.listing.gameVersion = gameVersion;
    await this.setMetadata({ roomName: name, gameVersion, open: this.open });
    if (!this.visible) await this.setPrivate(true);
    if (!this.open) await this.lock();

    this.onMessage("*", (client, type, message) => this.route(client, type, message));
  }

  onJoin(client, options) {
    // A seat reserved before the room closed or filled up is not honoured.
    if (!this.open) throw new ServerError(ErrorCode.GameClosed, `The room '${this.name}' is closed`);
    if (this.members.size >= this.maxClients) throw new ServerError(ErrorCode.GameFull, `The room '${this.name}' is full`);
    if ((options && options.gameVersion) !== this.gameVersion) {
      throw new ServerError(ErrorCode.GameDoesNotExist, `No room named '${this.name}' for this game version`);
    }
    const actor = this.nextActor++;
    const member = { actor, nick: rules.cleanNickname(options && options.nickName), props: {}, client };
    this.members.set(client.sessionId, member);
    if (this.master === 0) this.master = actor;
    const created = !this.created;
    this.created = true;
    client.send("room", {
      actor,
      created,
      name: this.name,
      max: this.maxClients,
      open: this.open,
      visible: this.visible,
      broadcastProps: this.broadcastProps,
      master: this.master,
      scene: this.scene,
      players: [...this.members.values()].map((m) => ({ actor: m.actor, nick: m.nick, props: m.props })),
      spawns: this.spawns,
    });
    this.broadcast("+p", { actor, nick: member.nick, props: {} }, { except: client });
  }

  onLeave(client) {
    const member = this.members.get(client.sessionId);
    if (!member) return;
    this.members.delete(client.sessionId);
    this.spawns = this.spawns.filter((s) => s.owner !== member.actor);
    if (this.members.size === 0) return;
    this.broadcast("-p", { actor: member.actor });
    if (this.master === member.actor) {
      // The member who has been in the room longest takes over.
      this.master = Math.min(...[...this.members.values()].map((m) => m.actor));
      this.broadcast("master", { actor: this.master });
    }
  }

  // Frames that do not decode are dropped here, before the framework would close the sender's
  // connection over them.
  _onMessage(client, buffer) {
    try {
      if (!buffer || buffer.length < 1) throw new Error("empty frame");
      const code = buffer[0];
      if (code === Protocol.ROOM_DATA) {
        const it = { offset: 1 };
        if (buffer.length < 2) throw new Error("no message type");
        const type = decode.stringCheck(buffer, it) ? decode.string(buffer, it) : decode.number(buffer, it);
        if (it.offset > buffer.length || (typeof type !== "string" && typeof type !== "number")) {
          throw new Error("no message type");
        }
        if (buffer.length > it.offset) unpack(buffer.subarray(it.offset, buffer.length));
      } else if (code !== Protocol.JOIN_ROOM && code !== Protocol.LEAVE_ROOM) {
        throw new Error(`frame kind ${code}`);
      }
    } catch (e) {
      this.log(`dropped a malformed frame from ${this.who(client)}: ${e.message}`);
      return;
    }
    super._onMessage(client, buffer);
  }

  route(client, type, body) {
    const member = this.members.get(client.sessionId);
    if (!member) return;
    try {
      if (!rules.isTable(body)) rules.malformed("the body is no table");
      const handler = RaceRoom.handlers[type];
      if (!handler) rules.malformed("unknown message");
      handler.call(this, member, body);
    } catch (e) {
      if (e instanceof rules.Refused) {
        this.log(`refused '${type}' from ${this.who(client)}: ${e.message}`);
        client.send("refused", { op: String(type), reason: e.message });
      } else if (e instanceof rules.Malformed) {
        this.log(`dropped a malformed '${type}' message from ${this.who(client)}: ${e.message}`);
      } else {
        this.log(`error on '${type}' from ${this.who(client)}: ${e && e.stack}`);
      }
    }
  }

  // The listing carries the flags before the lobby hears of the change.
  async publishFlags() {
    await this.setMetadata({ open: this.open });
    if (this.open) await this.unlock();
    else await this.lock();
    await this.setPrivate(!this.visible);
  }

  // Encoded once for the whole room.
  toAll(type, body, exceptActor = 0) {
    const except = [...this.members.values()].find((m) => m.actor === exceptActor);
    this.broadcast(type, body, except ? { except: except.client } : undefined);
  }

  toMaster(type, body) {
    for (const m of this.members.values()) if (m.actor === this.master) m.client.send(type, body);
  }

  who(client) {
    const m = this.members.get(client.sessionId);
    return m ? `actor ${m.actor}` : `session ${client.sessionId}`;
  }

  log(line) {
    console.log(`[race ${this.name}] ${line}`);
  }
}

RaceRoom.handlers = {
  props(member, body) {
    if (body.actor !== undefined && body.actor !== null && !rules.isInt(body.actor)) rules.malformed("actor is no number");
    if (!rules.isTable(body.props)) rules.malformed("props is no table");
    if (body.actor !== undefined && body.actor !== null && body.actor !== member.actor) {
      rules.refused("a player sets only its own properties");
    }
    const entries = Object.entries(body.props);
    if (entries.some(([k]) => k.length > rules.MAX_KEY_LENGTH)) rules.malformed("a property key is too long");
    const keys = new Set(Object.keys(member.props));
    for (const [k, v] of entries) {
      if (v === null || v === undefined) keys.delete(k);
      else keys.add(k);
    }
    if (keys.size > rules.MAX_PROPERTIES) rules.refused(`at most ${rules.MAX_PROPERTIES} properties per player`);
    for (const [k, v] of entries) {
      if (v === null || v === undefined) delete member.props[k];
      else member.props[k] = v;
    }
    this.toAll("props", { actor: member.actor, props: body.props }, this.broadcastProps ? 0 : member.actor);
  },

  flags(member, body) {
    const { open, visible } = body;
    if ((open !== undefined && typeof open !== "boolean") || (visible !== undefined && typeof visible !== "boolean")) {
      rules.malformed("flags are truth values");
    }
    if (member.actor !== this.master) rules.refused("only the master client opens, closes or hides the room");
    if (open !== undefined) this.open = open;
    if (visible !== undefined) this.visible = visible;
    this.toAll("flags", { open: this.open, visible: this.visible });
    this.publishFlags().catch((e) => this.log(`could not publish the room's flags: ${e && e.message}`));
  },

  rpc(member, body) {
    const { view, method, args, to } = body;
    if (!rules.isInt(view) || typeof method !== "string" || method.length === 0 || method.length > rules.MAX_METHOD_LENGTH ||
        (args !== undefined && args !== null && !Array.isArray(args)) || (to !== undefined && !rules.isInt(to))) {
      rules.malformed("needs view, method and args");
    }
    const out = { sender: member.actor, view, method, args: args || [], ts: now() };
    if (to === Receivers.MasterClient) {
      if (this.master !== member.actor) this.toMaster("rpc", out);
    } else {
      this.toAll("rpc", out, member.actor);
    }
  },

  ev(member, body) {
    const { code, data, to } = body;
    if (!rules.isInt(code) || code < 0 || code > 255 || (to !== undefined && !rules.isInt(to))) {
      rules.malformed("event codes are one byte");
    }
    const out = { sender: member.actor, code, data: data === undefined ? null : data, ts: now() };
    if (to === Receivers.All) this.toAll("ev", out);
    else if (to === Receivers.MasterClient) this.toMaster("ev", out);
    else this.toAll("ev", out, member.actor);
  },

  scene(member, body) {
    if (!rules.isInt(body.index) || body.index < 0) rules.malformed("no scene index");
    if (member.actor !== this.master) rules.refused("only the master client loads a scene for the room");
    this.scene = body.index;
    // What was spawned in the old scene went with it.
    this.spawns = [];
    this.toAll("scene", { index: this.scene }, member.actor);
  },

  spawn(member, body) {
    const { path, pos, rot, views, data, group } = body;
    if (typeof path !== "string" || path.length === 0 || path.length > 256 || !rules.isNumberList(pos, 3) ||
        !rules.isNumberList(rot, 4) || !Array.isArray(views) || views.length === 0 || views.length > 64 ||
        (data !== undefined && data !== null && !Array.isArray(data))) {
      rules.malformed("needs path, pos, rot and views");
    }
    for (const id of views) {
      if (!rules.isInt(id) || id < rules.VIEWS_PER_ACTOR || !rules.ownsView(this, member.actor, id)) {
        rules.refused("view ids belong to the player who spawns");
      }
      if (this.spawns.some((s) => s.views.includes(id))) rules.refused("view id in use");
    }
    const out = { owner: member.actor, path, pos, rot, views, data: data || [], group: rules.isInt(group) ? group : 0, ts: now() };
    this.spawns.push(out);
    this.toAll("spawn", out, member.actor);
  },

  destroy(member, body) {
    if (!Array.isArray(body.views)) rules.malformed("needs views");
    const gone = [];
    for (const id of body.views) {
      const index = this.spawns.findIndex((s) => s.views[0] === id);
      if (index < 0) continue;
      if (this.spawns[index].owner !== member.actor) rules.refused("only the owner destroys what it spawned");
      this.spawns.splice(index, 1);
      gone.push(id);
    }
    if (gone.length > 0) this.toAll("destroy", { views: gone }, member.actor);
  },

  s(member, body) {
    if (!Array.isArray(body.views)) rules.malformed("needs views");
    const kept = [];
    for (const entry of body.views) {
      if (!Array.isArray(entry) || entry.length !== 2 || !rules.isInt(entry[0]) || !Array.isArray(entry[1])) {
        rules.malformed("entries are [view, values]");
      }
      if (rules.ownsView(this, member.actor, entry[0])) kept.push(entry);
    }
    if (kept.length !== body.views.length) this.log(`dropped state of views actor ${member.actor} does not own`);
    if (kept.length > 0) this.toAll("s", { sender: member.actor, ts: now(), views: kept }, member.actor);
  },
};

module.exports = { RaceRoom, ErrorCode };
