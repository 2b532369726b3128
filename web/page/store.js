// The saved game on the page: texts by key in the browser's IndexedDB, read whole before the game
// starts. The game decides each change inside one of the database's own transactions, which the
// browser runs one at a time across every window of the game: a grant adds to what another
// window saved a moment before, and a purchase another window made first is refused. (The
// browser's localStorage cannot do this: each window reads a copy of its own that learns of the
// other windows' writes a little later, under a lock too.) The other windows' changes reach this
// one's copy through a broadcast.
function pageStore() {
  const dbName = 'bunstack';
  const table = 'keys';
  const usable = 0, refused = 1, full = 2;

  function request(r) {
    return new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  }
  function finished(t) {
    return new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onabort = t.onerror = () => reject(t.error || new Error('the transaction was stopped'));
    });
  }
  const noRoom = (e) => e && (e.name === 'QuotaExceededError' || /quota/i.test(e.message || ''));

  // What the game's store asks of the page (see BrowserStorage): the saved game as read, and
  // changes decided in turn. `mainKey` is the saved game's key, the one other windows change.
  function made(db, cache, access, mainKey) {
    let game = null;  // the Module, once the game runs
    let waiting = 0;
    let changesDone = 0;
    const channel = db && window.BroadcastChannel ? new BroadcastChannel('bunstack.store') : null;
    // Another window saved: read what is stored now, unless a change of ours came back meanwhile.
    if (channel) {
      channel.onmessage = () => {
        const since = changesDone;
        request(db.transaction(table, 'readonly').objectStore(table).get(mainKey)).then((value) => {
          if (since === changesDone) cache.set(mainKey, typeof value === 'string' ? value : null);
        }, () => {});
      };
    }
    function text(value) {
      if (value === null) return 0;
      const n = game.lengthBytesUTF8(value) + 1;
      const at = game._malloc(n);
      game.stringToUTF8(value, at, n);
      return at;
    }
    function decide(id, stored) {
      const at = text(stored);
      const out = game._bunstack_store_decide(id, at);
      if (at) game._free(at);
      if (!out) return null;
      const verdict = game.UTF8ToString(out);
      game._free(out);
      return verdict;
    }
    function done(id, outcome, stored) {
      const at = text(stored);
      game._bunstack_store_done(id, outcome, at);
      if (at) game._free(at);
    }
    return {
      attach(module) { game = module; },
      access: () => access,
      read: (key) => (cache.has(key) ? cache.get(key) : null),
      // A whole value (the copy of a damaged saved game kept aside).
      write(key, value) {
        if (!db || access !== usable) return false;
        cache.set(key, value);
        const t = db.transaction(table, 'readwrite');
        t.objectStore(table).put(value, key);
        finished(t).catch((e) => console.error('prefs: could not keep \'' + key + '\' (' + (e && e.message) + ')'));
        return true;
      },
      // Change `id` of the game: decided on what is stored when its turn comes. Transactions of
      // one window on one table run in the order they were made.
      change(key, id) {
        ++waiting;
        let outcome = 0, now = null;
        let t;
        try {
          t = db.transaction(table, 'readwrite');
        } catch (e) {
          --waiting;
          done(id, 2, cache.has(key) ? cache.get(key) : null);
          return;
        }
        const keys = t.objectStore(table);
        const get = keys.get(key);
        get.onsuccess = () => {
          now = typeof get.result === 'string' ? get.result : null;
          const verdict = decide(id, now);
          if (verdict === null) { outcome = 1; return; }
          if (verdict !== '') { keys.put(verdict, key); now = verdict; }
        };
        finished(t).then(() => {
          --waiting;
          ++changesDone;
          cache.set(key, now);
          if (channel && outcome === 0) channel.postMessage(key);
          done(id, outcome, now);
        }, (e) => {
          --waiting;
          if (!noRoom(e)) console.error('prefs: a change could not be saved (' + (e && e.message) + ')');
          done(id, 2, cache.has(key) ? cache.get(key) : null);
        });
      },
      // Changes asked for and not yet decided (for the tests).
      waiting: () => waiting,
      // The language the saved game names, for the page's own lines before the game's tables.
      language() {
        try {
          const saved = JSON.parse(cache.get(mainKey));
          const entry = saved && saved.entries && saved.entries.language;
          return Array.isArray(entry) && entry[1] === 'en' ? 'en' : 'zh';
        } catch (e) {
          return 'zh';
        }
      },
    };
  }

  // Opens the database and reads every key. A saved game an earlier version of the page kept in
  // localStorage is taken over once, when the database holds none. Storage the browser refuses
  // (private browsing) gives `refused`; storage with no room left reads and gives `full`.
  async function open(mainKey) {
    const cache = new Map();
    let db;
    try {
      const r = indexedDB.open(dbName, 1);
      r.onupgradeneeded = () => r.result.createObjectStore(table);
      db = await request(r);
    } catch (e) {
      return made(null, cache, refused, mainKey);
    }
    let earlier = null;
    try { earlier = localStorage.getItem(mainKey); } catch (e) { /* none there */ }
    let access = usable;
    try {
      const t = db.transaction(table, 'readwrite');
      const keys = t.objectStore(table);
      const all = await Promise.all([request(keys.getAllKeys()), request(keys.getAll())]);
      all[0].forEach((k, i) => { if (typeof all[1][i] === 'string') cache.set(String(k), all[1][i]); });
      if (!cache.has(mainKey) && earlier !== null) {
        keys.put(earlier, mainKey);
        cache.set(mainKey, earlier);
      }
      await finished(t);
    } catch (e) {
      if (!noRoom(e)) return made(null, cache, refused, mainKey);
      access = full;
    }
    // Room for a change: a small write that is taken back at once.
    if (access === usable) {
      try {
        const t = db.transaction(table, 'readwrite');
        t.objectStore(table).put('x'.repeat(4096), mainKey + '.room');
        t.objectStore(table).delete(mainKey + '.room');
        await finished(t);
      } catch (e) {
        access = noRoom(e) ? full : refused;
      }
    }
    return made(db, cache, access, mainKey);
  }

  return { open };
}
