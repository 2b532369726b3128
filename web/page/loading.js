// Loading: whether this browser can play at all, the files fetched with a progress bar, the
// page's lines in the player's language, and the one message of a page that cannot play.
function pageLoading() {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const message = document.getElementById('message');

  // The loading line, the turn card and a refused link in the player's language, as the game
  // keeps it (Chinese until the player picks another, known once the saved game is read); the
  // failure messages say both, for whoever reads.
  const pageTexts = {
    zh: {
      loading: '加载中…', turn: '请把手机横过来',
      twice: (name) => '链接里的 ' + name + ' 出现了不止一次。',
      badValue: (name, value, want) => '链接里的 ' + name + '=' + value + ' 不对：' + want + '。',
      wholeSeed: '应为 0 或更大的整数', wholeFrames: '应为 1 到 2147483647 的整数',
      fixedStep: '只能是 fixed', introOne: '只能是 1', nameScene: '应为场景的名字',
      ownSite: '输入脚本只能来自本站', aDay: '应为 1970-01-01 起的日期, 写作 YYYY-MM-DD',
    },
    en: {
      loading: 'Loading…', turn: 'Turn your phone sideways to play',
      twice: (name) => 'The link gives ' + name + ' more than once.',
      badValue: (name, value, want) => 'The link\'s ' + name + '=' + value + ' is refused: ' + want + '.',
      wholeSeed: 'it must be a whole number 0 or more', wholeFrames: 'it must be a whole number from 1 to 2147483647',
      fixedStep: 'it can only be fixed', introOne: 'it can only be 1', nameScene: 'it must name a scene',
      ownSite: 'an input script is taken only from this site', aDay: 'it must be a day as YYYY-MM-DD from 1970-01-01',
    },
  };
  let says = pageTexts.zh;
  function speak(language) {
    says = pageTexts[language] || pageTexts.zh;
    status.textContent = says.loading;
    document.getElementById('turnText').textContent = says.turn;
  }

  let readyResolve, readyReject;
  const ready = new Promise((resolve, reject) => { readyResolve = resolve; readyReject = reject; });
  ready.catch(() => {});
  let failedAlready = false;

  function fail(line) {
    if (failedAlready) return;
    failedAlready = true;
    console.error(line);
    loading.hidden = true;
    message.hidden = false;
    message.textContent = line;
    readyReject(new Error(line));
  }

  function browserCanPlay() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('这个浏览器不支持 WebAssembly，游戏无法运行。\nThis browser has no WebAssembly: the game cannot run here.');
      return false;
    }
    // The game is built with WebAssembly's own exceptions (a try and a catch_all in this module);
    // an engine older than them could not even compile it.
    const tryCatch = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
      10, 8, 1, 6, 0, 6, 64, 25, 11, 11]);
    if (!WebAssembly.validate(tryCatch)) {
      fail('这个浏览器太旧，游戏无法运行：请更新浏览器。\nThis browser\'s WebAssembly has no exceptions: update the browser to play.');
      return false;
    }
    return true;
  }

  // Every file counted by its bytes as it arrives.
  const progress = new Map();
  function showProgress() {
    let got = 0, total = 0;
    for (const p of progress.values()) { got += p.got; total += p.total || p.got; }
    fill.style.width = (total ? Math.min(100, (100 * got) / total) : 0) + '%';
  }
  async function fetchWithProgress(url, expected, how) {
    let response;
    try {
      response = await fetch(url, how);
    } catch (e) {
      throw new Error('无法加载 ' + url + '：请检查网络后重新加载。\nCould not load ' + url + ' (no connection): check the network and reload.');
    }
    if (!response.ok) {
      throw new Error('无法加载 ' + url + '（' + response.status + '）。\nCould not load ' + url + ' (' + response.status + ' ' + response.statusText + '): reload the page.');
    }
    // A compressed file's length is not what the reader counts.
    const encoded = response.headers.get('content-encoding');
    const total = expected || (encoded ? 0 : Number(response.headers.get('content-length'))) || 0;
    const entry = { got: 0, total };
    progress.set(url, entry);
    if (!response.body || !response.body.getReader) {
      const data = new Uint8Array(await response.arrayBuffer());
      entry.got = entry.total = data.length;
      showProgress();
      return data;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      entry.got += value.length;
      showProgress();
    }
    const data = new Uint8Array(entry.got);
    let at = 0;
    for (const c of chunks) { data.set(c, at); at += c.length; }
    entry.total = entry.got;
    showProgress();
    return data;
  }

  return {
    ready,
    shown: () => readyResolve(),
    fail,
    failed: () => failedAlready,
    browserCanPlay,
    fetchWithProgress,
    speak,
    says: () => says,
    loaded: () => { status.textContent = ''; },
    started: () => { loading.hidden = true; },
  };
}
