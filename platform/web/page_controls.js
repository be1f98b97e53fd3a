// The page's own HTML controls for a form's labels, buttons and sliders,
// placed by their bounds in the client area, in CSS pixels. A caption is
// shown condensed as the program's rule asks; a label names the control it
// is for, as assistive technology reads it.
mergeInto(LibraryManager.library, {
  $OndravaControls__deps: ['$OndravaPage'],
  $OndravaControls: {
    measure: null,
    // The program's id of a control's element, or 0 for another element.
    idOf: function (element) {
      return element && element.dataset && element.dataset.control ? +element.dataset.control : 0;
    },
  },

  ondrava_control_create__deps: ['$OndravaControls'],
  ondrava_control_create: function (formId, kind) {
    const id = OndravaPage.next++;
    const form = OndravaPage.forms.get(formId);
    let element;
    const kinds = OndravaCodes.PageControlKind;
    if (kind === kinds.slider) {
      element = document.createElement('input');
      element.type = 'range';
      element.step = 1;
    } else {
      element = document.createElement(kind === kinds.button ? 'button' : 'div');
      if (kind === kinds.button) element.type = 'button';
      element.appendChild(document.createElement('span'));
    }
    element.className = kind === kinds.slider ? 'ondrava-slider' : kind === kinds.button ? 'ondrava-button' : 'ondrava-label';
    form.client.appendChild(element);
    element.id = 'ondrava-control-' + id;
    element.dataset.control = id;
    OndravaPage.controls.set(id, { id: id, element: element, kind: kind });
    element.addEventListener('focus', function () { form.lastControl = id; });
    if (kind === kinds.button) {
      element.addEventListener('click', OndravaPage.report(function () { _ondrava_web_button_clicked(id); }));
      // The program's rule for a focused button's keys; the browser presses
      // a button on Space's release itself.
      const answers = OndravaCodes.PageButtonKey;
      element.addEventListener('keydown', function (event) {
        const key = OndravaPage.virtualKey(event.key);
        if (!key) return;
        const answer = OndravaPage.guarded(function () { return _ondrava_web_button_key(key, event.repeat ? 1 : 0); });
        if (answer === answers.controlsOwn) return;
        event.preventDefault();
        if (answer === answers.press) element.click();
      });
    }
    if (kind === kinds.slider) {
      const events = OndravaCodes.PageSliderEvent;
      // The program's answer: whether the element may act on it.
      const report = function (what, value, repeated) {
        if (OndravaPage.ended) return false;
        return !!OndravaPage.guarded(function () { return _ondrava_web_slider(id, what, value, repeated ? 1 : 0); });
      };
      // The slider's own keys move it by the program's steps; the program sets the element.
      element.addEventListener('keydown', function (event) {
        const key = OndravaPage.virtualKey(event.key);
        if (!key || OndravaPage.ended) return;
        const own = OndravaPage.guarded(function () { return _ondrava_web_slider_key_down(id, key, event.repeat ? 1 : 0); });
        if (own) event.preventDefault();
      });
      element.addEventListener('keyup', function (event) {
        const key = OndravaPage.virtualKey(event.key);
        if (key) report(events.keyUp, key, false);
      });
      element.addEventListener('pointerdown', function (event) {
        if (!report(events.pointerDown, event.button, false)) event.preventDefault();
      });
      element.addEventListener('pointerup', function (event) {
        if (!report(events.pointerUp, event.button, false)) event.preventDefault();
      });
      element.addEventListener('input', function () { report(events.moved, +element.value, false); });
      element.addEventListener('blur', function () { report(events.focusLost, 0, false); });
    }
    return id;
  },

  ondrava_control_destroy__deps: ['$OndravaControls'],
  ondrava_control_destroy: function (id) {
    OndravaPage.controls.get(id).element.remove();
    OndravaPage.controls.delete(id);
  },

  ondrava_control_set_bounds__deps: ['$OndravaControls'],
  ondrava_control_set_bounds: function (id, left, top, width, height) {
    const control = OndravaPage.controls.get(id);
    const style = control.element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },

  ondrava_control_set_text__deps: ['$OndravaControls'],
  ondrava_control_set_text: function (id, text) {
    const control = OndravaPage.controls.get(id);
    if (control.kind === OndravaCodes.PageControlKind.slider) return;
    control.element.firstChild.textContent = UTF8ToString(text);
  },

  ondrava_control_condense_text: function (id, percent) {
    const text = OndravaPage.controls.get(id).element.firstChild;
    text.style.transform = percent < 100 ? 'scaleX(' + percent / 100 + ')' : '';
  },

  // The program names the stops in their order, each after the one before:
  // the elements stand in the tab order, which the page's own Tab and the
  // form's Tab round (page_forms.js) follow.
  ondrava_control_set_tab_position__deps: ['$OndravaControls'],
  ondrava_control_set_tab_position: function (id, position) {
    const element = OndravaPage.controls.get(id).element;
    element.dataset.tab = position;
    element.parentNode.appendChild(element);
  },

  ondrava_control_set_enabled__deps: ['$OndravaControls'],
  ondrava_control_set_enabled: function (id, enabled) {
    const element = OndravaPage.controls.get(id).element;
    // A label is a text: only buttons and sliders take the attribute.
    if ('disabled' in element) element.disabled = !enabled;
    element.classList.toggle('ondrava-disabled', !enabled);
  },

  ondrava_slider_set__deps: ['$OndravaControls'],
  ondrava_slider_set: function (id, min, max, position, frequency) {
    const element = OndravaPage.controls.get(id).element;
    element.min = min;
    element.max = max;
    element.value = position;
    element.dataset.frequency = frequency;
  },

  ondrava_text_width__deps: ['$OndravaControls'],
  ondrava_text_width: function (formId, text) {
    if (!OndravaControls.measure) {
      const measure = document.createElement('span');
      measure.className = 'ondrava-label ondrava-measure';
      OndravaControls.measure = measure;
    }
    const measure = OndravaControls.measure;
    // Measured where it is laid out, also while the form is hidden.
    OndravaPage.screen().appendChild(measure);
    measure.textContent = UTF8ToString(text);
    const width = Math.ceil(measure.getBoundingClientRect().width);
    measure.remove();
    return width;
  },

  ondrava_control_set_label_for__deps: ['$OndravaControls'],
  ondrava_control_set_label_for: function (label, control) {
    const target = OndravaPage.controls.get(control);
    if (target) target.element.setAttribute('aria-labelledby', OndravaPage.controls.get(label).element.id);
  },
});
