// Runs before main in the web build's page. It turns the page's address into the game's
// command line (?autopilot&seed=3 is `--autopilot --seed 3`), takes the page's Web Lock
// of the data directory (one tab per directory), mounts the directory on IndexedDB and
// loads it, all before main: no owner loads its save before the saved files are there.
// Module.mowfieldPersist writes the directory back; WebPage.cpp calls it after every
// durable write and at every pause. Module.whenPersisted() resolves once every write
// asked for so far has reached IndexedDB (the page's tests wait on it).
(function () {
  // Under node (a benchmark of the page's build) the command line is node's own.
  var inPage = typeof location !== 'undefined' && typeof window !== 'undefined';
  var query = inPage ? new URLSearchParams(location.search) : new URLSearchParams();
  var dataDir = query.get('data-dir') || '/mowfield';
  if (inPage) {
    var args = Module['arguments'] || [];
    query.forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    if (!query.has('data-dir')) args.push('--data-dir', dataDir);
    Module['arguments'] = args;
  }

  var syncing = false, again = false, waiting = [];
  function settle() {
    if (syncing || again) return;
    var w = waiting; waiting = [];
    w.forEach(function (resolve) { resolve(); });
  }
  Module['mowfieldPersist'] = function () {
    if (Module['mowfieldLock'] === 'elsewhere') return;  // the other tab's files, not ours
    if (typeof indexedDB === 'undefined') return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (e) {
      syncing = false;
      if (e) err('mowfield: saving the data directory to IndexedDB failed: ' + e);
      if (again) { again = false; Module['mowfieldPersist'](); } else settle();
    });
  };
  Module['whenPersisted'] = function () {
    return new Promise(function (resolve) { waiting.push(resolve); settle(); });
  };
  // The page may show this its own way (web/shell.html does); otherwise the canvas gives
  // way to a line of text.
  Module['mowfieldShowBlocked'] = Module['mowfieldShowBlocked'] || function (text) {
    if (typeof document === 'undefined') return;
    var note = document.createElement('p');
    note.id = 'mowfield-blocked';
    note.textContent = text || 'Mowfield is already open in another tab. Close it there to play here.';
    document.body.appendChild(note);
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.display = 'none';
  };

  // Sound starts at the first touch. A browser lets audio start only inside a user's
  // gesture, and touchstart is none: on a phone the first one is the touch's end (the
  // OpenAL library's own unlock listens to touchstart, whose end SDL then swallows). The
  // game never waits for it: until then its sources play into a context that is still
  // suspended.
  Module['mowfieldAudioState'] = function () {
    var states = [];
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx) states.push(c.audioCtx.state);
      }
    }
    return states;
  };
  if (typeof window !== 'undefined') {
    var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    var unlock = function () {
      if (typeof AL === 'undefined' || !AL.contexts) return;
      var waiting = false;
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') {
          waiting = true;
          c.audioCtx.resume();
        }
      }
      if (!waiting && Object.keys(AL.contexts).length) {
        gestures.forEach(function (type) { window.removeEventListener(type, unlock, true); });
      }
    };
    gestures.forEach(function (type) { window.addEventListener(type, unlock, true); });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('mowfield-data');
    function load() {
      FS.mkdirTree(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      FS.syncfs(true, function (e) {
        if (e) err('mowfield: loading the data directory from IndexedDB failed: ' + e);
        removeRunDependency('mowfield-data');
      });
    }
    if (typeof indexedDB === 'undefined') {
      // Under node (a benchmark of the page's build): the directory stays in memory.
      Module['mowfieldLock'] = 'unavailable';
      FS.mkdirTree(dataDir);
      removeRunDependency('mowfield-data');
      return;
    }
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks) {
      Module['mowfieldLock'] = 'unavailable';
      load();
      return;
    }
    locks.request('mowfield:' + dataDir, { ifAvailable: true }, function (lock) {
      if (!lock) {
        Module['mowfieldLock'] = 'elsewhere';
        removeRunDependency('mowfield-data');
        return undefined;
      }
      Module['mowfieldLock'] = 'held';
      load();
      // Held until the tab goes: the browser lets go of it however the page ends.
      return new Promise(function (release) { Module['mowfieldReleaseLock'] = release; });
    });
  });
})();
