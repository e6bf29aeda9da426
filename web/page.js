// The page's side of the web backend (joined to zestrel.js before the runtime): the letterboxed
// canvas and its rasters (our SVG art and DejaVu Sans text, rasterised by the browser at the size
// they are shown at), Web Audio, the browser's storage, the gestures browsers want before sound,
// full screen and motion, and window.zestrel for the page's scripts and tests.
//
// Nothing from the address but a seed number is used (?seed=N); the only links opened are the
// ones the game checked against its catalogue, and only https ones.
var ZP = (function () {
  'use strict';
  var ZP = {};
  var W = 960, H = 540;
  var canvas = document.getElementById('canvas');
  var ctx = canvas.getContext('2d', { alpha: false });
  ZP.canvas = canvas;

  // --- layout: the 16:9 canvas letterboxed in the window, backed by device pixels ---
  var MAX_BACKING = 4096;
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var s = Math.min(vw / W, vh / H);
    var cw = Math.max(1, Math.floor(W * s)), ch = Math.max(1, Math.floor(H * s));
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = Math.floor((vw - cw) / 2) + 'px';
    canvas.style.top = Math.floor((vh - ch) / 2) + 'px';
    var dpr = window.devicePixelRatio || 1;
    var bw = Math.min(MAX_BACKING, Math.round(cw * dpr));
    var bh = Math.min(MAX_BACKING, Math.round(ch * dpr));
    if (canvas.width !== bw || canvas.height !== bh) {
      canvas.width = bw;
      canvas.height = bh;
      rasters.forEach(drop);
      rasters.clear();
      rasterPixels = 0;
      textRasters.forEach(function (t) { drop(t.img); });
      textRasters.clear();
      textPixels = 0;
      invalidate();
    }
  }
  function invalidate() {
    if (ZP.running) Module._zestrel_invalidate();
  }

  // --- art: assets/art/<id>/<frame>.svg from the package, as images the canvas can draw ---
  var artNames = [];
  var images = new Map(); // "id/frame" -> {img, state: 0 loading, 1 ready, 2 missing}
  var pending = 0;
  var warned = new Set();
  ZP.nameArt = function (slot, id) { artNames[slot] = id; };

  // The root element stretched to whatever box it is drawn into, with its viewBox kept (or made
  // from its width and height), as the desktop's rasteriser has it.
  function stretchable(svg) {
    var open = svg.search(/<svg[\s>]/);
    if (open < 0) return svg;
    var close = open + 4, quote = '';
    for (; close < svg.length; ++close) {
      var c = svg[close];
      if (quote) { if (c === quote) quote = ''; }
      else if (c === '"' || c === "'") quote = c;
      else if (c === '>') break;
    }
    var body = svg.slice(open + 4, close);
    var selfClosing = /\/\s*$/.test(body);
    var attrs = {}, order = [], re = /([^\s=\/]+)\s*=\s*("[^"]*"|'[^']*')/g, m;
    while ((m = re.exec(body)) !== null) {
      attrs[m[1]] = m[2].slice(1, -1);
      order.push(m[1]);
    }
    var w = parseFloat(attrs.width), h = parseFloat(attrs.height);
    if (!attrs.viewBox) {
      if (!(w > 0 && h > 0)) return svg;
      attrs.viewBox = '0 0 ' + w + ' ' + h;
      order.push('viewBox');
    }
    var vb = attrs.viewBox.split(/[\s,]+/).map(Number);
    if (!(w > 0 && h > 0)) { w = vb[2]; h = vb[3]; }
    var tag = '<svg';
    order.forEach(function (k) {
      if (k !== 'width' && k !== 'height' && k !== 'preserveAspectRatio')
        tag += ' ' + k + '="' + attrs[k] + '"';
    });
    tag += ' width="' + w + '" height="' + h + '" preserveAspectRatio="none"' +
      (selfClosing ? '/' : '');
    return svg.slice(0, open) + tag + svg.slice(close);
  }

  function readArt(id, frame) {
    if (!id || id.indexOf('..') >= 0 || id[0] === '/') return null;
    try { return FS.readFile('/art/' + id + '/' + frame + '.svg', { encoding: 'utf8' }); }
    catch (e) { return frame !== 1 ? readArt(id, 1) : null; }
  }

  function image(slot, frame) {
    var id = artNames[slot], key = id + '/' + frame;
    var entry = images.get(key);
    if (entry) return entry;
    entry = { img: null, state: 0 };
    images.set(key, entry);
    var svg = readArt(id, frame);
    if (svg === null) {
      entry.state = 2;
      if (!warned.has(id)) { warned.add(id); console.warn('zestrel: no art for ' + key); }
      return entry;
    }
    var img = new Image();
    img.src = URL.createObjectURL(new Blob([stretchable(svg)], { type: 'image/svg+xml' }));
    entry.img = img;
    ++pending;
    img.decode().then(function () { entry.state = 1; }, function () {
      entry.state = 2;
      console.warn('zestrel: cannot draw art ' + key);
    }).then(function () { --pending; invalidate(); });
    return entry;
  }
  ZP.artPending = function () { return pending; };

  // Rasters: one canvas per (art, frame, pixel size, tint), least recently drawn dropped first.
  var RASTER_BUDGET = 24 << 20; // pixels
  var rasters = new Map();
  var rasterPixels = 0;
  function hex(rgb) { return '#' + (0x1000000 + rgb).toString(16).slice(1); }
  function makeCanvas(w, h) {
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }
  // A raster is painted on a scratch canvas and kept as an image bitmap where the browser has
  // them: drawing a bitmap is several times cheaper than drawing another canvas.
  var offscreen = typeof OffscreenCanvas !== 'undefined';
  function paint(w, h, opaque, fn) {
    var c = offscreen ? new OffscreenCanvas(w, h) : makeCanvas(w, h);
    var g = c.getContext('2d', { alpha: !opaque });
    if (!g) { c = makeCanvas(w, h); g = c.getContext('2d', { alpha: !opaque }); }
    fn(g);
    return c.transferToImageBitmap ? c.transferToImageBitmap() : c;
  }
  function drop(img) { if (img.close) img.close(); }
  // opaque: art at the bottom of the frame, over the whole canvas, rasterised over black into an
  // opaque canvas (then drawing it is a plain copy, and nothing needs clearing first).
  function raster(slot, frame, w, h, tint, opaque) {
    var key = slot + '|' + frame + '|' + w + '|' + h + '|' + tint + (opaque ? '|o' : '');
    var r = rasters.get(key);
    if (r) {
      rasters.delete(key);
      rasters.set(key, r);
      return r;
    }
    var entry = image(slot, frame);
    if (entry.state !== 1) {
      if (entry.state === 0) ++frameMissing;
      return null;
    }
    r = paint(w, h, opaque, function (g) {
      g.imageSmoothingQuality = 'high';
      g.drawImage(entry.img, 0, 0, w, h);
      if (tint >= 0) {
        g.globalCompositeOperation = 'source-in';
        g.fillStyle = hex(tint);
        g.fillRect(0, 0, w, h);
      }
    });
    rasters.set(key, r);
    rasterPixels += w * h;
    ++ZP.rasterCount;
    for (var it = rasters.keys(); rasterPixels > RASTER_BUDGET && rasters.size > 1;) {
      var old = it.next().value, oc = rasters.get(old);
      rasterPixels -= oc.width * oc.height;
      rasters.delete(old);
      drop(oc);
    }
    return r;
  }
  ZP.rasterCount = 0;

  // --- text: laid out as the desktop lays it out, in DejaVu Sans ---
  var FACE = '"DejaVu Sans", "Verdana", sans-serif';
  var texts = [];
  ZP.nameText = function (slot, text) { texts[slot] = text; };
  ZP.forgetTexts = function () { texts = []; };
  var measure = makeCanvas(1, 1).getContext('2d');
  var TEXT_BUDGET = 8 << 20;
  var textRasters = new Map();
  var textPixels = 0;

  function fontOf(px, bold) { return (bold ? 'bold ' : '') + px + 'px ' + FACE; }
  function width(s) { return s ? measure.measureText(s).width : 0; }
  function codePoints(s) { return Array.from(s); }

  // Lines of text: one per '\n', and when multiline, wrapped at word ends to fit maxW (a word wider
  // than the box broken where it overflows).
  function breakLines(text, multiline, maxW) {
    var lines = [];
    text.split('\n').forEach(function (para) {
      if (!multiline || maxW <= 0) { lines.push(para); return; }
      var start = 0, first = true;
      while (first || start < para.length) {
        first = false;
        var fit = start, pos = start;
        while (pos < para.length) {
          var wordEnd = para.indexOf(' ', pos + 1);
          if (wordEnd < 0) wordEnd = para.length;
          if (width(para.slice(start, wordEnd)) > maxW) break;
          fit = pos = wordEnd;
        }
        if (fit === start && start < para.length) {
          var cps = codePoints(para.slice(start)), take = 1, acc = cps[0];
          while (take < cps.length && width(acc + cps[take]) <= maxW) acc += cps[take++];
          fit = start + acc.length;
        }
        var end = fit;
        while (end > start && para[end - 1] === ' ') --end;
        lines.push(para.slice(start, end));
        start = fit;
        while (start < para.length && para[start] === ' ') ++start;
      }
    });
    return lines;
  }

  function textRaster(text, px, flags, boxW, lead, colour, leadColour) {
    var key = text + '\u001f' + px + '|' + flags + '|' + boxW + '|' + lead + '|' + colour + '|' +
      (lead > 0 ? leadColour : '');
    var r = textRasters.get(key);
    if (r) {
      textRasters.delete(key);
      textRasters.set(key, r);
      return r;
    }
    var bold = (flags & 1) !== 0, align = (flags >> 1) & 3, multiline = (flags & 8) !== 0;
    measure.font = fontOf(px, bold);
    var m = measure.measureText('Hg');
    var ascent = Math.ceil(m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 0.928);
    var descent = Math.ceil(m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.236);
    var lineH = ascent + descent;
    var lines = breakLines(text, multiline, boxW);
    // The leading range, in code points over the whole text.
    var leadLeft = lead, pieces = [], minX = 0, maxX = boxW;
    lines.forEach(function (line, i) {
      var cps = codePoints(line), n = Math.min(leadLeft, cps.length);
      var a = cps.slice(0, n).join(''), b = cps.slice(n).join('');
      leadLeft -= n;
      var wa = width(a), wb = width(b), total = wa + wb;
      var x = align === 0 ? 0 : align === 1 ? Math.trunc((boxW - total) / 2) : boxW - total;
      if (a) pieces.push({ s: a, x: x, y: i * lineH, c: leadColour });
      if (b) pieces.push({ s: b, x: x + wa, y: i * lineH, c: colour });
      minX = Math.min(minX, Math.floor(x));
      maxX = Math.max(maxX, Math.ceil(x + total));
    });
    var h = lines.length * lineH;
    var cw = Math.max(1, maxX - minX), ch = Math.max(1, h);
    r = {
      img: paint(cw, ch, false, function (g) {
        g.font = fontOf(px, bold);
        g.textBaseline = 'alphabetic';
        pieces.forEach(function (p) {
          g.fillStyle = hex(p.c);
          g.fillText(p.s, p.x - minX, p.y + ascent);
        });
      }),
      ox: minX, th: h, px: cw * ch
    };
    textRasters.set(key, r);
    textPixels += r.px;
    for (var it = textRasters.keys(); textPixels > TEXT_BUDGET && textRasters.size > 1;) {
      var old = it.next().value, oc = textRasters.get(old);
      textPixels -= oc.px;
      textRasters.delete(old);
      drop(oc.img);
    }
    return r;
  }

  // --- one frame of commands (platform/web/canvas_renderer.hpp) ---
  var frameMissing = 0;
  ZP.frames = 0;
  ZP.completeFrames = 0;
  ZP.firstFrameMs = -1;
  ZP.lastDrawMs = 0;
  function place(a, b, c, d, e, f, x, y) {
    if (b === 0 && c === 0 && Math.abs(a - 1) < 1e-9 && Math.abs(d - 1) < 1e-9) {
      ctx.setTransform(1, 0, 0, 1, Math.round(e + x), Math.round(f + y));
    } else {
      ctx.setTransform(a, b, c, d, e + a * x + c * y, f + b * x + d * y);
    }
  }
  ZP.drawFrame = function (at, count, walkMs) {
    var t0 = performance.now();
    var F = HEAPF64, end = at + count, clipped = false;
    frameMissing = 0;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    while (at < end) {
      var op = F[at];
      if (op === 1 || op === 5) {
        var r = raster(F[at + 1], F[at + 2], F[at + 5], F[at + 6], F[at + 3], op === 5);
        if (r) {
          ctx.globalAlpha = F[at + 4];
          place(F[at + 7], F[at + 8], F[at + 9], F[at + 10], F[at + 11], F[at + 12], 0, 0);
          ctx.drawImage(r, 0, 0);
        } else if (op === 5) {
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.fillStyle = '#000';
          ctx.fillRect(0, 0, canvas.width, canvas.height);
        }
        at += 13;
      } else if (op === 2) {
        var text = texts[F[at + 1]];
        if (text !== undefined) {
          var tr = textRaster(text, F[at + 2], F[at + 3], F[at + 4], F[at + 5], F[at + 6], F[at + 7]);
          var top = (F[at + 3] & 8) !== 0 ? 0 : (F[at + 9] - tr.th) / 2;
          ctx.globalAlpha = F[at + 8];
          place(F[at + 10], F[at + 11], F[at + 12], F[at + 13], F[at + 14], F[at + 15], tr.ox, top);
          ctx.drawImage(tr.img, 0, 0);
        }
        at += 16;
      } else if (op === 3) {
        if (clipped) ctx.restore();
        ctx.save();
        clipped = true;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(F[at + 1], F[at + 2], F[at + 3], F[at + 4]);
        ctx.clip();
        at += 5;
      } else if (op === 4) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        at += 1;
      } else {
        break;
      }
    }
    if (clipped) ctx.restore();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ++ZP.frames;
    mark('firstDraw');
    if (frameMissing === 0) {
      ++ZP.completeFrames;
      if (ZP.firstFrameMs < 0) {
        ZP.firstFrameMs = performance.now();
        document.body.classList.add('drawn');
      }
    }
    if (ZP.flushEachFrame) ctx.getImageData(0, 0, 1, 1); // the canvas rasterised now, for figures
    ZP.lastDrawMs = performance.now() - t0;
    if (recording) recording.push([performance.now(), walkMs, ZP.lastDrawMs]);
  };
  var recording = null;

  // --- storage ---
  ZP.storageGet = function (k) { try { return window.localStorage.getItem(k); } catch (e) { return null; } };
  ZP.storageSet = function (k, v) { try { window.localStorage.setItem(k, v); return true; } catch (e) { return false; } };
  ZP.storageRemove = function (k) { try { window.localStorage.removeItem(k); } catch (e) { } };

  // --- sound ---
  var audio = null, out = null, buffers = [], nodes = new Map();
  try {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (AC) {
      audio = new AC();
      out = audio.createGain();
      out.connect(audio.destination);
    }
  } catch (e) { audio = null; }
  ZP.audioRate = function () { return audio ? audio.sampleRate : 0; };
  ZP.audioRunning = function () { return !!audio && audio.state === 'running'; };
  ZP.audioUpload = function (slot, samples) {
    var b = audio.createBuffer(1, Math.max(1, samples.length), audio.sampleRate);
    b.copyToChannel(samples, 0);
    buffers[slot] = b;
  };
  ZP.audioPlay = function (id, slot, offsetMs) {
    var b = buffers[slot];
    if (!b) return;
    var src = audio.createBufferSource();
    src.buffer = b;
    src.connect(out);
    src.onended = function () { if (nodes.get(id) === src) nodes.delete(id); };
    nodes.set(id, src);
    src.start(0, Math.min(offsetMs / 1000, b.duration));
  };
  ZP.audioStop = function (id) {
    var src = nodes.get(id);
    if (!src) return;
    nodes.delete(id);
    try { src.stop(); } catch (e) { }
  };
  var hidden = false;
  ZP.audioSuspend = function (suspend) {
    hidden = suspend;
    if (!audio) return;
    if (suspend) audio.suspend().catch(function () { });
    else resumeAudio();
  };
  function resumeAudio() {
    if (!audio || hidden || audio.state === 'running') return;
    audio.resume().then(function () {
      if (audio.state !== 'running') return;
      document.body.classList.add('sound');
      if (ZP.running) {
        Module._zestrel_audio_started();
        prepareSounds();
      }
    }, function () { });
  }
  // The rest of the sounds are synthesised a little at a time once sound can be heard.
  var preparing = false;
  function prepareSounds() {
    if (preparing) return;
    preparing = true;
    (function step() {
      if (ZP.running && Module._zestrel_idle()) setTimeout(step, 50);
      else preparing = false;
    })();
  }

  // --- what wants the player's gesture: sound, full screen on a phone, motion permission ---
  var motionAsked = false;
  var phone = window.matchMedia && window.matchMedia('(hover: none) and (pointer: coarse)').matches;
  function gesture() {
    resumeAudio();
    if (phone && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(function () { });
      }, function () { });
    }
    if (!motionAsked && ZP.running && typeof DeviceMotionEvent !== 'undefined' &&
      typeof DeviceMotionEvent.requestPermission === 'function' && Module._zestrel_wants_motion()) {
      // Without it the die is tapped, as on a desktop.
      motionAsked = true;
      DeviceMotionEvent.requestPermission().catch(function () { });
    }
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, gesture, true);
  });

  ZP.openLink = function (url) {
    if (typeof url === 'string' && url.indexOf('https://') === 0)
      window.open(url, '_blank', 'noopener,noreferrer');
  };
  ZP.toggleFullScreen = function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () { });
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () { });
  };
  ZP.showEnded = function () { document.body.classList.add('ended'); };

  // --- start-up: the package read, the faces loaded, then the game ---
  function seedFromAddress() {
    var m = /^\d{1,20}$/.exec(new URLSearchParams(window.location.search).get('seed') || '');
    return m ? m[0] : '';
  }
  ZP.seed = seedFromAddress();
  function loadFaces() {
    if (typeof FontFace === 'undefined' || !document.fonts) return Promise.resolve();
    var faces = [['DejaVuSans.ttf', 'normal'], ['DejaVuSans-Bold.ttf', 'bold']];
    return Promise.all(faces.map(function (f) {
      var face = new FontFace('DejaVu Sans', FS.readFile('/fonts/' + f[0]), { weight: f[1] });
      document.fonts.add(face);
      return face.load();
    })).catch(function (e) { console.warn('zestrel: no DejaVu Sans (' + e + ')'); });
  }
  function startGame() {
    Module.ccall('zestrel_start', null, ['string'], [ZP.seed]);
    document.body.classList.add('live');
  }
  var resolveReady;
  ZP.ready = new Promise(function (r) { resolveReady = r; });
  ZP.marks = {};
  function mark(name) { if (ZP.marks[name] === undefined) ZP.marks[name] = performance.now(); }
  ZP.mark = mark;
  Module.onRuntimeInitialized = function () {
    mark('runtime');
    loadFaces().then(function () {
      mark('faces');
      ZP.running = true;
      if (ZP.audioRunning()) document.body.classList.add('sound');
      var options = window.zestrelOptions || {};
      if (options.autostart !== false) startGame();
      resolveReady();
    });
  };
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  layout();

  // --- window.zestrel: the page's game for scripts and tests ---
  function withString(s, fn) {
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    try { return fn(p); } finally { _free(p); }
  }
  function seedText(seed) {
    if (seed === undefined || seed === null) return '';
    var s = String(seed);
    if (!/^\d{1,20}$/.test(s)) throw new RangeError('seed: a whole number from 0 up');
    return s;
  }
  window.zestrel = {
    ready: ZP.ready,
    /// Starts the page's game (when the page was told not to: window.zestrelOptions.autostart).
    start: function () { startGame(); },
    /// Runs a script as `zestrel --headless --seed N --script` does; returns its output.
    runScript: function (text, opts) {
      if (!ZP.running) throw new Error('zestrel: not ready yet (await zestrel.ready)');
      var seed = seedText(opts && opts.seed);
      document.body.classList.remove('live');
      return withString(String(text), function (t) {
        return withString(seed, function (s) {
          return UTF8ToString(Module._zestrel_run_script(t, s));
        });
      });
    },
    /// Resolves once a frame has been drawn with all of its art.
    frameReady: function () {
      var seen = ZP.completeFrames;
      invalidate();
      return new Promise(function (resolve) {
        (function poll() {
          if (ZP.completeFrames > seen && pending === 0) resolve();
          else requestAnimationFrame(poll);
        })();
      });
    },
    /// Runs a reading command (show, tree, store) on the page's game; returns its output.
    query: function (line) {
      if (!ZP.running) throw new Error('zestrel: not ready yet (await zestrel.ready)');
      return withString(String(line), function (l) { return UTF8ToString(Module._zestrel_query(l)); });
    },
    stats: function () {
      var p = _malloc(56);
      Module._zestrel_stats(p);
      var v = HEAPF64.subarray(p >> 3, (p >> 3) + 7);
      var s = {
        frames: v[0], draws: v[1], frameMs: v[2], synthMs: v[3], elements: v[4],
        accelerometer: v[5] === 1, started: v[6] === 1, pageFrames: ZP.frames, drawMs: ZP.lastDrawMs,
        firstFrameMs: ZP.firstFrameMs, rasters: ZP.rasterCount, marks: ZP.marks,
        canvas: [canvas.width, canvas.height], audio: audio ? audio.state : 'none'
      };
      _free(p);
      return s;
    },
    /// Benchmarks: n moving sprites over the game, a frame at every animation frame.
    benchSprites: function (n) { Module._zestrel_bench_sprites(n | 0); },
    /// Benchmarks: the next count frames drawn, each [the game's time making it (tree walk and
    /// commands), ms; the canvas calls drawing it, ms; ms since the frame before]. flush: each
    /// frame's canvas rasterised before its drawing time is taken.
    benchFrames: function (count, flush) {
      ZP.flushEachFrame = !!flush;
      recording = [];
      return new Promise(function (resolve) {
        (function poll() {
          if (recording.length >= count) {
            var r = recording.slice(0, count).map(function (e, i, a) {
              return [e[1], e[2], i > 0 ? e[0] - a[i - 1][0] : 0];
            });
            recording = null;
            ZP.flushEachFrame = false;
            resolve(r);
          } else {
            requestAnimationFrame(poll);
          }
        })();
      });
    }
  };
  return ZP;
})();
