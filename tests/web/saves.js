'use strict';
// Reads what the browser test needs from the game's save files: the primitive members of a
// file's root record (the balance in "/dataUI.dat", the cut-point counter in a grass file).
// Only the stream's first records are read: header, library, then the root class with its
// member types; a member that refers to another record is reported as null.

const PRIMITIVE_SIZE = { 1: 1, 2: 1, 6: 8, 7: 2, 8: 4, 9: 8, 10: 1, 11: 4, 12: 8, 14: 2, 15: 4, 16: 8 };

function reader(bytes) {
  const buf = Buffer.from(bytes);
  let pos = 0;
  const need = (n) => {
    if (pos + n > buf.length) throw new Error(`save stream ends at ${buf.length}, wanted ${n} more bytes at ${pos}`);
  };
  const r = {
    u8() { need(1); return buf[pos++]; },
    i32() { need(4); const v = buf.readInt32LE(pos); pos += 4; return v; },
    string() {
      let len = 0;
      for (let shift = 0; ; shift += 7) {
        const b = r.u8();
        len |= (b & 0x7f) << shift;
        if (!(b & 0x80)) break;
        if (shift > 28) throw new Error('bad string length');
      }
      need(len);
      const s = buf.toString('utf8', pos, pos + len);
      pos += len;
      return s;
    },
    primitive(type) {
      const size = PRIMITIVE_SIZE[type];
      if (!size) throw new Error(`primitive type ${type} not read here`);
      need(size);
      let v;
      switch (type) {
        case 1: v = buf[pos] !== 0; break;
        case 2: v = buf[pos]; break;
        case 6: v = buf.readDoubleLE(pos); break;
        case 7: v = buf.readInt16LE(pos); break;
        case 8: v = buf.readInt32LE(pos); break;
        case 9: v = Number(buf.readBigInt64LE(pos)); break;
        case 10: v = buf.readInt8(pos); break;
        case 11: v = buf.readFloatLE(pos); break;
        case 14: v = buf.readUInt16LE(pos); break;
        case 15: v = buf.readUInt32LE(pos); break;
        case 16: v = Number(buf.readBigUInt64LE(pos)); break;
        default: v = null;
      }
      pos += size;
      return v;
    },
  };
  return r;
}

// { className, members: { name: value | null } } of the stream's root record.
function readRoot(bytes) {
  const r = reader(bytes);
  if (r.u8() !== 0) throw new Error('not a save stream: no stream header');
  for (let i = 0; i < 4; i++) r.i32();
  let type = r.u8();
  while (type === 12) { r.i32(); r.string(); type = r.u8(); }
  if (type !== 5) throw new Error(`root record of type ${type}, not a class with member types`);
  r.i32();
  const className = r.string();
  const count = r.i32();
  if (count < 0 || count > 4096) throw new Error(`bad member count ${count}`);
  const names = [];
  for (let i = 0; i < count; i++) names.push(r.string());
  const kinds = [];
  for (let i = 0; i < count; i++) kinds.push(r.u8());
  const extra = kinds.map((k) => {
    if (k === 0 || k === 7) return r.u8();
    if (k === 3) return r.string();
    if (k === 4) { const name = r.string(); r.i32(); return name; }
    return null;
  });
  r.i32();
  const members = {};
  names.forEach((name, i) => {
    if (kinds[i] === 0) { members[name] = r.primitive(extra[i]); return; }
    const rec = r.u8();
    if (rec === 9) r.i32();
    else if (rec !== 10) throw new Error(`member ${name}: inline record of type ${rec} not read here`);
    members[name] = null;
  });
  return { className, members };
}

module.exports = { readRoot };
