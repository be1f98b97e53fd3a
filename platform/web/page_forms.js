// The page's boxes for forms: a caption bar with the title and the caption
// buttons, a client area, and where the form can be maximised a grip at the
// client area's corner. Where a box stands and how large it is,
// page_placement.js decides; here are the box and its input.
mergeInto(LibraryManager.library, {
  $OndravaForms__deps: ['$OndravaPage', '$OndravaPlacement', '$OndravaControls', 'ondrava_form_set_full_screen'],
  $OndravaForms: {
    // The keyboard to the form's control, by its id, or to the form itself for 0.
    giveKeyboard: function (form, control) {
      (control ? OndravaPage.controls.get(control).element : form.element).focus({ preventScroll: true });
    },
    // The client area in CSS pixels: as laid out while shown, else as it will be.
    clientCss: function (form) {
      if (form.visible) {
        const rect = form.client.getBoundingClientRect();
        return { width: rect.width, height: rect.height };
      }
      return OndravaPlacement.normalClient(form);
    },
    clientDevice: function (form) {
      const css = OndravaForms.clientCss(form), ratio = OndravaPage.ratio();
      return { width: Math.round(css.width * ratio), height: Math.round(css.height * ratio) };
    },
    outer: function (form) {
      if (form.visible) {
        const rect = form.element.getBoundingClientRect();
        return { width: Math.round(rect.width), height: Math.round(rect.height) };
      }
      return OndravaPlacement.outer(form);
    },
    // The client area's device pixels changed: the canvas takes the new size
    // and the program hears of it (FormInput passes on a change of a shown
    // window only).
    sizeChanged: function (form) {
      if (OndravaPage.ended) return;
      const device = OndravaForms.clientDevice(form);
      // A canvas given its size again is cleared: only a new size is given.
      const canvas = form.canvas;
      if (canvas && (canvas.width !== device.width || canvas.height !== device.height)) {
        canvas.width = device.width;
        canvas.height = device.height;
      }
      _ondrava_web_resized(form.id, device.width, device.height);
    },
    observer: null,
    observe: function (form) {
      if (!OndravaForms.observer) {
        OndravaForms.observer = new ResizeObserver(function (entries) {
          OndravaPage.guarded(function () {
            for (const entry of entries) OndravaForms.sizeChanged(entry.target.ondravaForm);
          });
        });
        OndravaPlacement.watch(OndravaForms.sizeChanged);
      }
      form.client.ondravaForm = form;
      OndravaForms.observer.observe(form.client);
    },
    captionButton: function (form, text, title, action) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'ondrava-caption-button';
      button.textContent = text;
      button.title = title;
      button.setAttribute('aria-label', title);
      button.addEventListener('click', OndravaPage.report(function (event) {
        event.stopPropagation();
        action();
      }));
      button.addEventListener('pointerdown', function (event) { event.stopPropagation(); });
      form.buttons.appendChild(button);
      return button;
    },
    dragging: function (handle, form, start, move) {
      handle.addEventListener('pointerdown', function (event) {
        if (event.button !== 0 || OndravaPage.ended || form.state !== OndravaCodes.PageFormState.normal || form.full) return;
        event.preventDefault();
        handle.setPointerCapture(event.pointerId);
        const origin = start();
        const x = event.clientX, y = event.clientY;
        const moved = function (e) {
          OndravaPage.guarded(function () { move(origin, e.clientX - x, e.clientY - y); });
        };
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
    grip: function (form) {
      const grip = document.createElement('div');
      grip.className = 'ondrava-grip';
      form.client.appendChild(grip);
      OndravaForms.dragging(grip, form, function () { return OndravaPlacement.normalClient(form); },
        function (origin, dx, dy) {
          const least = OndravaPlacement.minimum(form);
          form.userWidth = Math.max(least.width, Math.round(origin.width + dx));
          form.userHeight = Math.max(least.height, Math.round(origin.height + dy));
          OndravaPlacement.dragged(form, form.left, form.top);
        });
      return grip;
    },
    // Left button presses, releases and double clicks on the client area;
    // a second press soon after the first, close by, is a double click, so
    // that a double tap is one too.
    clientInput: function (form) {
      let last = null;
      // Presses on the client area itself; the controls' are theirs.
      const own = function (event) { return event.target === form.client || event.target === form.canvas; };
      form.client.addEventListener('pointerdown', OndravaPage.report(function (event) {
        if (event.button !== 0 || !own(event)) return;
        form.element.focus({ preventScroll: true });
        form.client.setPointerCapture(event.pointerId);
        const near = event.pointerType === 'touch' ? 24 : 4;
        const double = last && event.timeStamp - last.time < 500 &&
                       Math.abs(event.clientX - last.x) <= near && Math.abs(event.clientY - last.y) <= near;
        last = double ? null : { time: event.timeStamp, x: event.clientX, y: event.clientY };
        const button = OndravaCodes.PageLeftButton;
        _ondrava_web_left_button(form.id, double ? button.doubleClick : button.down, 1);
      }));
      form.client.addEventListener('pointerup', OndravaPage.report(function (event) {
        if (event.button !== 0 || !own(event)) return;
        const rect = form.client.getBoundingClientRect();
        const inside = event.clientX >= rect.left && event.clientX < rect.right &&
                       event.clientY >= rect.top && event.clientY < rect.bottom;
        _ondrava_web_left_button(form.id, OndravaCodes.PageLeftButton.up, inside ? 1 : 0);
      }));
      form.client.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    },
    // Tab goes where the program says: round the form's controls, then its
    // caption buttons, and only them.
    tabRound: function (form, event) {
      event.preventDefault();
      const buttons = Array.from(form.buttons.children);
      const to = _ondrava_web_tab(form.id, OndravaControls.idOf(document.activeElement),
                                  buttons.indexOf(document.activeElement), buttons.length, event.shiftKey ? 1 : 0);
      if (to > 0) OndravaPage.controls.get(to).element.focus();
      if (to < 0) buttons[-1 - to].focus();
    },
    keys: function (form) {
      form.element.addEventListener('keydown', OndravaPage.report(function (event) {
        if (event.key === 'Tab') {
          OndravaForms.tabRound(form, event);
          return;
        }
        // Esc leaves full screen, and does nothing else there.
        if (event.key === 'Escape' && form.full) {
          event.preventDefault();
          _ondrava_form_set_full_screen(form.id, 0);
          return;
        }
        // The controls' and the caption buttons' own keys are theirs.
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
      }));
    },
  },

  ondrava_form_create__deps: ['$OndravaForms'],
  ondrava_form_create: function () {
    const id = OndravaPage.next++;
    const element = document.createElement('div');
    element.className = 'ondrava-window';
    element.tabIndex = -1;
    element.hidden = true;
    element.setAttribute('role', 'dialog');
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
                   client: client, canvas: null, canvas2d: null, context: null, webgl: null, visible: false,
                   left: 0, top: 0,
                   setWidth: 200, setHeight: 200, userWidth: null, userHeight: null, appSide: null,
                   minWidth: 0,
                   sizable: false, state: OndravaCodes.PageFormState.normal, full: false, paintAsked: false, grip: null,
                   canvasName: '' };
    OndravaPage.forms.set(id, form);
    OndravaPlacement.layout(form);
    OndravaForms.dragging(caption, form, function () { return { left: form.left, top: form.top }; },
      function (origin, dx, dy) {
        OndravaPlacement.dragged(form, Math.round(origin.left + dx), Math.round(origin.top + dy));
      });
    OndravaForms.clientInput(form);
    OndravaForms.keys(form);
    // A press anywhere on a box brings it to the front, as on a desktop:
    // so a panel under the video window is reached again by touch.
    element.addEventListener('pointerdown', function () {
      if (element.style.zIndex != OndravaPage.front) element.style.zIndex = ++OndravaPage.front;
    }, true);
    element.addEventListener('fullscreenchange', function () {
      if (document.fullscreenElement !== element && form.full) {
        form.full = false;
        element.classList.remove('ondrava-full');
      }
    });
    OndravaForms.observe(form);
    return id;
  },

  ondrava_form_destroy__deps: ['$OndravaForms'],
  ondrava_form_destroy: function (id) {
    const form = OndravaPage.forms.get(id);
    OndravaForms.observer.unobserve(form.client);
    form.element.remove();
    OndravaPage.forms.delete(id);
  },

  ondrava_form_set_caption__deps: ['$OndravaForms'],
  ondrava_form_set_caption: function (id, caption) {
    const text = UTF8ToString(caption);
    const form = OndravaPage.forms.get(id);
    form.title.textContent = text;
    form.minWidth = 0;
    if (id === 1) document.title = text;
  },

  ondrava_form_set_accessible_name__deps: ['$OndravaForms', '$OndravaCanvas'],
  ondrava_form_set_accessible_name: function (id, name, shown) {
    const form = OndravaPage.forms.get(id);
    form.element.setAttribute('aria-label', UTF8ToString(name));
    form.canvasName = UTF8ToString(shown);
    OndravaCanvas.name(form);
  },

  ondrava_form_set_color__deps: ['$OndravaPage'],
  ondrava_form_set_color: function (id, rgb) {
    OndravaPage.forms.get(id).element.style.backgroundColor = '#' + (rgb >>> 0).toString(16).padStart(6, '0');
  },

  ondrava_form_set_border_icons__deps: ['$OndravaForms', 'ondrava_form_set_state',
                                       'ondrava_form_set_full_screen'],
  ondrava_form_set_border_icons: function (id, maximize, minimize) {
    const form = OndravaPage.forms.get(id);
    form.buttons.replaceChildren();
    form.minWidth = 0;
    if (maximize) {
      OndravaForms.captionButton(form, '\u25a1', 'Maximieren', function () {
        _ondrava_form_set_state(id, form.state === OndravaCodes.PageFormState.filling ? OndravaCodes.PageFormState.normal : OndravaCodes.PageFormState.filling);
      });
      // The way to full screen that a touch screen has, where no F11 is.
      OndravaForms.captionButton(form, '\u2922', 'Vollbild', function () {
        _ondrava_form_set_full_screen(id, 1);
      });
    }
    OndravaForms.captionButton(form, '\u00d7', 'Schlie\u00dfen', function () { _ondrava_web_close(id); });
    if (form.grip) form.grip.remove();
    form.sizable = !!maximize;
    form.grip = maximize ? OndravaForms.grip(form) : null;
  },

  ondrava_form_show__deps: ['$OndravaForms'],
  ondrava_form_show: function (id, withFocus, control) {
    if (OndravaPage.ended) return;
    const form = OndravaPage.forms.get(id);
    form.visible = true;
    form.element.hidden = false;
    OndravaPlacement.shown(form);
    // In front of the other boxes.
    form.element.style.zIndex = ++OndravaPage.front;
    if (withFocus) OndravaForms.giveKeyboard(form, control);
  },

  ondrava_form_last_control__deps: ['$OndravaPage'],
  ondrava_form_last_control: function (id) {
    return OndravaPage.forms.get(id).lastControl || 0;
  },

  // Where the keyboard is: a form's id, or a PageKeyboard place.
  ondrava_keyboard_place__deps: ['$OndravaPage'],
  ondrava_keyboard_place: function () {
    const active = document.activeElement;
    const places = OndravaCodes.PageKeyboard;
    if (!active || active === document.body) return places.nowhere;
    for (const form of OndravaPage.forms.values()) {
      if (form.element.contains(active)) return form.id;
    }
    return active.id === 'ondrava-progress' ? places.cover : places.elsewhere;
  },

  ondrava_form_take_keyboard__deps: ['$OndravaForms'],
  ondrava_form_take_keyboard: function (id, control) {
    OndravaForms.giveKeyboard(OndravaPage.forms.get(id), control);
  },

  ondrava_form_hide__deps: ['$OndravaForms'],
  ondrava_form_hide: function (id) {
    const form = OndravaPage.forms.get(id);
    form.visible = false;
    form.element.hidden = true;
  },

  ondrava_form_visible__deps: ['$OndravaPage'],
  ondrava_form_visible: function (id) { return OndravaPage.forms.get(id).visible ? 1 : 0; },

  ondrava_form_get_css__deps: ['$OndravaForms'],
  ondrava_form_get_css: function (id, what) {
    const form = OndravaPage.forms.get(id);
    const value = OndravaCodes.PageFormValue;
    switch (what) {
      case value.left: return form.visible ? Math.round(form.element.offsetLeft) : form.left;
      case value.top: return form.visible ? Math.round(form.element.offsetTop) : form.top;
      case value.width: return OndravaForms.outer(form).width;
      case value.height: return OndravaForms.outer(form).height;
      case value.clientWidth: return Math.floor(OndravaForms.clientCss(form).width);
      case value.clientHeight: return Math.floor(OndravaForms.clientCss(form).height);
    }
    return 0;
  },

  ondrava_form_client_device_width__deps: ['$OndravaForms'],
  ondrava_form_client_device_width: function (id) {
    return OndravaForms.clientDevice(OndravaPage.forms.get(id)).width;
  },
  ondrava_form_client_device_height__deps: ['$OndravaForms'],
  ondrava_form_client_device_height: function (id) {
    return OndravaForms.clientDevice(OndravaPage.forms.get(id)).height;
  },

  // The program's bounds: the frame in CSS pixels, the client area's size
  // as a normal size in CSS pixels. A maximised box or one in full screen
  // keeps its place to be restored to.
  ondrava_form_set_css__deps: ['$OndravaForms'],
  ondrava_form_set_css: function (id, what, value) {
    const form = OndravaPage.forms.get(id);
    const values = OndravaCodes.PageFormValue;
    const place = what === values.left || what === values.top;
    if (place && (form.state !== OndravaCodes.PageFormState.normal || form.full)) return;
    switch (what) {
      case values.left: form.left = value; break;
      case values.top: form.top = value; break;
      case values.width: form.setWidth = Math.max(0, value - OndravaPlacement.frameWidth()); break;
      case values.height: form.setHeight = Math.max(0, value - OndravaPlacement.frameHeight()); break;
      case values.clientWidth: form.setWidth = value; break;
      case values.clientHeight: form.setHeight = value; break;
    }
    if (!place) form.userWidth = form.userHeight = null;
    if (form.visible) OndravaPlacement.shown(form);
    else OndravaPlacement.layout(form);
    // A size the program sets is told at once, as a desktop's window system does.
    if (!place) OndravaForms.sizeChanged(form);
  },

  ondrava_form_state__deps: ['$OndravaPage'],
  ondrava_form_state: function (id) { return OndravaPage.forms.get(id).state; },

  // Maximised: the box fills the visible page; normal: it is back as it was.
  ondrava_form_set_state__deps: ['$OndravaForms'],
  ondrava_form_set_state: function (id, state) {
    const form = OndravaPage.forms.get(id);
    const states = OndravaCodes.PageFormState;
    form.state = state === states.filling ? states.filling : states.normal;
    form.element.classList.toggle('ondrava-maximized', form.state === states.filling);
    if (form.visible) OndravaPlacement.shown(form);
    else OndravaPlacement.layout(form);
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
      // The keys go to the box that fills the screen (its caption, and the
      // button that may have had them, are gone).
      form.element.focus({ preventScroll: true });
      if (form.element.requestFullscreen) form.element.requestFullscreen().catch(function () {});
    } else if (document.fullscreenElement === form.element) {
      document.exitFullscreen().catch(function () {});
    }
  },
});
