// The game's stored settings and saved state live in files under the home folder, as on the
// desktop. In a page that folder is memory only, so its small files are copied into the
// browser's local storage: read back before the game starts, written whenever they change.
(function () {
  var prefix = 'vezevizeror:';
  var kept = ['/home/web_user/.config', '/home/web_user/.local/share'];
  var last = {};

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function walk(dir, out) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return; }
    names.forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name, stat = FS.stat(path);
      if (FS.isDir(stat.mode)) walk(path, out);
      else if (stat.size <= 65536) out.push(path);
    });
  }
  function save() {
    var files = [];
    kept.forEach(function (dir) { walk(dir, files); });
    var present = {};
    files.forEach(function (path) {
      present[path] = true;
      try {
        var text = toBase64(FS.readFile(path));
        if (last[path] !== text) { localStorage.setItem(prefix + path, text); last[path] = text; }
      } catch (e) { console.warn('settings not kept: ' + path + ': ' + e); }
    });
    Object.keys(last).forEach(function (path) {
      if (!present[path]) { localStorage.removeItem(prefix + path); delete last[path]; }
    });
  }
  function restore() {
    for (var i = 0; i < localStorage.length; i++) {
      var key = localStorage.key(i);
      if (key.indexOf(prefix) !== 0) continue;
      var path = key.substring(prefix.length);
      try {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, fromBase64(localStorage.getItem(key)));
        last[path] = localStorage.getItem(key);
      } catch (e) { console.warn('stored setting not read back: ' + path + ': ' + e); }
    }
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    try { restore(); } catch (e) { console.warn('stored settings unavailable: ' + e); }
    setInterval(function () { try { save(); } catch (e) {} }, 500);
    addEventListener('pagehide', save);
    document.addEventListener('visibilitychange', save);
  });
})();
