// The page's service worker. It keeps the page's files, so that after one visit the game opens
// and plays with no network, and it gives every answer of the page's own server the headers
// that isolate the page from other sites (the game's threads need them; most static hosts do
// not send them). The network is asked first, so an update of the page is what the next visit
// gets, and its files replace the kept ones; only when the network fails is the kept copy used.
// The build writes the page's version below: a new version is a new worker, which drops the
// files of the old one.
var version = '/*VZ_VERSION*/';
var kept = 'vezevizeror-' + version;
var files = /*VZ_FILES*/[];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kept).then(function (cache) {
    return cache.addAll(files);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('vezevizeror-') === 0 && name !== kept;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  var headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, {status: response.status,
                                      statusText: response.statusText, headers: headers});
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address with options (?--scene ...) is the same page.
  var key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href
                                        : request.url.split('?')[0];
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok && files.indexOf(new URL(key).pathname.split('/').pop()) >= 0) {
      var copy = response.clone();
      caches.open(kept).then(function (cache) { return cache.put(key, copy); });
    }
    return isolated(response);
  }, function () {
    return caches.open(kept).then(function (cache) {
      return cache.match(key);
    }).then(function (found) {
      return isolated(found) || Response.error();
    });
  }));
});
