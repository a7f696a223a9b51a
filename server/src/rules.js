// What a member may send to a race room, and the shape each message must have. Anything else is
// dropped and logged; a client is never trusted to be one of ours.

const VIEWS_PER_ACTOR = 1000;
const MAX_METHOD_LENGTH = 64;
const MAX_NICKNAME_LENGTH = 32;
// A player's properties stay small: this many keys, each this long at most.
const MAX_PROPERTIES = 64;
const MAX_KEY_LENGTH = 64;

const isInt = (v) => Number.isInteger(v);
const isTable = (v) => v !== null && typeof v === "object" && !Array.isArray(v) && !(v instanceof Uint8Array);
const isNumberList = (v, n) => Array.isArray(v) && v.length === n && v.every((x) => typeof x === "number" && Number.isFinite(x));

// A nickname is text of at most 32 characters without control characters.
function cleanNickname(value) {
  const text = typeof value === "string" ? value : "";
  const clean = Array.from(text.replace(/[\u0000-\u001f\u007f]/g, "")).slice(0, MAX_NICKNAME_LENGTH).join("");
  return clean.length > 0 ? clean : "Player";
}

function cleanRoomName(value) {
  if (typeof value !== "string") return "";
  return Array.from(value.replace(/[\u0000-\u001f\u007f]/g, "")).slice(0, 64).join("");
}

// Views below 1000 are placed in the scene and speak for the master; the others belong to the
// player whose actor number leads their id.
function ownsView(room, actor, viewId) {
  if (!isInt(viewId) || viewId <= 0) return false;
  if (viewId < VIEWS_PER_ACTOR) return actor === room.master;
  return Math.floor(viewId / VIEWS_PER_ACTOR) === actor && viewId % VIEWS_PER_ACTOR !== 0;
}

class Malformed extends Error {}
class Refused extends Error {}

const malformed = (why) => {
  throw new Malformed(why);
};
const refused = (why) => {
  throw new Refused(why);
};

module.exports = {
  MAX_PROPERTIES,
  MAX_KEY_LENGTH,
  VIEWS_PER_ACTOR,
  MAX_METHOD_LENGTH,
  isInt,
  isTable,
  isNumberList,
  cleanNickname,
  cleanRoomName,
  ownsView,
  Malformed,
  Refused,
  malformed,
  refused,
};
