// Before the program starts: its saves and settings come back from the browser's local storage
// (one entry per file, the bytes one to a character; engine/backends/web/web_library.js).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  var prefix = 'idiom-arcade:/data/';
  var storage;
  try {
    storage = window.localStorage;
  } catch (err) {
    console.error('[Web] The browser keeps no local storage here: progress lasts only while the page is open');
    return;
  }
  for (var i = 0; i < storage.length; ++i) {
    var key = storage.key(i);
    if (!key || key.indexOf(prefix) !== 0) continue;
    var name = key.substring(prefix.length);
    if (!name || name.indexOf('/') >= 0 || name === '.' || name === '..') continue;
    var text = storage.getItem(key) || '';
    var bytes = new Uint8Array(text.length);
    for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 255;
    FS.writeFile('/data/' + name, bytes);
  }
});
