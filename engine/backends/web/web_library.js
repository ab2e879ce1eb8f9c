// The browser side of the web backend (web_page.cpp, web_services.cpp): the canvas and its WebGL
// drawing, text measured and rendered with the page's fonts, the page's input events handed to
// the program, Web Audio, and the browser's storage. Linked with --js-library.

var IdiomWebLibrary = {
  $IW: {
    canvas: null,
    gl: null,
    index32: true,
    program: null,
    loc: {},
    vbo: null,
    ibo: null,
    white: null,
    pictures: {},      // picture id -> WebGL texture
    texts: null,       // Map: "px|bold|text" -> {tex, w, h, used}
    textBytes: 0,
    frame: 0,
    measure: null,     // a 2D context for measuring
    scratch: null,     // a 2D canvas text lines are rendered in
    lineHeights: {},
    pixelW: 1,
    pixelH: 1,
    textInput: null,   // the hidden field the system keyboard and input methods type into
    composing: false,
    audio: null,
    clips: {},
    channels: {},
    nextChannel: 1,
    fontFamily: '"Noto Sans CJK TC", "Noto Sans TC", "PingFang TC", "Heiti TC", "Microsoft JhengHei", "Source Han Sans TC", sans-serif',

    font: function(px, bold) {
      return (bold ? 'bold ' : '') + px + 'px ' + IW.fontFamily;
    },

    // The canvas's drawing size in device pixels follows its size on the page.
    fitCanvas: function() {
      var c = IW.canvas;
      var r = c.getBoundingClientRect();
      var dpr = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(r.width * dpr));
      var h = Math.max(1, Math.round(r.height * dpr));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      }
      IW.pixelW = w;
      IW.pixelH = h;
    },

    // A point of the page (client pixels) in the program's screen pixels, origin bottom-left.
    toScreen: function(clientX, clientY) {
      var r = IW.canvas.getBoundingClientRect();
      var x = (clientX - r.left) * IW.pixelW / Math.max(1, r.width);
      var y = (clientY - r.top) * IW.pixelH / Math.max(1, r.height);
      return [x, IW.pixelH - y];
    },

    shader: function(gl, type, source) {
      var s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) console.error('[Web] shader: ' + gl.getShaderInfoLog(s));
      return s;
    },

    setupGl: function() {
      var opts = {alpha: false, antialias: true, depth: false, stencil: false, premultipliedAlpha: false,
                  preserveDrawingBuffer: false};
      var gl = IW.canvas.getContext('webgl2', opts);
      IW.index32 = true;
      if (!gl) {
        gl = IW.canvas.getContext('webgl', opts) || IW.canvas.getContext('experimental-webgl', opts);
        if (gl) IW.index32 = !!gl.getExtension('OES_element_index_uint');
      }
      if (!gl) {
        console.error('[Web] This browser cannot draw with WebGL');
        var status = document.getElementById('status');
        if (status) status.textContent = '這個瀏覽器無法顯示遊戲畫面（需要 WebGL）';
        return false;
      }
      IW.gl = gl;
      var vs = IW.shader(gl, gl.VERTEX_SHADER,
        'attribute vec2 aPos; attribute vec4 aColor; attribute vec2 aUv; uniform vec2 uScreen;' +
        'varying vec4 vColor; varying vec2 vUv;' +
        'void main() { gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); vColor = aColor; vUv = aUv; }');
      var fs = IW.shader(gl, gl.FRAGMENT_SHADER,
        'precision mediump float; uniform sampler2D uTex; varying vec4 vColor; varying vec2 vUv;' +
        'void main() { gl_FragColor = vColor * texture2D(uTex, vUv); }');
      var p = gl.createProgram();
      gl.attachShader(p, vs);
      gl.attachShader(p, fs);
      gl.linkProgram(p);
      if (!gl.getProgramParameter(p, gl.LINK_STATUS)) console.error('[Web] program: ' + gl.getProgramInfoLog(p));
      IW.program = p;
      IW.loc = {
        pos: gl.getAttribLocation(p, 'aPos'),
        color: gl.getAttribLocation(p, 'aColor'),
        uv: gl.getAttribLocation(p, 'aUv'),
        screen: gl.getUniformLocation(p, 'uScreen'),
        tex: gl.getUniformLocation(p, 'uTex')
      };
      IW.vbo = gl.createBuffer();
      IW.ibo = gl.createBuffer();
      // Untextured triangles sample one white pixel, so one program draws everything.
      IW.white = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, IW.white);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
      IW.canvas.addEventListener('webglcontextlost', function(e) { e.preventDefault(); }, false);
      IW.canvas.addEventListener('webglcontextrestored', function() {
        IW.pictures = {};
        IW.texts = new Map();
        IW.textBytes = 0;
        IW.setupGl();
        _idiomweb_on_context_restored();
      }, false);
      return true;
    },

    // One line of text rendered white on a transparent texture, kept while it is drawn.
    textTexture: function(text, px, bold) {
      var key = px + '|' + (bold ? 1 : 0) + '|' + text;
      var t = IW.texts.get(key);
      if (t) {
        t.used = IW.frame;
        return t;
      }
      var gl = IW.gl;
      var ctx = IW.scratch.getContext('2d', {willReadFrequently: true});
      ctx.font = IW.font(px, bold);
      var m = ctx.measureText(text);
      var ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 1.16;
      var w = Math.max(1, Math.ceil(m.width));
      var h = Math.max(1, Math.ceil(IW.lineHeight(px)));
      if (IW.scratch.width < w || IW.scratch.height < h) {
        IW.scratch.width = Math.max(IW.scratch.width, w);
        IW.scratch.height = Math.max(IW.scratch.height, h);
        ctx = IW.scratch.getContext('2d', {willReadFrequently: true});
      }
      ctx.clearRect(0, 0, w, h);
      ctx.font = IW.font(px, bold);
      ctx.textBaseline = 'alphabetic';
      ctx.fillStyle = '#ffffff';
      ctx.fillText(text, 0, ascent);
      var image = ctx.getImageData(0, 0, w, h);
      var tex = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, tex);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(image.data.buffer));
      IW.clamp(gl, false);
      t = {tex: tex, w: w, h: h, used: IW.frame};
      IW.texts.set(key, t);
      IW.textBytes += w * h * 4;
      return t;
    },

    clamp: function(gl, nearest) {
      var f = nearest ? gl.NEAREST : gl.LINEAR;
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    },

    // Lines not drawn for 300 frames go, and the oldest while more than 48 MB are kept.
    trimTexts: function() {
      if (IW.frame % 60 !== 0) return;
      var gl = IW.gl;
      var limit = 48 * 1024 * 1024;
      var entries = [];
      IW.texts.forEach(function(t, key) { entries.push([key, t]); });
      entries.sort(function(a, b) { return a[1].used - b[1].used; });
      for (var i = 0; i < entries.length; ++i) {
        var t = entries[i][1];
        if (IW.frame - t.used < 300 && IW.textBytes <= limit) break;
        if (t.used === IW.frame) break;
        gl.deleteTexture(t.tex);
        IW.textBytes -= t.w * t.h * 4;
        IW.texts.delete(entries[i][0]);
      }
    },

    lineHeight: function(px) {
      var h = IW.lineHeights[px];
      if (h !== undefined) return h;
      var ctx = IW.measure;
      ctx.font = IW.font(px, false);
      var m = ctx.measureText('國');
      h = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent + m.fontBoundingBoxDescent : px * 1.3;
      IW.lineHeights[px] = h;
      return h;
    },

    keyCode: function(key) {
      switch (key) {
        case 'Escape': case 'GoBack': case 'BrowserBack': return 1;
        case 'Enter': return 2;
        case 'Backspace': return 3;
        case 'Tab': return 4;
        case ' ': case 'Spacebar': return 5;
        case 'ArrowLeft': return 6;
        case 'ArrowRight': return 7;
        case 'ArrowUp': return 8;
        case 'ArrowDown': return 9;
        case 'Delete': return 10;
        case 'Home': return 11;
        case 'End': return 12;
        default: return 0;
      }
    },

    typed: function(text) {
      for (var i = 0; i < text.length; ++i) _idiomweb_on_character(text.charCodeAt(i));
    },

    setComposition: function(text) {
      var n = lengthBytesUTF8(text) + 1;
      var p = _malloc(n);
      stringToUTF8(text, p, n);
      _idiomweb_on_composition(p);
      _free(p);
    },

    installInput: function() {
      var c = IW.canvas;
      var opts = {passive: false};
      var touchKind = function(type) {
        return type === 'touchstart' ? 0 : type === 'touchmove' ? 1 : 2;
      };
      var onTouch = function(e) {
        e.preventDefault();
        IW.resumeAudio();
        var kind = touchKind(e.type);
        for (var i = 0; i < e.changedTouches.length; ++i) {
          var t = e.changedTouches[i];
          var p = IW.toScreen(t.clientX, t.clientY);
          _idiomweb_on_touch(kind, t.identifier, p[0], p[1]);
        }
      };
      c.addEventListener('touchstart', onTouch, opts);
      c.addEventListener('touchmove', onTouch, opts);
      c.addEventListener('touchend', onTouch, opts);
      c.addEventListener('touchcancel', onTouch, opts);
      // The mouse (touches come above; the mouse events a touch also makes are left out).
      var fromTouch = function(e) { return e.sourceCapabilities && e.sourceCapabilities.firesTouchEvents; };
      c.addEventListener('mousedown', function(e) {
        if (fromTouch(e)) return;
        IW.resumeAudio();
        var p = IW.toScreen(e.clientX, e.clientY);
        _idiomweb_on_mouse(e.button === 0 ? 0 : e.button === 2 ? 1 : 2, 1, p[0], p[1]);
        if (IW.textInput && document.activeElement !== IW.textInput) IW.focusText();
      });
      window.addEventListener('mouseup', function(e) {
        if (fromTouch(e)) return;
        var p = IW.toScreen(e.clientX, e.clientY);
        _idiomweb_on_mouse(e.button === 0 ? 0 : e.button === 2 ? 1 : 2, 0, p[0], p[1]);
      });
      window.addEventListener('mousemove', function(e) {
        if (fromTouch(e)) return;
        var p = IW.toScreen(e.clientX, e.clientY);
        _idiomweb_on_mouse(-1, 0, p[0], p[1]);
      });
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      c.addEventListener('wheel', function(e) {
        e.preventDefault();
        // Pixels or lines to notches: one notch is about 100 pixels or 3 lines.
        var unit = e.deltaMode === 1 ? 1 / 3 : e.deltaMode === 2 ? 10 : 1 / 100;
        _idiomweb_on_scroll(-e.deltaX * unit, -e.deltaY * unit);
      }, opts);
      // Keys. Characters come from the hidden field (so input methods work); the keys the game
      // reads by name come from here.
      var onKey = function(e) {
        var code = IW.keyCode(e.key);
        if (IW.composing) return;
        if (code === 0) return;
        e.preventDefault();  // the page neither scrolls nor leaves the canvas for the game's keys
        IW.resumeAudio();
        _idiomweb_on_key(code, e.type === 'keydown' ? 1 : 0, e.repeat ? 1 : 0);
      };
      window.addEventListener('keydown', onKey);
      window.addEventListener('keyup', onKey);
      var field = document.createElement('textarea');
      field.setAttribute('autocomplete', 'off');
      field.setAttribute('autocorrect', 'off');
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('spellcheck', 'false');
      field.setAttribute('aria-hidden', 'true');
      field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                            'resize:none;overflow:hidden;font-size:16px;z-index:-1;';
      document.body.appendChild(field);
      IW.textInput = field;
      field.addEventListener('compositionstart', function() { IW.composing = true; });
      field.addEventListener('compositionupdate', function(e) { IW.setComposition(e.data || ''); });
      field.addEventListener('compositionend', function(e) {
        IW.composing = false;
        IW.setComposition('');
        IW.typed(e.data || '');
        field.value = '';
      });
      field.addEventListener('input', function(e) {
        if (IW.composing || e.isComposing) return;
        // Backspace and Return arrive as keys; only typed text is taken here.
        if (field.value) IW.typed(field.value);
        field.value = '';
      });
      // A page going to the background or away is an application pausing: the games save then.
      document.addEventListener('visibilitychange', function() {
        _idiomweb_on_focus(document.visibilityState === 'visible' ? 1 : 0);
      });
      window.addEventListener('pagehide', function() { _idiomweb_on_focus(0); });
      window.addEventListener('pageshow', function(e) {
        if (e.persisted) _idiomweb_on_focus(1);
      });
    },

    focusText: function() {
      if (IW.textInput) IW.textInput.focus({preventScroll: true});
    },

    resumeAudio: function() {
      if (!IW.audio) {
        var Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        try {
          IW.audio = new Ctx();
        } catch (err) {
          return;
        }
      }
      if (IW.audio.state === 'suspended') IW.audio.resume();
    },

    // Saves and settings live in the browser's local storage, one entry per file, written
    // whole the moment the program has written the file (so nothing waits for the page to
    // close, when the browser may not finish it). The bytes are kept one to a character.
    storageKey: function(path) { return 'idiom-arcade:' + path; },

    storeFile: function(path) {
      try {
        var bytes = FS.readFile(path);
        var parts = [];
        for (var i = 0; i < bytes.length; i += 8192) {
          parts.push(String.fromCharCode.apply(null, bytes.subarray(i, Math.min(bytes.length, i + 8192))));
        }
        window.localStorage.setItem(IW.storageKey(path), parts.join(''));
        return 1;
      } catch (err) {
        console.error('[Web] Could not keep ' + path + ' in the browser\'s storage: ' + err);
        return 0;
      }
    }
  },

  idiomweb_init: function() {
    IW.canvas = Module['canvas'] || document.getElementById('canvas');
    IW.texts = new Map();
    IW.measure = document.createElement('canvas').getContext('2d');
    IW.scratch = document.createElement('canvas');
    IW.scratch.width = 256;
    IW.scratch.height = 64;
    IW.fitCanvas();
    if (!IW.setupGl()) return 0;
    IW.installInput();
    return 1;
  },

  idiomweb_touch_screen: function() {
    return (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window) ? 1 : 0;
  },

  idiomweb_screen: function(out) {
    IW.fitCanvas();
    var dpr = window.devicePixelRatio || 1;
    // The safe area (notches, rounded corners, the home bar) from the page's own insets.
    var probe = document.getElementById('safe-area-probe');
    var top = 0, right = 0, bottom = 0, left = 0;
    if (probe) {
      var s = getComputedStyle(probe);
      top = parseFloat(s.paddingTop) || 0;
      right = parseFloat(s.paddingRight) || 0;
      bottom = parseFloat(s.paddingBottom) || 0;
      left = parseFloat(s.paddingLeft) || 0;
    }
    // Only the part of the insets that falls on the canvas counts.
    var r = IW.canvas.getBoundingClientRect();
    var vw = window.innerWidth, vh = window.innerHeight;
    left = Math.max(0, left - r.left);
    right = Math.max(0, right - (vw - r.right));
    top = Math.max(0, top - r.top);
    bottom = Math.max(0, bottom - (vh - r.bottom));
    var k = IW.pixelW / Math.max(1, r.width);
    HEAPF32[(out >> 2) + 0] = IW.pixelW;
    HEAPF32[(out >> 2) + 1] = IW.pixelH;
    HEAPF32[(out >> 2) + 2] = left * k;
    HEAPF32[(out >> 2) + 3] = bottom * k;
    HEAPF32[(out >> 2) + 4] = Math.max(1, IW.pixelW - (left + right) * k);
    HEAPF32[(out >> 2) + 5] = Math.max(1, IW.pixelH - (top + bottom) * k);
    // A CSS pixel is about a phone's density-independent pixel (1/160 inch).
    HEAPF32[(out >> 2) + 6] = 160 * dpr;
  },

  // The canvas on the page: left, top, width and height in CSS pixels.
  idiomweb_canvas_rect: function(out) {
    var r = IW.canvas.getBoundingClientRect();
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
  },

  idiomweb_measure_text: function(text16, units, px, bold) {
    var ctx = IW.measure;
    ctx.font = IW.font(px, !!bold);
    return ctx.measureText(UTF16ToString(text16, units * 2)).width;
  },

  idiomweb_line_height: function(px) {
    return IW.lineHeight(px);
  },

  idiomweb_begin_frame: function(vertices, vertexCount, indices, indexCount) {
    var gl = IW.gl;
    if (!gl || gl.isContextLost()) return 0;
    IW.frame++;
    gl.viewport(0, 0, IW.pixelW, IW.pixelH);
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.useProgram(IW.program);
    gl.uniform2f(IW.loc.screen, IW.pixelW, IW.pixelH);
    gl.uniform1i(IW.loc.tex, 0);
    gl.activeTexture(gl.TEXTURE0);
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    // Each vertex: position (2 floats), colour (4), texture point (2).
    gl.bindBuffer(gl.ARRAY_BUFFER, IW.vbo);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + vertexCount * 8), gl.STREAM_DRAW);
    gl.enableVertexAttribArray(IW.loc.pos);
    gl.enableVertexAttribArray(IW.loc.color);
    gl.enableVertexAttribArray(IW.loc.uv);
    gl.vertexAttribPointer(IW.loc.pos, 2, gl.FLOAT, false, 32, 0);
    gl.vertexAttribPointer(IW.loc.color, 4, gl.FLOAT, false, 32, 8);
    gl.vertexAttribPointer(IW.loc.uv, 2, gl.FLOAT, false, 32, 24);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, IW.ibo);
    if (IW.index32) {
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, HEAPU32.subarray(indices >> 2, (indices >> 2) + indexCount), gl.STREAM_DRAW);
    } else {
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array(HEAPU32.subarray(indices >> 2, (indices >> 2) + indexCount)),
                    gl.STREAM_DRAW);
    }
    return 1;
  },

  idiomweb_picture: function(id, width, height, pixels, nearest) {
    var gl = IW.gl;
    var tex = IW.pictures[id];
    if (!tex) {
      tex = gl.createTexture();
      IW.pictures[id] = tex;
    }
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                  HEAPU8.subarray(pixels, pixels + width * height * 4));
    IW.clamp(gl, !!nearest);
  },

  idiomweb_release_picture: function(id) {
    var tex = IW.pictures[id];
    if (tex && IW.gl) IW.gl.deleteTexture(tex);
    delete IW.pictures[id];
  },

  idiomweb_clip: function(on, x, y, w, h) {
    var gl = IW.gl;
    if (!on) {
      gl.disable(gl.SCISSOR_TEST);
      return;
    }
    gl.enable(gl.SCISSOR_TEST);
    var x0 = Math.round(x), y0 = Math.round(y);
    gl.scissor(x0, y0, Math.max(0, Math.round(x + w) - x0), Math.max(0, Math.round(y + h) - y0));
  },

  idiomweb_draw: function(picture, firstIndex, indexCount) {
    var gl = IW.gl;
    gl.bindTexture(gl.TEXTURE_2D, picture ? (IW.pictures[picture] || IW.white) : IW.white);
    gl.drawElements(gl.TRIANGLES, indexCount, IW.index32 ? gl.UNSIGNED_INT : gl.UNSIGNED_SHORT,
                    firstIndex * (IW.index32 ? 4 : 2));
  },

  idiomweb_draw_text: function(text16, units, px, bold, firstIndex, indexCount) {
    var gl = IW.gl;
    var t = IW.textTexture(UTF16ToString(text16, units * 2), px, !!bold);
    gl.bindTexture(gl.TEXTURE_2D, t.tex);
    gl.drawElements(gl.TRIANGLES, indexCount, IW.index32 ? gl.UNSIGNED_INT : gl.UNSIGNED_SHORT,
                    firstIndex * (IW.index32 ? 4 : 2));
  },

  idiomweb_end_frame: function() {
    IW.trimTexts();
  },

  idiomweb_text_input: function(on, x, y, w, h) {
    var field = IW.textInput;
    if (!field) return;
    if (!on) {
      // On a touch screen the field going away puts the system keyboard away; with a hardware
      // keyboard it stays, so typing always reaches the game.
      if ((navigator.maxTouchPoints || 0) > 0 && document.activeElement === field && !IW.composing) field.blur();
      return;
    }
    // Placed over the game's text area, so the input method's candidates show beside it.
    var r = IW.canvas.getBoundingClientRect();
    var k = r.width / Math.max(1, IW.pixelW);
    field.style.left = (r.left + x * k) + 'px';
    field.style.top = (r.top + (IW.pixelH - y - h) * k) + 'px';
    field.style.width = Math.max(1, w * k) + 'px';
    field.style.height = Math.max(1, h * k) + 'px';
    if (document.activeElement !== field) IW.focusText();
  },

  idiomweb_audio_clip: function(id, samples, count, rate) {
    IW.resumeAudio();
    if (!IW.audio) return 0;
    var buffer = IW.audio.createBuffer(1, Math.max(1, count), rate);
    var data = buffer.getChannelData(0);
    var src = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    for (var i = 0; i < count; ++i) data[i] = src[i] / 32768;
    IW.clips[id] = buffer;
    return 1;
  },

  idiomweb_audio_forget: function(id) {
    delete IW.clips[id];
  },

  idiomweb_audio_play: function(id, volume, loop) {
    var buffer = IW.clips[id];
    if (!IW.audio || !buffer) return -1;
    var source = IW.audio.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    var gain = IW.audio.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(IW.audio.destination);
    var channel = IW.nextChannel++;
    IW.channels[channel] = {source: source, gain: gain};
    source.onended = function() { delete IW.channels[channel]; };
    source.start();
    return channel;
  },

  idiomweb_audio_stop: function(channel) {
    var c = IW.channels[channel];
    if (!c) return;
    try {
      c.source.stop();
    } catch (err) {
    }
    delete IW.channels[channel];
  },

  idiomweb_audio_volume: function(channel, volume) {
    var c = IW.channels[channel];
    if (c) c.gain.gain.value = volume;
  },

  idiomweb_can_speak: function() {
    return typeof window.speechSynthesis !== 'undefined' && typeof window.SpeechSynthesisUtterance !== 'undefined' ? 1 : 0;
  },

  // Reads the text with a voice of the language (else of the same language family, else the
  // browser's default), cutting off what it was reading before.
  idiomweb_speak: function(text, language) {
    if (typeof window.speechSynthesis === 'undefined') return 0;
    var lang = UTF8ToString(language);
    var u = new SpeechSynthesisUtterance(UTF8ToString(text));
    u.lang = lang;
    var voices = window.speechSynthesis.getVoices() || [];
    var family = lang.split('-')[0];
    var voice = voices.find(function(v) { return v.lang.replace('_', '-') === lang; }) ||
                voices.find(function(v) { return v.lang.indexOf(family) === 0; });
    if (voice) u.voice = voice;
    window.speechSynthesis.cancel();
    window.speechSynthesis.speak(u);
    return 1;
  },

  idiomweb_open_url: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // A content package: its loader script (made by the packager beside the page) fetches its data
  // and writes its files. A failed fetch of the script or of its data (which the loader reports
  // as an error naming the data file) is tried again a little later.
  idiomweb_load_package: function(name) {
    var package = UTF8ToString(name);
    var tries = 0;
    var script = null;
    var attempt = function() {
      if (script) script.remove();
      script = document.createElement('script');
      script.src = 'content-' + package + '.js?try=' + tries;
      script.async = true;
      script.onerror = retry;
      document.head.appendChild(script);
    };
    var retry = function() {
      tries++;
      console.error('[Web] Could not fetch the content package ' + package + '; trying again');
      setTimeout(attempt, Math.min(10000, 1000 * tries));
    };
    window.addEventListener('error', function(e) {
      var text = String(e.message || '');
      if (text.indexOf('content-' + package + '.data') >= 0 || text.indexOf('NetworkError for: content-' + package) >= 0) {
        e.preventDefault();
        retry();
      }
    });
    attempt();
  },

  idiomweb_show_loading: function(on) {
    var el = document.getElementById('loading');
    if (el) el.style.display = on ? 'flex' : 'none';
  },

  idiomweb_store_file: function(path) {
    return IW.storeFile(UTF8ToString(path));
  }
};

autoAddDeps(IdiomWebLibrary, '$IW');
mergeInto(LibraryManager.library, IdiomWebLibrary);
