// A form's picture: a canvas in its client area, its backing store the
// client area's device pixels, the program's pixels on it 1:1. Two canvases
// take turns there (window/GpuPresenter.cpp chooses): one with a 2D context, on
// which the frame on show is put as RGBA, and one with WebGL2, whose texture
// holds every frame as one byte for eight pixels and whose fragment shader
// takes each device pixel's bit by texelFetch: no filtering, no scaling, the
// two colours exact. The canvas shown is the one last drawn on. For
// assistive technology it is an image named after what it shows.
mergeInto(LibraryManager.library, {
  $OndravaCanvas__deps: ['$OndravaForms'],
  $OndravaCanvas: {
    make: function () {
      const canvas = document.createElement('canvas');
      canvas.className = 'ondrava-canvas';
      canvas.setAttribute('role', 'img');
      return canvas;
    },
    // Shows `canvas` in the client area in place of the one there, at the
    // client area's device pixels (a canvas given its size again is
    // cleared: only a new size is given). The one that goes keeps no pixels.
    show: function (form, canvas) {
      if (form.canvas === canvas) return;
      const device = OndravaForms.clientDevice(form);
      if (canvas.width !== device.width || canvas.height !== device.height) {
        canvas.width = device.width;
        canvas.height = device.height;
      }
      if (form.canvas) {
        form.canvas.replaceWith(canvas);
        form.canvas.width = 0;
        form.canvas.height = 0;
      } else {
        form.client.appendChild(canvas);
      }
      form.canvas = canvas;
      OndravaCanvas.name(form);
    },
    // The 2D canvas, shown.
    canvas: function (form) {
      if (!form.canvas2d) {
        form.canvas2d = OndravaCanvas.make();
        form.context = form.canvas2d.getContext('2d', { alpha: false });
      }
      OndravaCanvas.show(form, form.canvas2d);
      return form.canvas2d;
    },
    name: function (form) {
      if (!form.canvas) return;
      form.canvas.setAttribute('aria-label', form.canvasName);
    },
    // A change of the device pixels that no event told of (not every browser
    // reports a change of the ratio alone): the program hears of it at the
    // next animation frame, and these pixels still go on as they are.
    checkSize: function (form) {
      const device = OndravaForms.clientDevice(form);
      if (form.canvas.width !== device.width || form.canvas.height !== device.height) {
        requestAnimationFrame(function () { OndravaPage.guarded(function () { OndravaForms.sizeChanged(form); }); });
      }
    },
    // Presents measured: each one's time to the next task, which runs once the
    // browser has rendered what the present changed.
    measuring: null,
    measure: function (id) {
      if (!OndravaCanvas.measuring) {
        const channel = new MessageChannel();
        const pending = [];
        channel.port1.onmessage = function () {
          const present = pending.shift();
          OndravaPage.guarded(function () { _ondrava_web_presented(present.id, performance.now() - present.start); });
        };
        OndravaCanvas.measuring = { channel: channel, pending: pending };
      }
      OndravaCanvas.measuring.pending.push({ id: id, start: performance.now() });
      OndravaCanvas.measuring.channel.port2.postMessage(0);
    },
  },

  $OndravaWebGl__deps: ['$OndravaCanvas', '$OndravaPage'],
  $OndravaWebGl: {
    shader: function (gl, type, source) {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    },
    // The program and its uniforms on the context: at first, and again when a
    // lost context is back. False where the context cannot have them.
    setUp: function (state) {
      const gl = state.gl;
      const program = gl.createProgram();
      gl.attachShader(program, OndravaWebGl.shader(gl, gl.VERTEX_SHADER, state.vertex));
      gl.attachShader(program, OndravaWebGl.shader(gl, gl.FRAGMENT_SHADER, state.fragment));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return false;
      gl.useProgram(program);
      state.uniforms = {};
      for (const name of ['frames', 'layer', 'frame', 'windowHeight', 'stride', 'rows', 'colours', 'outside']) {
        state.uniforms[name] = gl.getUniformLocation(program, name);
      }
      gl.uniform1i(state.uniforms.frames, 0);
      gl.uniform3fv(state.uniforms.colours, state.colours);
      gl.uniform3fv(state.uniforms.outside, state.outside);
      gl.bindVertexArray(gl.createVertexArray());
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      state.texture = null;
      state.shown = null;
      return true;
    },
    // 0xRRGGBB as the shader's colour.
    colour: function (rgb) { return [(rgb >> 16 & 255) / 255, (rgb >> 8 & 255) / 255, (rgb & 255) / 255]; },
  },

  ondrava_form_request_paint__deps: ['$OndravaCanvas'],
  ondrava_form_request_paint: function (id) {
    const form = OndravaPage.forms.get(id);
    if (form.paintAsked) return;
    form.paintAsked = true;
    // Before the browser shows the page next: in the same animation frame.
    queueMicrotask(function () {
      form.paintAsked = false;
      if (OndravaPage.forms.has(id)) OndravaPage.guarded(function () { _ondrava_web_paint(id); });
    });
  },

  ondrava_form_put__deps: ['$OndravaCanvas'],
  ondrava_form_put: function (id, rgba, x, y, width, height) {
    const form = OndravaPage.forms.get(id);
    OndravaCanvas.canvas(form);
    OndravaCanvas.checkSize(form);
    form.context.imageSmoothingEnabled = false;
    // The heap stays below 2 GiB: a pointer is never negative here.
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    form.context.putImageData(new ImageData(pixels, width, height), x, y);
  },

  ondrava_form_clear__deps: ['$OndravaPage'],
  ondrava_form_clear: function (id, rgb) {
    const form = OndravaPage.forms.get(id);
    if (!form.canvas) return;
    if (form.canvas === form.canvas2d) {
      form.context.fillStyle = '#' + (rgb >>> 0).toString(16).padStart(6, '0');
      form.context.fillRect(0, 0, form.canvas.width, form.canvas.height);
    } else {
      const gl = form.webgl.gl;
      gl.clearColor(((rgb >>> 16) & 255) / 255, ((rgb >>> 8) & 255) / 255, (rgb & 255) / 255, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
    }
  },

  ondrava_gl_create__deps: ['$OndravaWebGl'],
  ondrava_gl_create: function (id, bit0, bit1, outside, vertex, fragment) {
    const form = OndravaPage.forms.get(id);
    const canvas = OndravaCanvas.make();
    // The drawing buffer is the frame itself: no alpha, no smoothing of edges,
    // nothing kept from one present to the next.
    const gl = canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false,
                                             premultipliedAlpha: false, preserveDrawingBuffer: false,
                                             powerPreference: 'low-power' });
    if (!gl) return 0;
    const state = { canvas: canvas, gl: gl, colours: OndravaWebGl.colour(bit0).concat(OndravaWebGl.colour(bit1)),
                    outside: OndravaWebGl.colour(outside), vertex: UTF8ToString(vertex), fragment: UTF8ToString(fragment) };
    if (!OndravaWebGl.setUp(state)) return 0;
    canvas.addEventListener('webglcontextlost', function (event) {
      event.preventDefault();  // so that the browser gives it back
      OndravaPage.guarded(function () { _ondrava_web_gl_lost(id); });
    });
    canvas.addEventListener('webglcontextrestored', function () {
      OndravaPage.guarded(function () {
        if (OndravaWebGl.setUp(state)) _ondrava_web_gl_restored(id);
      });
    });
    form.webgl = state;
    return 1;
  },

  ondrava_gl_max_size: function (id) {
    const gl = OndravaPage.forms.get(id).webgl.gl;
    return gl.getParameter(gl.MAX_TEXTURE_SIZE);
  },

  ondrava_gl_max_layers: function (id) {
    const gl = OndravaPage.forms.get(id).webgl.gl;
    return gl.getParameter(gl.MAX_ARRAY_TEXTURE_LAYERS);
  },

  ondrava_gl_frames: function (id, width, height, layers) {
    const state = OndravaPage.forms.get(id).webgl;
    if (!state) return 0;
    const gl = state.gl;
    if (state.texture) gl.deleteTexture(state.texture);
    state.texture = null;
    if (layers === 0) return 1;
    state.texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D_ARRAY, state.texture);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texStorage3D(gl.TEXTURE_2D_ARRAY, 1, gl.R8UI, width, height, layers);
    // Whether the graphics card had the memory is asked at the first present:
    // asked now, the page would wait for it to take every frame.
    state.unchecked = true;
    return 1;
  },

  ondrava_gl_frames_held: function (id) {
    const state = OndravaPage.forms.get(id).webgl;
    if (state.unchecked) {
      state.unchecked = false;
      if (state.gl.getError() !== state.gl.NO_ERROR) return 0;
    }
    return 1;
  },

  ondrava_gl_upload: function (id, layer, bits, width, rows, rest) {
    const gl = OndravaPage.forms.get(id).webgl.gl;
    const target = gl.TEXTURE_2D_ARRAY;
    if (rows > 0) gl.texSubImage3D(target, 0, 0, 0, layer, width, rows, 1, gl.RED_INTEGER, gl.UNSIGNED_BYTE, HEAPU8, bits);
    if (rest > 0) {
      gl.texSubImage3D(target, 0, 0, rows, layer, rest, 1, 1, gl.RED_INTEGER, gl.UNSIGNED_BYTE, HEAPU8,
                       bits + width * rows);
    }
  },

  ondrava_gl_show__deps: ['$OndravaCanvas'],
  ondrava_gl_show: function (id, layer, x, y, width, height, stride, rows) {
    const form = OndravaPage.forms.get(id);
    const state = form.webgl;
    OndravaCanvas.show(form, state.canvas);
    OndravaCanvas.checkSize(form);
    const gl = state.gl;
    const u = state.uniforms;
    const canvas = state.canvas;
    // Only what changed since the last present: at each refresh, the layer.
    const shown = [x, y, width, height, canvas.width, canvas.height, stride, rows];
    if (!state.shown || shown.some(function (value, k) { return value !== state.shown[k]; })) {
      gl.viewport(0, 0, canvas.width, canvas.height);
      gl.uniform4i(u.frame, x, y, width, height);
      gl.uniform1i(u.windowHeight, canvas.height);
      gl.uniform1i(u.stride, stride);
      gl.uniform1i(u.rows, rows);
      state.shown = shown;
    }
    gl.uniform1i(u.layer, layer);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
  },

  ondrava_present_forced: function () {
    const asked = new URLSearchParams(location.hash.replace(/^#/, '')).get('darstellung');
    return asked === 'webgl' ? 1 : asked === '2d' ? 2 : 0;
  },

  ondrava_present_measure__deps: ['$OndravaCanvas'],
  ondrava_present_measure: function (id) { OndravaCanvas.measure(id); },
});
