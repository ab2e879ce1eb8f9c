// Before the program starts: the saves and settings come back from the browser's storage.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('idiom-data');
  FS.syncfs(true, function(err) {
    if (err) console.error('[Web] Could not read the saves from the browser\'s storage: ' + err);
    removeRunDependency('idiom-data');
  });
});
