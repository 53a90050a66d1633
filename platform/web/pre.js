// The page's side of the game's files, run before the game starts: the save folder is kept in the
// browser's storage (IndexedDB). It is read in before the game starts, and the game asks for it to
// be written back after every save (Module.persistSaves).
var kestravaSaveFolder = '/save';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(kestravaSaveFolder);
  FS.mount(IDBFS, {}, kestravaSaveFolder);
  addRunDependency('kestrava-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('kestrava: the saved progress cannot be read from the browser: ' + err);
    removeRunDependency('kestrava-save');
  });
});

// One copy at a time; a save that comes in while one runs is copied by one more run after it.
var kestravaPersisting = false, kestravaPersistAgain = false;
Module['persistSaves'] = function () {
  if (kestravaPersisting) {
    kestravaPersistAgain = true;
    return;
  }
  kestravaPersisting = true;
  FS.syncfs(false, function (err) {
    kestravaPersisting = false;
    if (err) console.error('kestrava: the progress cannot be kept in the browser: ' + err);
    else Module['savesPersisted'] = (Module['savesPersisted'] || 0) + 1;
    if (kestravaPersistAgain) {
      kestravaPersistAgain = false;
      Module['persistSaves']();
    }
  });
};
