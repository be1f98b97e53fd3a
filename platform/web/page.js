// The page's side of the web backend (private/Page.h). The page is the
// screen: each form is a box on it with a caption bar and a client area,
// movable by its caption and, where it can be maximised, resizable by its
// corner; controls are the page's own HTML controls; a form that is drawn on
// gets the page's canvas, its size the client area's in device pixels. The
// page only reports what happens: every rule is the program's.
mergeInto(LibraryManager.library, {
  // Objects the library's text cannot hold are made when the page starts.
  $OndravaPage__postset: 'OndravaPage.forms = new Map(); OndravaPage.controls = new Map();',
  $OndravaPage: {
    forms: null,
    controls: null,
    next: 1,
    front: 1,  // the z-index of the box in front
    ended: false,
    kCaption: 22,  // the caption bar's height, CSS pixels
    kBorder: 1,
    screen: function () { return document.getElementById('ondrava-screen') || document.body; },
    ratio: function () { return window.devicePixelRatio || 1; },
    screenWidth: function () { return document.documentElement.clientWidth; },
    // The virtual-key code of a key (platform/window/Events.h), or 0.
    virtualKey: function (key) {
      const named = { PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
                      ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Shift: 0x10 };
      if (key in named) return named[key];
      const f = /^F([0-9]{1,2})$/.exec(key);
      if (f && +f[1] >= 1 && +f[1] <= 24) return 0x6f + +f[1];
      return 0;
    },
    // The character a key types, or 0 for a key that types none.
    character: function (event) {
      if (event.ctrlKey || event.metaKey || event.altKey) return 0;
      const keys = { Enter: 13, Escape: 27, Backspace: 8 };
      if (event.key in keys) return keys[event.key];
      const chars = Array.from(event.key);
      return chars.length === 1 ? chars[0].codePointAt(0) : 0;
    },
    // The client area in CSS pixels: as laid out while shown, else as set.
    clientCss: function (form) {
      if (form.visible) {
        const rect = form.client.getBoundingClientRect();
        return { width: rect.width, height: rect.height };
      }
      return { width: form.clientWidth, height: form.clientHeight };
    },
    clientDevice: function (form) {
      const css = OndravaPage.clientCss(form), ratio = OndravaPage.ratio();
      return { width: Math.round(css.width * ratio), height: Math.round(css.height * ratio) };
    },
    layout: function (form) {
      form.element.style.left = form.left + 'px';
      form.element.style.top = form.top + 'px';
      form.client.style.width = form.clientWidth + 'px';
      form.client.style.height = form.clientHeight + 'px';
    },
    outer: function (form) {
      if (form.visible) {
        const rect = form.element.getBoundingClientRect();
        return { width: Math.round(rect.width), height: Math.round(rect.height) };
      }
      return { width: form.clientWidth + 2 * OndravaPage.kBorder,
               height: form.clientHeight + OndravaPage.kCaption + 2 * OndravaPage.kBorder };
    },
    // A box that would reach beyond the page's right edge moves left as far
    // as it must; where it then covers another box, it goes below that one:
    // on a narrow screen the video window goes below the panel.
    keepOnScreen: function (form) {
      const size = OndravaPage.outer(form);
      if (form.left + size.width <= OndravaPage.screenWidth()) return;
      form.left = Math.max(0, OndravaPage.screenWidth() - size.width);
      for (const other of OndravaPage.forms.values()) {
        if (other === form || !other.visible) continue;
        const o = OndravaPage.outer(other);
        const overlaps = form.left < other.left + o.width && other.left < form.left + size.width &&
                         form.top < other.top + o.height && other.top < form.top + size.height;
        if (overlaps) form.top = other.top + o.height;
      }
      OndravaPage.layout(form);
    },
    // The client area's device pixels changed while the box is shown: the
    // canvas takes the new size and the program hears of it.
    sizeChanged: function (form) {
      if (!form.visible || OndravaPage.ended) return;
      const device = OndravaPage.clientDevice(form);
      if (device.width === form.reportedWidth && device.height === form.reportedHeight) return;
      form.reportedWidth = device.width;
      form.reportedHeight = device.height;
      if (form.canvas) {
        form.canvas.width = device.width;
        form.canvas.height = device.height;
      }
      _ondrava_web_resized(form.id);
    },
    observer: null,
    observe: function (form) {
      if (!OndravaPage.observer) {
        OndravaPage.observer = new ResizeObserver(function (entries) {
          for (const entry of entries) OndravaPage.sizeChanged(entry.target.ondravaForm);
        });
        window.addEventListener('resize', function () {
          for (const form of OndravaPage.forms.values()) OndravaPage.sizeChanged(form);
        });
        matchMedia('(resolution: ' + OndravaPage.ratio() + 'dppx)').addEventListener('change', function () {
          for (const form of OndravaPage.forms.values()) OndravaPage.sizeChanged(form);
        });
      }
      form.client.ondravaForm = form;
      OndravaPage.observer.observe(form.client);
    },
    captionButton: function (form, text, title, action) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'ondrava-caption-button';
      button.textContent = text;
      button.title = title;
      button.setAttribute('aria-label', title);
      button.tabIndex = -1;
      button.addEventListener('click', function (event) {
        event.stopPropagation();
        if (!OndravaPage.ended) action();
      });
      button.addEventListener('pointerdown', function (event) { event.stopPropagation(); });
      form.buttons.appendChild(button);
      return button;
    },
    dragging: function (handle, form, start, move) {
      handle.addEventListener('pointerdown', function (event) {
        if (event.button !== 0 || OndravaPage.ended || form.state !== 0 || form.full) return;
        event.preventDefault();
        handle.setPointerCapture(event.pointerId);
        const origin = start();
        const x = event.clientX, y = event.clientY;
        const moved = function (e) { move(origin, e.clientX - x, e.clientY - y); };
        const done = function () {
          handle.removeEventListener('pointermove', moved);
          handle.removeEventListener('pointerup', done);
          handle.removeEventListener('pointercancel', done);
        };
        handle.addEventListener('pointermove', moved);
        handle.addEventListener('pointerup', done);
        handle.addEventListener('pointercancel', done);
      });
    },
    // Left button presses, releases and double clicks on the client area;
    // a second press soon after the first, close by, is a double click, so
    // that a double tap is one too.
    clientInput: function (form) {
      let last = null;
      // Presses on the client area itself; the controls' are theirs.
      const own = function (event) { return event.target === form.client || event.target === form.canvas; };
      form.client.addEventListener('pointerdown', function (event) {
        if (event.button !== 0 || OndravaPage.ended || !own(event)) return;
        form.element.focus({ preventScroll: true });
        form.client.setPointerCapture(event.pointerId);
        const near = event.pointerType === 'touch' ? 24 : 4;
        const double = last && event.timeStamp - last.time < 500 &&
                       Math.abs(event.clientX - last.x) <= near && Math.abs(event.clientY - last.y) <= near;
        last = double ? null : { time: event.timeStamp, x: event.clientX, y: event.clientY };
        _ondrava_web_left_button(form.id, double ? 2 : 0, 1);
      });
      form.client.addEventListener('pointerup', function (event) {
        if (event.button !== 0 || OndravaPage.ended || !own(event)) return;
        const rect = form.client.getBoundingClientRect();
        const inside = event.clientX >= rect.left && event.clientX < rect.right &&
                       event.clientY >= rect.top && event.clientY < rect.bottom;
        _ondrava_web_left_button(form.id, 1, inside ? 1 : 0);
      });
      form.client.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    },
    // Tab goes round the form's controls in their order, and only them.
    tabRound: function (form, event) {
      const ordered = Array.from(form.client.querySelectorAll('[data-tab]'))
        .sort(function (a, b) { return a.dataset.tab - b.dataset.tab; });
      if (ordered.length === 0) return;
      const at = ordered.indexOf(document.activeElement);
      const step = event.shiftKey ? -1 : 1;
      const next = at < 0 ? (step > 0 ? 0 : ordered.length - 1) : (at + step + ordered.length) % ordered.length;
      event.preventDefault();
      ordered[next].focus();
    },
    keys: function (form) {
      form.element.addEventListener('keydown', function (event) {
        if (OndravaPage.ended) return;
        if (event.key === 'Tab') {
          OndravaPage.tabRound(form, event);
          return;
        }
        // The controls' own keys are theirs.
        if (event.target !== form.element) return;
        const key = OndravaPage.virtualKey(event.key);
        if (key && _ondrava_web_key_down(form.id, key, event.repeat ? 1 : 0)) {
          event.preventDefault();
          return;
        }
        const character = OndravaPage.character(event);
        if (character) {
          event.preventDefault();
          _ondrava_web_character(form.id, character);
        }
      });
    },
    fitText: function (element) {
      const text = element.firstChild;
      text.style.transform = '';
      const room = element.clientWidth - (element.tagName === 'BUTTON' ? 12 : 0);
      const needed = text.getBoundingClientRect().width;
      if (needed > room && room > 0) text.style.transform = 'scaleX(' + room / needed + ')';
    },
    measure: null,
  },

  ondrava_form_create__deps: ['$OndravaPage'],
  ondrava_form_create: function () {
    const id = OndravaPage.next++;
    const element = document.createElement('div');
    element.className = 'ondrava-window';
    element.tabIndex = -1;
    element.hidden = true;
    const caption = document.createElement('div');
    caption.className = 'ondrava-caption';
    const title = document.createElement('span');
    title.className = 'ondrava-title';
    const buttons = document.createElement('span');
    buttons.className = 'ondrava-caption-buttons';
    caption.append(title, buttons);
    const client = document.createElement('div');
    client.className = 'ondrava-client';
    element.append(caption, client);
    OndravaPage.screen().appendChild(element);
    const form = { id: id, element: element, caption: caption, title: title, buttons: buttons,
                   client: client, canvas: null, context: null, visible: false, left: 0, top: 0,
                   clientWidth: 200, clientHeight: 200, state: 0, full: false, paintAsked: false,
                   reportedWidth: -1, reportedHeight: -1, grip: null };
    OndravaPage.forms.set(id, form);
    OndravaPage.layout(form);
    OndravaPage.dragging(caption, form, function () { return { left: form.left, top: form.top }; },
      function (origin, dx, dy) {
        form.left = Math.round(origin.left + dx);
        form.top = Math.max(0, Math.round(origin.top + dy));
        OndravaPage.layout(form);
      });
    OndravaPage.clientInput(form);
    OndravaPage.keys(form);
    element.addEventListener('fullscreenchange', function () {
      if (document.fullscreenElement !== element && form.full) {
        form.full = false;
        element.classList.remove('ondrava-full');
      }
    });
    OndravaPage.observe(form);
    return id;
  },

  ondrava_form_destroy__deps: ['$OndravaPage'],
  ondrava_form_destroy: function (id) {
    const form = OndravaPage.forms.get(id);
    OndravaPage.observer.unobserve(form.client);
    form.element.remove();
    OndravaPage.forms.delete(id);
  },

  ondrava_form_set_caption__deps: ['$OndravaPage'],
  ondrava_form_set_caption: function (id, caption) {
    const text = UTF8ToString(caption);
    OndravaPage.forms.get(id).title.textContent = text;
    if (id === 1) document.title = text;
  },

  ondrava_form_set_color__deps: ['$OndravaPage'],
  ondrava_form_set_color: function (id, rgb) {
    OndravaPage.forms.get(id).element.style.backgroundColor = '#' + (rgb >>> 0).toString(16).padStart(6, '0');
  },

  ondrava_form_set_border_icons__deps: ['$OndravaPage', 'ondrava_form_set_state',
                                       'ondrava_form_set_full_screen'],
  ondrava_form_set_border_icons: function (id, maximize, minimize) {
    const form = OndravaPage.forms.get(id);
    form.buttons.replaceChildren();
    if (maximize) {
      OndravaPage.captionButton(form, '\u25a1', 'Maximieren', function () {
        _ondrava_form_set_state(id, form.state === 2 ? 0 : 2);
      });
      // The way to full screen that a touch screen has, where no F11 is.
      OndravaPage.captionButton(form, '\u2922', 'Vollbild', function () {
        _ondrava_form_set_full_screen(id, 1);
      });
    }
    OndravaPage.captionButton(form, '\u00d7', 'Schlie\u00dfen', function () { _ondrava_web_close(id); });
    if (form.grip) form.grip.remove();
    form.grip = null;
    if (maximize) {
      const grip = document.createElement('div');
      grip.className = 'ondrava-grip';
      form.element.appendChild(grip);
      form.grip = grip;
      OndravaPage.dragging(grip, form, function () { return { width: form.clientWidth, height: form.clientHeight }; },
        function (origin, dx, dy) {
          form.clientWidth = Math.max(1, Math.round(origin.width + dx));
          form.clientHeight = Math.max(1, Math.round(origin.height + dy));
          OndravaPage.layout(form);
        });
    }
  },

  ondrava_form_show__deps: ['$OndravaPage'],
  ondrava_form_show: function (id, withFocus) {
    if (OndravaPage.ended) return;
    const form = OndravaPage.forms.get(id);
    if (!form.visible) {
      form.visible = true;
      form.element.hidden = false;
      const device = OndravaPage.clientDevice(form);
      form.reportedWidth = device.width;
      form.reportedHeight = device.height;
    }
    // In front of the other boxes.
    form.element.style.zIndex = ++OndravaPage.front;
    form.client.querySelectorAll('.ondrava-label, .ondrava-button').forEach(OndravaPage.fitText);
    if (withFocus) {
      const first = form.client.querySelector('[data-tab="0"]');
      (first || form.element).focus({ preventScroll: true });
    }
  },

  ondrava_form_hide__deps: ['$OndravaPage', 'ondrava_form_set_full_screen'],
  ondrava_form_hide: function (id) {
    const form = OndravaPage.forms.get(id);
    if (form.full) _ondrava_form_set_full_screen(id, 0);
    form.visible = false;
    form.element.hidden = true;
  },

  ondrava_form_visible__deps: ['$OndravaPage'],
  ondrava_form_visible: function (id) { return OndravaPage.forms.get(id).visible ? 1 : 0; },

  ondrava_form_get__deps: ['$OndravaPage'],
  ondrava_form_get: function (id, what) {
    const form = OndravaPage.forms.get(id);
    switch (what) {
      case 0: return form.visible ? Math.round(form.element.offsetLeft) : form.left;
      case 1: return form.visible ? Math.round(form.element.offsetTop) : form.top;
      case 2: return OndravaPage.outer(form).width;
      case 3: return OndravaPage.outer(form).height;
      case 4: return OndravaPage.clientDevice(form).width;
      case 5: return OndravaPage.clientDevice(form).height;
      case 6: return Math.floor(OndravaPage.clientCss(form).width);
    }
    return 0;
  },

  ondrava_form_set__deps: ['$OndravaPage'],
  ondrava_form_set: function (id, what, value) {
    const form = OndravaPage.forms.get(id);
    const frame = 2 * OndravaPage.kBorder;
    switch (what) {
      case 0: form.left = value; break;
      case 1: form.top = value; break;
      case 2: form.clientWidth = Math.max(0, value - frame); break;
      case 3: form.clientHeight = Math.max(0, value - frame - OndravaPage.kCaption); break;
      case 4: form.clientWidth = value / OndravaPage.ratio(); break;
      case 5: form.clientHeight = value / OndravaPage.ratio(); break;
    }
    OndravaPage.layout(form);
    if (what === 0) OndravaPage.keepOnScreen(form);
  },

  ondrava_form_state__deps: ['$OndravaPage'],
  ondrava_form_state: function (id) { return OndravaPage.forms.get(id).state; },

  // Maximised: the box fills the browser's window; normal: it is back as it was.
  ondrava_form_set_state__deps: ['$OndravaPage'],
  ondrava_form_set_state: function (id, state) {
    const form = OndravaPage.forms.get(id);
    form.state = state === 2 ? 2 : 0;
    form.element.classList.toggle('ondrava-maximized', form.state === 2);
  },

  ondrava_form_full_screen__deps: ['$OndravaPage'],
  ondrava_form_full_screen: function (id) { return OndravaPage.forms.get(id).full ? 1 : 0; },

  // The whole screen through the browser's Fullscreen API; where the
  // browser refuses it (no user gesture, or none on the device, as on an
  // iPhone), the box still fills the browser's window without its caption.
  ondrava_form_set_full_screen__deps: ['$OndravaPage'],
  ondrava_form_set_full_screen: function (id, on) {
    const form = OndravaPage.forms.get(id);
    if (!!on === form.full) return;
    form.full = !!on;
    form.element.classList.toggle('ondrava-full', form.full);
    if (form.full) {
      if (form.element.requestFullscreen) form.element.requestFullscreen().catch(function () {});
    } else if (document.fullscreenElement === form.element) {
      document.exitFullscreen().catch(function () {});
    }
  },

  ondrava_form_request_paint__deps: ['$OndravaPage'],
  ondrava_form_request_paint: function (id) {
    const form = OndravaPage.forms.get(id);
    if (form.paintAsked) return;
    form.paintAsked = true;
    // Before the browser shows the page next: in the same animation frame.
    queueMicrotask(function () {
      form.paintAsked = false;
      if (OndravaPage.forms.has(id)) _ondrava_web_paint(id);
    });
  },

  ondrava_form_put__deps: ['$OndravaPage'],
  ondrava_form_put: function (id, rgba, x, y, width, height) {
    const form = OndravaPage.forms.get(id);
    if (!form.canvas) {
      form.canvas = document.createElement('canvas');
      form.canvas.className = 'ondrava-canvas';
      form.client.appendChild(form.canvas);
      form.context = form.canvas.getContext('2d', { alpha: false });
    }
    const device = OndravaPage.clientDevice(form);
    if (form.canvas.width !== device.width || form.canvas.height !== device.height) {
      form.canvas.width = device.width;
      form.canvas.height = device.height;
    }
    form.context.imageSmoothingEnabled = false;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    form.context.putImageData(new ImageData(pixels, width, height), x, y);
  },

  ondrava_form_clear__deps: ['$OndravaPage'],
  ondrava_form_clear: function (id) {
    const form = OndravaPage.forms.get(id);
    if (form.canvas) form.context.clearRect(0, 0, form.canvas.width, form.canvas.height);
  },

  ondrava_control_create__deps: ['$OndravaPage'],
  ondrava_control_create: function (formId, kind) {
    const id = OndravaPage.next++;
    const form = OndravaPage.forms.get(formId);
    let element;
    if (kind === 2) {
      element = document.createElement('input');
      element.type = 'range';
      element.step = 1;
    } else {
      element = document.createElement(kind === 1 ? 'button' : 'div');
      if (kind === 1) element.type = 'button';
      element.appendChild(document.createElement('span'));
    }
    element.className = ['ondrava-label', 'ondrava-button', 'ondrava-slider'][kind];
    form.client.appendChild(element);
    OndravaPage.controls.set(id, { id: id, element: element, kind: kind });
    if (kind === 1) {
      element.addEventListener('click', function () {
        if (!OndravaPage.ended) _ondrava_web_button_clicked(id);
      });
      // A held key presses the button once.
      element.addEventListener('keydown', function (event) {
        if (event.repeat && (event.key === 'Enter' || event.key === ' ')) event.preventDefault();
      });
    }
    if (kind === 2) {
      const report = function (what, value, repeated) {
        if (!OndravaPage.ended) _ondrava_web_slider(id, what, value, repeated ? 1 : 0);
      };
      // The slider's own keys move it by the program's steps.
      element.addEventListener('keydown', function (event) {
        const key = OndravaPage.virtualKey(event.key);
        if (key < 0x21 || key > 0x28) return;
        event.preventDefault();
        if (!event.repeat) report(0, key, false);
        const step = _ondrava_web_slider_step(id, key);
        const position = Math.min(+element.max, Math.max(+element.min, +element.value + step));
        if (position !== +element.value) {
          element.value = position;
          report(4, position, false);
        }
      });
      element.addEventListener('keyup', function (event) {
        const key = OndravaPage.virtualKey(event.key);
        if (key) report(1, key, false);
      });
      element.addEventListener('pointerdown', function (event) {
        if (event.button === 0) report(2, 0, false);
        else event.preventDefault();
      });
      element.addEventListener('pointerup', function (event) {
        if (event.button === 0) report(3, 0, false);
      });
      element.addEventListener('input', function () { report(4, +element.value, false); });
      element.addEventListener('blur', function () { report(5, 0, false); });
    }
    return id;
  },

  ondrava_control_destroy__deps: ['$OndravaPage'],
  ondrava_control_destroy: function (id) {
    OndravaPage.controls.get(id).element.remove();
    OndravaPage.controls.delete(id);
  },

  ondrava_control_set_bounds__deps: ['$OndravaPage'],
  ondrava_control_set_bounds: function (id, left, top, width, height) {
    const control = OndravaPage.controls.get(id);
    const style = control.element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    if (control.kind !== 2) OndravaPage.fitText(control.element);
  },

  ondrava_control_set_text__deps: ['$OndravaPage'],
  ondrava_control_set_text: function (id, text) {
    const control = OndravaPage.controls.get(id);
    if (control.kind === 2) return;
    control.element.firstChild.textContent = UTF8ToString(text);
    OndravaPage.fitText(control.element);
  },

  ondrava_control_set_tab_position__deps: ['$OndravaPage'],
  ondrava_control_set_tab_position: function (id, position) {
    const element = OndravaPage.controls.get(id).element;
    element.dataset.tab = position;
    // The page's own Tab follows the order of the elements too.
    const client = element.parentNode;
    Array.from(client.querySelectorAll('[data-tab]'))
      .sort(function (a, b) { return a.dataset.tab - b.dataset.tab; })
      .forEach(function (e) { client.appendChild(e); });
  },

  ondrava_slider_set__deps: ['$OndravaPage'],
  ondrava_slider_set: function (id, min, max, position, frequency) {
    const element = OndravaPage.controls.get(id).element;
    element.min = min;
    element.max = max;
    element.value = position;
    element.dataset.frequency = frequency;
  },

  ondrava_text_width__deps: ['$OndravaPage'],
  ondrava_text_width: function (formId, text) {
    if (!OndravaPage.measure) {
      const measure = document.createElement('span');
      measure.className = 'ondrava-label ondrava-measure';
      OndravaPage.measure = measure;
    }
    const measure = OndravaPage.measure;
    // Measured where it is laid out, also while the form is hidden.
    OndravaPage.screen().appendChild(measure);
    measure.textContent = UTF8ToString(text);
    const width = Math.ceil(measure.getBoundingClientRect().width);
    measure.remove();
    return width;
  },

  ondrava_busy__deps: ['$OndravaPage'],
  ondrava_busy: function (on) { document.documentElement.classList.toggle('ondrava-busy', !!on); },

  ondrava_alert: function (text) { window.alert(UTF8ToString(text)); },

  ondrava_prompt__deps: ['malloc'],
  ondrava_prompt: function (question, initial) {
    const answer = window.prompt(UTF8ToString(question), UTF8ToString(initial));
    if (answer === null) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const copy = _malloc(size);
    stringToUTF8(answer, copy, size);
    return copy;
  },

  // What a closed program looks like on a page: its windows are gone, and
  // the page says how to start it again.
  ondrava_program_ended__deps: ['$OndravaPage'],
  ondrava_program_ended: function () {
    OndravaPage.ended = true;
    for (const form of OndravaPage.forms.values()) form.element.hidden = true;
    const ended = document.getElementById('ondrava-ended');
    if (ended) ended.hidden = false;
  },
});
