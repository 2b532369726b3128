// The link's values (the page's query), each checked as the command line checks its flags: the
// first value that is wrong, or one given twice, is the one line the page shows instead of the
// game, in the player's language.
function pageLink(params) {
  function read(says) {
    const link = { seed: null, date: null, scene: null, input: null, fixedStep: false, frameLimit: Infinity, intro: false };
    const checks = {
      seed: (v) => (/^[0-9]{1,20}$/.test(v) && (v.length < 20 || v <= '18446744073709551615') ? ((link.seed = v), null) : says.wholeSeed),
      // A day of the calendar, as the game reads it: the shift of that day on any day.
      date: (v) => {
        const day = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(v) ? new Date(v + 'T00:00:00Z') : null;
        const real = day && !isNaN(day) && day.toISOString().slice(0, 10) === v && v >= '1970-01-01';
        return real ? ((link.date = v), null) : says.aDay;
      },
      scene: (v) => (v.length > 0 ? ((link.scene = v), null) : says.nameScene),
      // An input script plays what the player did not do: only one from this site.
      input: (v) => {
        let url = null;
        try { url = new URL(v, location.href); } catch (e) { /* not a link at all */ }
        if (!url || url.origin !== location.origin) return says.ownSite;
        link.input = url.href;
        return null;
      },
      step: (v) => (v === 'fixed' ? ((link.fixedStep = true), null) : says.fixedStep),
      frames: (v) => (/^[0-9]{1,10}$/.test(v) && Number(v) >= 1 && Number(v) <= 2147483647 ? ((link.frameLimit = Number(v)), null) : says.wholeFrames),
      intro: (v) => (v === '1' ? ((link.intro = true), null) : says.introOne),
    };
    for (const name of Object.keys(checks)) {
      const values = params.getAll(name);
      if (values.length > 1) return { refused: says.twice(name) };
      if (values.length === 0) continue;
      const why = checks[name](values[0]);
      if (why) return { refused: says.badValue(name, values[0], why) };
    }
    return link;
  }
  // The game's arguments for what the link asks. A page that plays an input script plays it on a
  // throwaway store of its own (the game sees to that), never on the player's saved game.
  function argumentsOf(link) {
    const out = [];
    if (link.seed !== null) out.push('--seed', link.seed);
    if (link.date !== null) out.push('--date', link.date);
    if (link.scene !== null) out.push('--scene', link.scene);
    if (link.input) out.push('--input', '/input.txt');
    if (link.intro) out.push('--intro');
    return out;
  }
  return { read, argumentsOf };
}
