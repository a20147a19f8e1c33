// Browser side of the game's platform layer: persistent saves, the page being hidden, sound.
//
// The data directory is an IndexedDB-backed folder. It is read in before the game starts, so the
// store opens on what the player had. The game writes its files as on any disk; making a folder
// durable asks for one copy-out to IndexedDB, which runs in the background: one at a time, and a
// request that arrives meanwhile starts one more afterwards, so the newest files always get there.
var QUORVANE_DATA = '/persistent';
Module['arguments'] = Module['arguments'] || ['--data-dir', QUORVANE_DATA];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(QUORVANE_DATA);
  FS.mount(IDBFS, {}, QUORVANE_DATA);
  addRunDependency('quorvane-saves');
  FS.syncfs(true, function (error) {
    if (error) err('Saved games could not be read: ' + error);
    removeRunDependency('quorvane-saves');
  });
});

var quorvaneSave = { busy: false, again: false, done: 0, failed: 0 };
Module['persist'] = function () {
  if (quorvaneSave.busy) {
    quorvaneSave.again = true;
    return;
  }
  quorvaneSave.busy = true;
  FS.syncfs(false, function (error) {
    quorvaneSave.busy = false;
    if (error) {
      quorvaneSave.failed++;
      err('Saving to the browser storage failed: ' + error);
    } else {
      quorvaneSave.done++;
    }
    if (quorvaneSave.again) {
      quorvaneSave.again = false;
      Module['persist']();
    }
  });
};
// True when every write-out asked for has reached IndexedDB.
Module['savesSettled'] = function () { return !quorvaneSave.busy && !quorvaneSave.again; };
Module['saveCounts'] = function () { return { done: quorvaneSave.done, failed: quorvaneSave.failed }; };

// The game state as --dump-state prints it.
Module['dumpState'] = function () { return JSON.parse(UTF8ToString(Module['_quorvane_dump_state']())); };
Module['frameCount'] = function () { return Module['_quorvane_frame_count'](); };
Module['drawCalls'] = function () { return [Module['_quorvane_draw_calls'](), Module['_quorvane_gpu_draws']()]; };

// Hidden (another app, the lock screen, a closing tab): everything stored goes out now, and the
// sound stops until the page is back.
function quorvaneAudioContext() { return Module['SDL2'] && Module['SDL2'].audioContext; }
function quorvaneHidden() {
  if (Module['_quorvane_page_hidden'] && runtimeInitialized) Module['_quorvane_page_hidden']();
  Module['persist']();
  var ctx = quorvaneAudioContext();
  if (ctx && ctx.state === 'running') ctx.suspend();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') {
    quorvaneHidden();
  } else {
    var ctx = quorvaneAudioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
});
window.addEventListener('pagehide', quorvaneHidden);
// Browsers keep sound off until the player touches the page; the first touch starts it.
['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var ctx = quorvaneAudioContext();
    if (ctx && ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume();
  }, { passive: true });
});
