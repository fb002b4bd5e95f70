'use strict';
// The browser test reads the balance and the cut from the save files on IndexedDB through
// saves.js: it must read the game's own streams (the samples the save tests pin) and refuse
// what is not one.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const { readRoot } = require('./saves');

const SAMPLES = path.resolve(__dirname, '..', 'data', 'nrbf-samples');
const read = (name) => readRoot(fs.readFileSync(path.join(SAMPLES, name)));

test('the root record of each kind of save file', () => {
  const cases = [
    ['ui.dat', 'SaveDataUI', { totalMoney: 1234, currentLvlTrimmer: 4, currentLvlSizeMower: 3 }],
    ['player.dat', 'SaveDataPlayer', { levelCharacter: 3, findKey: true }],
    ['zones.dat', 'ZonesData', { levelBuildIndex: 4, number: 5, number2: 2, positions: null, length2: null }],
    ['collection.dat', 'SaveDataCollection', { addedListItems: null }],
  ];
  for (const [file, className, members] of cases) {
    const root = read(file);
    assert.equal(root.className, className, file);
    for (const [name, value] of Object.entries(members)) assert.equal(root.members[name], value, `${file}: ${name}`);
  }
});

test('a stream that is not a save, or ends early, is refused with a reason', () => {
  const ui = fs.readFileSync(path.join(SAMPLES, 'ui.dat'));
  assert.throws(() => readRoot(Buffer.from('{"totalMoney": 5}')), /not a save stream/);
  assert.throws(() => readRoot(ui.subarray(0, ui.length - 20)), /ends at/);
  assert.throws(() => readRoot(Buffer.alloc(0)), /ends at/);
});
