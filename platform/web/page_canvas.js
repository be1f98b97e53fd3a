// A form's picture: the page's canvas in its client area, its backing store
// the client area's device pixels, the program's pixels put on it 1:1. For
// assistive technology it is an image named after what it shows.
mergeInto(LibraryManager.library, {
  $OndravaCanvas__deps: ['$OndravaForms'],
  $OndravaCanvas: {
    canvas: function (form) {
      if (!form.canvas) {
        form.canvas = document.createElement('canvas');
        form.canvas.className = 'ondrava-canvas';
        form.canvas.setAttribute('role', 'img');
        form.client.appendChild(form.canvas);
        const device = OndravaForms.clientDevice(form);
        form.canvas.width = device.width;
        form.canvas.height = device.height;
        form.context = form.canvas.getContext('2d', { alpha: false });
        OndravaCanvas.name(form);
      }
      return form.canvas;
    },
    name: function (form) {
      if (!form.canvas) return;
      form.canvas.setAttribute('aria-label', form.accessibleName || form.title.textContent);
    },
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
    const canvas = OndravaCanvas.canvas(form);
    // A change of the device pixels that no event told of (not every
    // browser reports a change of the ratio alone): the program hears of it
    // at the next animation frame, and these pixels still go on as they are.
    const device = OndravaForms.clientDevice(form);
    if (canvas.width !== device.width || canvas.height !== device.height) {
      requestAnimationFrame(function () { OndravaPage.guarded(function () { OndravaForms.sizeChanged(form); }); });
    }
    form.context.imageSmoothingEnabled = false;
    // The heap stays below 2 GiB: a pointer is never negative here.
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    form.context.putImageData(new ImageData(pixels, width, height), x, y);
  },

  ondrava_form_clear__deps: ['$OndravaPage'],
  ondrava_form_clear: function (id) {
    const form = OndravaPage.forms.get(id);
    if (form.canvas) form.context.clearRect(0, 0, form.canvas.width, form.canvas.height);
  },
});
