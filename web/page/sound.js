// Sound: the clips arrive as samples; Web Audio starts on the first touch, as browsers ask.
function pageSound() {
  const clips = new Map();  // name -> {samples, rate, buffer}
  const playing = new Map();  // source -> node
  let audio = null, master = null, volume = 1;
  function start() {
    if (audio) { if (audio.state === 'suspended' && !document.hidden) audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    master = audio.createGain();
    master.gain.value = volume;
    master.connect(audio.destination);
  }
  function bufferOf(clip) {
    if (!clip.buffer) {
      clip.buffer = audio.createBuffer(1, Math.max(1, clip.samples.length), clip.rate);
      const out = clip.buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; ++i) out[i] = clip.samples[i] / 32768;
    }
    return clip.buffer;
  }
  function stopClip(source) {
    const node = playing.get(source);
    if (!node) return;
    playing.delete(source);
    try { node.stop(); } catch (e) { /* already over */ }
  }
  function playClip(source, name, gain) {
    stopClip(source);
    const clip = clips.get(name);
    if (!audio || !clip || document.hidden) return;
    const node = audio.createBufferSource();
    node.buffer = bufferOf(clip);
    const g = audio.createGain();
    g.gain.value = gain;
    node.connect(g).connect(master);
    node.onended = () => { if (playing.get(source) === node) playing.delete(source); };
    playing.set(source, node);
    node.start();
  }
  function silence() {
    for (const source of [...playing.keys()]) stopClip(source);
    if (audio && audio.state === 'running') audio.suspend();
  }

  return {
    start, playClip, stopClip, silence,
    addClip: (name, samples, rate) => clips.set(name, { samples, rate, buffer: null }),
    setVolume: (v) => { volume = v; if (master) master.gain.value = v; },
    resume: () => { if (audio) audio.resume(); },
  };
}
