// The page's side of the web backend (joined to zestrel.js before the runtime): the canvas over
// the window and its rasters (our SVG art and DejaVu Sans text, rasterised by the browser at the
// size they are shown at, and ahead of need in idle time), Web Audio, the browser's storage, the
// gestures browsers want before sound, full screen and motion, the phone's motor and screen lock,
// the portrait hint, the ended screen, offline play (sw.js), and window.zestrel for the page's
// scripts and tests.
//
// Nothing from the address but a seed number is used (?seed=N); the only links opened are the
// maker's own (assets/maker.json), which the game checks, and only https ones.
var ZP = (function () {
  'use strict';
  var ZP = {};
  var W = 960, H = 540;
  var canvas = document.getElementById('canvas');
  var ctx = canvas.getContext('2d', { alpha: false });
  ZP.canvas = canvas;

  // --- layout: the canvas over the whole window, backed by device pixels; the 16:9 play area
  // fitted in the middle of the window's safe area (clear of a phone's notch and home-indicator
  // strip), and the scenes running on beside it under the notch and to the edges ---
  // A backing side is at most MAX_BACKING pixels (browsers refuse larger canvases, and the
  // rasters would not fit in memory): a larger screen's canvas is backed by fewer pixels than it
  // shows, in the window's shape, so that the picture and the input keep to it exactly.
  var MAX_BACKING = 4096;
  var safeProbe = document.getElementById('safe');
  function insets() {
    if (!safeProbe) return [0, 0, 0, 0];
    var st = getComputedStyle(safeProbe);
    return [st.paddingTop, st.paddingRight, st.paddingBottom, st.paddingLeft].map(function (v) {
      return Math.max(0, parseFloat(v) || 0);
    });
  }
  ZP.backingScale = function (cw, ch, dpr) {
    return Math.min(dpr, MAX_BACKING / cw, MAX_BACKING / ch);
  };
  var safeBacking = [0, 0, 0, 0];
  /// The safe area's insets in backing pixels (top, right, bottom, left): the module fits the
  /// play area inside what they leave.
  ZP.safeInsets = function () { return safeBacking; };
  /// Where the 960 x 540 play area lies in the window, in CSS pixels, as the module fits it.
  ZP.playArea = function () {
    var r = canvas.getBoundingClientRect();
    var kx = canvas.width > 0 ? r.width / canvas.width : 1;
    var ky = canvas.height > 0 ? r.height / canvas.height : 1;
    var p = _malloc(32);
    Module._zestrel_play_area(p);
    var v = HEAPF64.subarray(p >> 3, (p >> 3) + 4);
    var a = { x: r.left + v[0] * kx, y: r.top + v[1] * ky, w: v[2] * kx, h: v[3] * ky };
    _free(p);
    return a;
  };
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var cw = Math.max(1, Math.floor(vw)), ch = Math.max(1, Math.floor(vh));
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = '0px';
    canvas.style.top = '0px';
    var k = ZP.backingScale(cw, ch, window.devicePixelRatio || 1);
    var bw = Math.max(1, Math.round(cw * k)), bh = Math.max(1, Math.round(ch * k));
    rasterBudget = budgetFor(bw * bh);
    var inset = insets();
    // The safe area in backing pixels (top, right, bottom, left), each inset at most a third of
    // its side, so that a strange reading never leaves the play area nothing.
    var safe = [bh, bw, bh, bw].map(function (side, i) {
      return Math.round(Math.min(side / 3, inset[i] * k));
    });
    var moved = safe.some(function (v, i) { return v !== safeBacking[i]; });
    safeBacking = safe;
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
    } else if (moved) {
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

  // Rasters: one canvas per (art, frame, pixel size, tint), least recently drawn dropped first,
  // within a budget of pixels (4 bytes each) that follows the device: 1/32 of its memory
  // (navigator.deviceMemory, in GB, where the browser tells; 4 GB where not), and no more than
  // 48 canvases' worth of the screen's own pixels (a small screen's art is small), between a floor
  // of 16 M pixels (64 MB: the machine's art at a phone's pixels) and a ceiling of 64 M (256 MB).
  var MIB = 1 << 20;
  var BUDGET_FLOOR = 16 * MIB, BUDGET_CEILING = 64 * MIB;
  function budgetFor(canvasPixels) {
    var gb = navigator.deviceMemory > 0 ? navigator.deviceMemory : 4;
    var byMemory = gb * 1024 * MIB / 32 / 4;
    return Math.max(BUDGET_FLOOR, Math.min(BUDGET_CEILING, byMemory, 48 * canvasPixels));
  }
  var rasterBudget = budgetFor(W * H);
  ZP.rasterBudget = function () { return rasterBudget; };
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
  // A raster let go is closed once the frame that let it go is drawn (that frame may still draw
  // it).
  var retired = [];
  function drop(img) { if (img.close) retired.push(img); }
  function closeRetired() {
    for (var i = 0; i < retired.length; ++i) retired[i].close();
    retired.length = 0;
  }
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
    ++ZP.rasterCount;
    return makeRaster(key, entry, w, h, tint, opaque);
  }
  function makeRaster(key, entry, w, h, tint, opaque) {
    var r = paint(w, h, opaque, function (g) {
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
    for (var it = rasters.keys(); rasterPixels > rasterBudget && rasters.size > 1;) {
      var old = it.next().value, oc = rasters.get(old);
      rasterPixels -= oc.width * oc.height;
      rasters.delete(old);
      drop(oc);
    }
    return r;
  }
  ZP.rasterCount = 0; // rasters a frame had to make itself
  ZP.aheadCount = 0; // rasters made ahead, in idle time

  // --- ahead: what may show next (browser::aheadArt), rasterised while the page is idle ---
  // The page is idle when nothing on the canvas has changed for IDLE_MS (the reels stand, no
  // animation plays): then one raster at a time is made, each in an idle callback of its own, so
  // that a tap is never kept waiting long. Ahead rasters fill at most three quarters of the
  // budget, so that what frames draw is never pushed out by what may come.
  var IDLE_MS = 250;
  var aheadQueue = [], aheadAt = 0, aheadScheduled = false, lastChange = 0;
  ZP.aheadArt = function (at, count) {
    var F = HEAPF64, seen = new Set();
    aheadQueue = [];
    for (var i = at; i + 6 <= at + count; i += 6) {
      var key = F[i] + '|' + F[i + 1] + '|' + F[i + 2] + '|' + F[i + 3] + '|' + F[i + 4] +
        (F[i + 5] === 1 ? '|o' : '');
      if (seen.has(key)) continue;
      seen.add(key);
      aheadQueue.push([key, F[i], F[i + 1], F[i + 2], F[i + 3], F[i + 4], F[i + 5] === 1]);
    }
    aheadAt = 0;
    scheduleAhead();
  };
  // Every frame of the art folder at its own size (the SVG's width and height), smallest first.
  ZP.folderArt = function () {
    var list = [];
    try {
      FS.readdir('/art').forEach(function (id) {
        if (id[0] === '.') return;
        FS.readdir('/art/' + id).forEach(function (name) {
          var m = /^(\d+)\.svg$/.exec(name);
          if (!m) return;
          var head = FS.readFile('/art/' + id + '/' + name, { encoding: 'utf8' }).slice(0, 512);
          var tag = /<svg[^>]*>/.exec(head);
          var w = tag && /\swidth="([\d.]+)"/.exec(tag[0]), h = tag && /\sheight="([\d.]+)"/.exec(tag[0]);
          if (w && h) list.push([id, Number(m[1]), Number(w[1]), Number(h[1])]);
        });
      });
    } catch (e) { }
    list.sort(function (a, b) {
      return a[2] * a[3] - b[2] * b[3] || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] - b[1]);
    });
    return list.map(function (f) { return f.join(' '); }).join('\n');
  };
  ZP.aheadLeft = function () { return aheadQueue.length - aheadAt; };
  var idle = window.requestIdleCallback ? function (fn) { window.requestIdleCallback(fn, { timeout: 1000 }); }
    : function (fn) { setTimeout(fn, 50); };
  function scheduleAhead() {
    // (The benchmark's figures without it: window.zestrelOptions = {ahead: false}.)
    if ((window.zestrelOptions || {}).ahead === false) return;
    if (aheadScheduled || aheadAt >= aheadQueue.length) return;
    aheadScheduled = true;
    idle(aheadStep);
  }
  function aheadStep() {
    aheadScheduled = false;
    if (ZP.firstFrameMs < 0 || performance.now() - lastChange < IDLE_MS) {
      setTimeout(scheduleAhead, IDLE_MS);
      return;
    }
    var room = rasterBudget * 0.75;
    while (aheadAt < aheadQueue.length) {
      var q = aheadQueue[aheadAt];
      var key = q[0], slot = q[1], frame = q[2], w = q[3], h = q[4], tint = q[5], opaque = q[6];
      if (rasters.has(key)) { ++aheadAt; continue; }
      if (rasterPixels + w * h > room) { aheadAt = aheadQueue.length; break; }
      var entry = image(slot, frame);
      if (entry.state === 0) break; // still decoding: this one again at the next idle moment
      ++aheadAt;
      if (entry.state !== 1) continue;
      makeRaster(key, entry, w, h, tint, opaque);
      ++ZP.aheadCount;
      break; // one at a time
    }
    scheduleAhead();
  }

  // --- text: laid out as the desktop lays it out, in DejaVu Sans ---
  var FACE = '"DejaVu Sans", "Verdana", sans-serif';
  var texts = [];
  ZP.nameText = function (slot, text) { texts[slot] = text; };
  ZP.forgetTexts = function () { texts = []; last = null; };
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
    // One line wider than its box (a huge amount of cash) is set smaller until it fits, as on
    // the desktop.
    for (var tries = 0; !multiline && boxW > 0 && tries < 4 && px > 1; ++tries) {
      var widest = 0;
      text.split('\n').forEach(function (l) { widest = Math.max(widest, width(l)); });
      if (widest <= boxW) break;
      px = Math.max(1, Math.floor(px * boxW / widest));
      measure.font = fontOf(px, bold);
    }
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
  // A frame is a list of drawings, each with its clip and the box of canvas pixels it can touch.
  // Only what changed since the frame before is drawn again: the boxes of the drawings that
  // differ (where they were and where they are) make the damage, at most a few rectangles, and
  // every drawing that meets the damage is drawn again, in order, clipped to it. Any pixel
  // outside it has the same drawings over it as before, so it stays as it is. A frame that
  // missed art, a new canvas size or texts named afresh draw everything.
  var frameMissing = 0;
  ZP.frames = 0;
  ZP.completeFrames = 0;
  ZP.partialFrames = 0;
  ZP.firstFrameMs = -1;
  ZP.lastDrawMs = 0;
  ZP.checkDamage = false; // tests: each partial frame compared with the whole frame drawn afresh
  ZP.damageMismatches = 0;
  var last = null; // the frame before: {cmds, items, complete, w, h}
  var MAX_RECTS = 4, MAX_DAMAGE = 0.6;

  function mapped(a, b, c, d, e, f, x0, y0, x1, y1) {
    var xs = [a * x0 + c * y0 + e, a * x1 + c * y0 + e, a * x0 + c * y1 + e, a * x1 + c * y1 + e];
    var ys = [b * x0 + d * y0 + f, b * x1 + d * y0 + f, b * x0 + d * y1 + f, b * x1 + d * y1 + f];
    // a pixel more on each side: filtering may reach it
    return [Math.floor(Math.min.apply(null, xs)) - 1, Math.floor(Math.min.apply(null, ys)) - 1,
      Math.ceil(Math.max.apply(null, xs)) + 1, Math.ceil(Math.max.apply(null, ys)) + 1];
  }
  function meet(r, c) {
    return [Math.max(r[0], c[0]), Math.max(r[1], c[1]), Math.min(r[2], c[2]), Math.min(r[3], c[3])];
  }
  function empty(r) { return r[2] <= r[0] || r[3] <= r[1]; }
  function parse(F, at, end) {
    var items = [], clip = [0, 0, canvas.width, canvas.height], clipAt = -1;
    while (at < end) {
      var op = F[at], it = { at: at, op: op, clip: clip, clipAt: clipAt, box: null, img: null };
      if (op === 1 || op === 5) {
        it.len = 13;
        it.img = raster(F[at + 1], F[at + 2], F[at + 5], F[at + 6], F[at + 3], op === 5);
        it.box = !it.img && op === 5 ? clip : mapped(F[at + 7], F[at + 8], F[at + 9], F[at + 10],
          F[at + 11], F[at + 12], 0, 0, F[at + 5], F[at + 6]);
      } else if (op === 2) {
        it.len = 16;
        var text = texts[F[at + 1]];
        if (text !== undefined) {
          var tr = textRaster(text, F[at + 2], F[at + 3], F[at + 4], F[at + 5], F[at + 6], F[at + 7]);
          it.img = tr;
          it.top = (F[at + 3] & 8) !== 0 ? 0 : (F[at + 9] - tr.th) / 2;
          it.box = mapped(F[at + 10], F[at + 11], F[at + 12], F[at + 13], F[at + 14], F[at + 15],
            tr.ox, it.top, tr.ox + tr.img.width, it.top + tr.img.height);
        }
      } else if (op === 3) {
        clip = [F[at + 1], F[at + 2], F[at + 1] + F[at + 3], F[at + 2] + F[at + 4]];
        clipAt = at;
        at += 5;
        continue;
      } else if (op === 4) {
        it.len = 1;
        it.box = clip;
      } else if (op === 6) {
        it.len = 7;
        it.box = [Math.floor(F[at + 1]), Math.floor(F[at + 2]), Math.ceil(F[at + 1] + F[at + 3]),
          Math.ceil(F[at + 2] + F[at + 4])];
      } else {
        break;
      }
      if (it.box) it.box = meet(it.box, clip);
      items.push(it);
      at += it.len;
    }
    return items;
  }
  function same(F, a, G, b) {
    if (a.op !== b.op || a.len !== b.len) return false;
    for (var i = 0; i < a.len; ++i) if (F[a.at + i] !== G[b.at + i]) return false;
    var c = a.clip, d = b.clip;
    return c[0] === d[0] && c[1] === d[1] && c[2] === d[2] && c[3] === d[3];
  }
  function area(r) { return (r[2] - r[0]) * (r[3] - r[1]); }
  function union(r, q) {
    return [Math.min(r[0], q[0]), Math.min(r[1], q[1]), Math.max(r[2], q[2]), Math.max(r[3], q[3])];
  }
  function addRect(rects, r) {
    if (!r || empty(r)) return;
    rects.push(r.slice());
    for (var merged = true; merged;) {
      merged = false;
      for (var i = 0; i < rects.length && !merged; ++i) {
        for (var j = i + 1; j < rects.length && !merged; ++j) {
          if (!empty(meet(rects[i], rects[j])) || rects.length > MAX_RECTS) {
            var best = [i, j];
            if (rects.length > MAX_RECTS) {
              // the pair whose union grows least
              var grow = Infinity;
              for (var x = 0; x < rects.length; ++x) for (var y = x + 1; y < rects.length; ++y) {
                var g = area(union(rects[x], rects[y])) - area(rects[x]) - area(rects[y]);
                if (g < grow) { grow = g; best = [x, y]; }
              }
            }
            rects[best[0]] = union(rects[best[0]], rects[best[1]]);
            rects.splice(best[1], 1);
            merged = true;
          }
        }
      }
    }
  }
  // The damage between the frame before and this one, or null: draw everything.
  function damage(F, items) {
    if (!last || !last.complete || last.w !== canvas.width || last.h !== canvas.height) return null;
    var G = last.cmds, old = last.items, rects = [], n = Math.max(items.length, old.length);
    for (var i = 0; i < n; ++i) {
      var a = items[i], b = old[i];
      if (a && b && same(F, a, G, b)) continue;
      if (a) addRect(rects, a.box);
      if (b) addRect(rects, b.box);
    }
    var total = 0;
    rects.forEach(function (r) { total += area(r); });
    return total > MAX_DAMAGE * canvas.width * canvas.height ? null : rects;
  }
  function place(g, a, b, c, d, e, f, x, y) {
    if (b === 0 && c === 0 && Math.abs(a - 1) < 1e-9 && Math.abs(d - 1) < 1e-9) {
      g.setTransform(1, 0, 0, 1, Math.round(e + x), Math.round(f + y));
    } else {
      g.setTransform(a, b, c, d, e + a * x + c * y, f + b * x + d * y);
    }
  }
  function render(g, F, items, rects) {
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = 'low';
    g.globalAlpha = 1;
    if (rects) {
      g.save();
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.beginPath();
      rects.forEach(function (r) { g.rect(r[0], r[1], r[2] - r[0], r[3] - r[1]); });
      g.clip();
    }
    var clipAt = -2, inner = false;
    for (var i = 0; i < items.length; ++i) {
      var it = items[i], at = it.at;
      if (!it.box || empty(it.box)) continue;
      if (rects && !rects.some(function (r) { return !empty(meet(r, it.box)); })) continue;
      if (it.clipAt !== clipAt) {
        if (inner) g.restore();
        g.save();
        inner = true;
        clipAt = it.clipAt;
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.beginPath();
        g.rect(it.clip[0], it.clip[1], it.clip[2] - it.clip[0], it.clip[3] - it.clip[1]);
        g.clip();
      }
      if (it.op === 1 || it.op === 5) {
        if (it.img) {
          g.globalAlpha = F[at + 4];
          place(g, F[at + 7], F[at + 8], F[at + 9], F[at + 10], F[at + 11], F[at + 12], 0, 0);
          g.drawImage(it.img, 0, 0);
        } else if (it.op === 5) {
          // a background still on its way: black, as a cleared canvas
          g.setTransform(1, 0, 0, 1, 0, 0);
          g.globalAlpha = 1;
          g.fillStyle = '#000';
          g.fillRect(0, 0, canvas.width, canvas.height);
        }
      } else if (it.op === 2) {
        g.globalAlpha = F[at + 8];
        place(g, F[at + 10], F[at + 11], F[at + 12], F[at + 13], F[at + 14], F[at + 15], it.img.ox,
          it.top);
        g.drawImage(it.img.img, 0, 0);
      } else if (it.op === 4) {
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = 1;
        g.fillStyle = '#000';
        g.fillRect(0, 0, canvas.width, canvas.height);
      } else if (it.op === 6) {
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = F[at + 6];
        g.fillStyle = '#' + (0x1000000 + F[at + 5]).toString(16).slice(1);
        g.fillRect(F[at + 1], F[at + 2], F[at + 3], F[at + 4]);
      }
    }
    if (inner) g.restore();
    if (rects) g.restore();
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
  }
  var checkCanvas = null;
  function check(F, items, rects) {
    var w = canvas.width, h = canvas.height;
    if (!checkCanvas || checkCanvas.width !== w || checkCanvas.height !== h) checkCanvas = makeCanvas(w, h);
    var g = checkCanvas.getContext('2d', { alpha: false });
    render(g, F, items, null);
    var a = g.getImageData(0, 0, w, h).data, b = ctx.getImageData(0, 0, w, h).data;
    for (var i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) {
        ++ZP.damageMismatches;
        var px = (i >> 2) % w, py = Math.floor((i >> 2) / w);
        ZP.lastMismatch = { x: px, y: py, fresh: Array.from(a.slice(i & ~3, (i & ~3) + 4)),
          kept: Array.from(b.slice(i & ~3, (i & ~3) + 4)), rects: rects };
        return;
      }
    }
  }
  ZP.drawFrame = function (at, count, walkMs) {
    var t0 = performance.now();
    var F = HEAPF64;
    frameMissing = 0;
    var items = parse(F, at, at + count);
    var rects = damage(F, items);
    var changed = !rects || rects.length > 0;
    if (changed) {
      render(ctx, F, items, rects);
      lastChange = performance.now();
    }
    if (rects) ++ZP.partialFrames;
    if (rects && rects.length > 0 && ZP.checkDamage) check(F, items, rects);
    // Items point into this copy from now on.
    var cmds = F.slice(at, at + count);
    items.forEach(function (it) {
      it.at -= at;
      if (it.clipAt >= 0) it.clipAt -= at;
    });
    last = { cmds: cmds, items: items, complete: frameMissing === 0, w: canvas.width, h: canvas.height };
    closeRetired();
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
    if (recording) recording.push([performance.now(), walkMs, ZP.lastDrawMs, rects ? 1 : 0, ZP.rasterCount]);
    return changed;
  };
  var recording = null;

  // --- storage ---
  ZP.storageGet = function (k) { try { return window.localStorage.getItem(k); } catch (e) { return null; } };
  ZP.storageSet = function (k, v) { try { window.localStorage.setItem(k, v); return true; } catch (e) { return false; } };
  ZP.storageRemove = function (k) { try { window.localStorage.removeItem(k); } catch (e) { } };
  // A save the browser refused: said once, in plain words, over the game, which plays on (the
  // backend tries again every few seconds and when the page is hidden).
  var storageSaid = false;
  ZP.storageTrouble = function () {
    if (storageSaid) return;
    storageSaid = true;
    document.body.classList.add('unsaved');
  };
  // The browser may clear a site's storage when the device runs short; an app on the home screen
  // asks it not to (most grant it to an installed app without asking the player).
  ZP.persisted = null;
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then(function (p) {
      return p || navigator.storage.persist();
    }).then(function (p) { ZP.persisted = p; }, function () { ZP.persisted = false; });
  }

  // --- the phone: vibration, and the screen kept on while the reels turn or autoplay runs ---
  var lessMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  ZP.vibrate = function (ms) {
    if (lessMotion && lessMotion.matches) return;
    if (navigator.vibrate) {
      try { navigator.vibrate(ms); } catch (e) { }
    }
  };
  var wakeWanted = false, wakeLock = null, wakeAsking = false;
  function holdWake() {
    if (!wakeWanted || wakeLock || wakeAsking || document.hidden || !navigator.wakeLock) return;
    wakeAsking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeAsking = false;
      wakeLock = lock;
      // The browser lets it go when the page is hidden; it is asked for again when it shows.
      lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      if (!wakeWanted) releaseWake();
    }, function () { wakeAsking = false; });
  }
  function releaseWake() {
    var lock = wakeLock;
    wakeLock = null;
    if (lock) lock.release().catch(function () { });
  }
  ZP.keepAwake = function (on) {
    wakeWanted = on;
    if (on) holdWake();
    else releaseWake();
  };
  document.addEventListener('visibilitychange', function () { if (!document.hidden) holdWake(); });

  // --- sound ---
  // The module mixes (the same mixer as the desktop's); a script processor on this thread, where
  // the module runs, pulls the mix a buffer at a time and plays it on both channels.
  var audio = null;
  ZP.audioFrames = 0;
  ZP.audioPeak = 0;
  try {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (AC) {
      audio = new AC();
      var pull = audio.createScriptProcessor(1024, 1, 2);
      pull.onaudioprocess = function (e) {
        var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        var p = ZP.running ? Module._zestrel_audio_render(left.length) : 0;
        if (p) left.set(HEAPF32.subarray(p >> 2, (p >> 2) + left.length));
        else left.fill(0);
        right.set(left);
        // Figures for the page's test: frames mixed and the largest sample since the last look.
        ZP.audioFrames += p ? left.length : 0;
        for (var i = 0; i < left.length; i++) ZP.audioPeak = Math.max(ZP.audioPeak, Math.abs(left[i]));
      };
      pull.connect(audio.destination);
      ZP.audioPull = pull; // kept reachable: a collected node would fall silent
    }
  } catch (e) { audio = null; }
  ZP.audioRate = function () { return audio ? audio.sampleRate : 0; };
  ZP.audioRunning = function () { return !!audio && audio.state === 'running'; };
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

  // --- portrait on a phone: the hint to turn it takes every input, so nothing reaches the game
  // unseen under it. A gesture that began before the phone turned still ends (its finger comes
  // up), so that the game is never left waiting for it. A tap on the hint still asks for full
  // screen, where the page locks the screen to landscape. ---
  var portrait = window.matchMedia ?
    window.matchMedia('(orientation: portrait) and (hover: none) and (pointer: coarse)') : null;
  var through = false; // a pointer went down before the hint showed and is not up yet
  function blocked() { return !!portrait && portrait.matches; }
  function guard(e) {
    var t = e.type, down = t === 'touchstart' || t === 'mousedown';
    var up = t === 'touchend' || t === 'touchcancel' || t === 'mouseup';
    if (down && !blocked()) { through = true; return; }
    if ((up || t === 'touchmove' || t === 'mousemove') && through) {
      if (up && !(e.touches && e.touches.length > 0)) through = false;
      return;
    }
    if (!blocked()) return;
    e.stopImmediatePropagation();
    if (e.cancelable) e.preventDefault();
    if (up || t === 'keydown') gesture();
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup',
    'keydown', 'devicemotion'].forEach(function (type) {
    window.addEventListener(type, guard, { capture: true, passive: false });
  });
  ZP.portraitBlocks = blocked;

  ZP.openLink = function (url) {
    if (typeof url === 'string' && url.indexOf('https://') === 0)
      window.open(url, '_blank', 'noopener,noreferrer');
  };
  ZP.toggleFullScreen = function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () { });
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () { });
  };
  // EXIT ended the game: the page says so, and a tap (a click, a key) starts it again from the
  // store, as an app on a phone starts again from its icon.
  ZP.showEnded = function () {
    document.body.classList.remove('live');
    document.body.classList.add('ended');
  };
  var endedNote = document.getElementById('ended');
  function startAgain(e) {
    if (!document.body.classList.contains('ended')) return;
    if (e) e.preventDefault();
    document.body.classList.remove('ended');
    Module._zestrel_restart();
    document.body.classList.add('live');
  }
  if (endedNote) {
    endedNote.addEventListener('click', startAgain);
    endedNote.addEventListener('touchend', startAgain);
  }
  window.addEventListener('keydown', function (e) {
    if (document.body.classList.contains('ended') && (e.key === 'Enter' || e.key === ' ')) startAgain(e);
  });
  // A page that cannot start (no WebAssembly, its files not there) says so instead of loading on.
  Module.onAbort = function (what) {
    var note = document.getElementById('loading');
    if (note) note.textContent = 'The game cannot start in this browser (' + what + ').';
    document.body.classList.remove('drawn');
  };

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
  // The safe area may change without a resize (a notch's side, the home-indicator strip): its
  // probe's content box shrinks when it does.
  if (safeProbe && typeof ResizeObserver !== 'undefined') new ResizeObserver(layout).observe(safeProbe);
  layout();

  // --- offline: the service worker (sw.js) keeps this build's files; the next build is fetched
  // in the background and taken at the next start ---
  ZP.offline = false;
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function () {
        return navigator.serviceWorker.ready;
      }).then(function () { ZP.offline = true; }, function (e) {
        console.warn('zestrel: no offline play (' + e + ')');
      });
    });
  }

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
    /// Runs a script as `zestrel --headless --seed N --script` does; returns its output. The
    /// script's game starts from an empty store, as the desktop's runner without a data folder,
    /// unless opts.store is "page": then from the page's own (the browser's storage).
    runScript: function (text, opts) {
      if (!ZP.running) throw new Error('zestrel: not ready yet (await zestrel.ready)');
      var seed = seedText(opts && opts.seed);
      var store = opts && opts.store !== undefined ? opts.store : 'empty';
      if (store !== 'empty' && store !== 'page') throw new RangeError('store: "empty" or "page"');
      document.body.classList.remove('live');
      document.body.classList.remove('ended');
      return withString(String(text), function (t) {
        return withString(seed, function (s) {
          return UTF8ToString(Module._zestrel_run_script(t, s, store === 'page' ? 1 : 0));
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
    /// Runs a reading command (show, tree, store, history) on the page's game; returns its output.
    /// Where the 960 x 540 play area lies in the window, in CSS pixels: {x, y, w, h}.
    playArea: function () { return ZP.playArea(); },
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
        canvas: [canvas.width, canvas.height], audio: audio ? audio.state : 'none',
        mixedFrames: ZP.audioFrames, mixPeak: ZP.audioPeak
      };
      _free(p);
      return s;
    },
    /// Benchmarks: n moving sprites over the game, a frame at every animation frame.
    benchSprites: function (n) { Module._zestrel_bench_sprites(n | 0); },
    /// Benchmarks: the next count frames drawn (or those drawn within maxMs), each [the game's
    /// time making it (tree walk and commands), ms; the canvas calls drawing it, ms; ms since the
    /// frame before, or for the first since the call; 1 when drawn only where it changed; the art
    /// rasters it made]. flush: each frame's canvas rasterised before its drawing time is taken.
    benchFrames: function (count, flush, maxMs) {
      ZP.flushEachFrame = !!flush;
      recording = [];
      var rastersBefore = ZP.rasterCount;
      var began = performance.now(), until = maxMs > 0 ? began + maxMs : Infinity;
      return new Promise(function (resolve) {
        (function poll() {
          if (recording.length >= count || performance.now() >= until) {
            count = Math.min(count, recording.length);
            var r = recording.slice(0, count).map(function (e, i, a) {
              return [e[1], e[2], e[0] - (i > 0 ? a[i - 1][0] : began), e[3],
                e[4] - (i > 0 ? a[i - 1][4] : rastersBefore)];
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
