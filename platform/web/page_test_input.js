// The user's input on the page for the window tests in the browser
// (platform/web/TestInput.cpp), and the probes that read the page. Only the
// tests link it.
mergeInto(LibraryManager.library, {
  // The key a virtual-key code names (platform/window/Events.h), as the DOM
  // has it, or Tab for 0, pressed on the form or the control.
  ondrava_test_key__deps: ['$OndravaPage', '$OndravaCodes'],
  ondrava_test_key: function (onControl, id, virtualKey, repeats, alt) {
    const vk = OndravaCodes.key;
    const names = new Map([[vk.vkPrior, 'PageUp'], [vk.vkNext, 'PageDown'], [vk.vkEnd, 'End'],
                           [vk.vkHome, 'Home'], [vk.vkLeft, 'ArrowLeft'], [vk.vkUp, 'ArrowUp'],
                           [vk.vkRight, 'ArrowRight'], [vk.vkDown, 'ArrowDown'], [vk.vkShift, 'Shift'],
                           [vk.vkReturn, 'Enter'], [vk.vkSpace, ' ']]);
    let key = virtualKey === 0 ? 'Tab' : names.get(virtualKey);
    if (!key && virtualKey >= vk.vkF1 && virtualKey <= vk.vkF24) key = 'F' + (virtualKey - vk.vkF1 + 1);
    const element = onControl ? OndravaPage.controls.get(id).element : OndravaPage.forms.get(id).element;
    const target = onControl ? element : (element.contains(document.activeElement) ? document.activeElement : element);
    if (onControl) element.focus();
    const options = { key: key, bubbles: true, cancelable: true, altKey: !!alt };
    // A button is pressed by the first press that the page leaves to it.
    const pressed = target.dispatchEvent(new KeyboardEvent('keydown', options));
    for (let k = 0; k < repeats; k++) {
      target.dispatchEvent(new KeyboardEvent('keydown', Object.assign({ repeat: true }, options)));
    }
    const released = target.dispatchEvent(new KeyboardEvent('keyup', options));
    if (key === ' ' && pressed && released && target instanceof HTMLButtonElement) target.click();
  },

  ondrava_test_character__deps: ['$OndravaPage'],
  ondrava_test_character: function (form, character) {
    const names = { 13: 'Enter', 27: 'Escape', 8: 'Backspace' };
    const key = names[character] || String.fromCodePoint(character);
    const element = OndravaPage.forms.get(form).element;
    const options = { key: key, bubbles: true, cancelable: true };
    element.dispatchEvent(new KeyboardEvent('keydown', options));
    element.dispatchEvent(new KeyboardEvent('keyup', options));
  },

  ondrava_test_click_control__deps: ['$OndravaPage'],
  ondrava_test_click_control: function (control) {
    OndravaPage.controls.get(control).element.click();
  },

  // A press and a release of the left button at (x, y) CSS pixels of the client area.
  ondrava_test_click_at__deps: ['$OndravaPage'],
  ondrava_test_click_at: function (form, x, y) {
    const client = OndravaPage.forms.get(form).client;
    const rect = client.getBoundingClientRect();
    const target = document.elementFromPoint(rect.left + x, rect.top + y) || client;
    const options = { bubbles: true, cancelable: true, button: 0, pointerId: 1, pointerType: 'mouse',
                      isPrimary: true, clientX: rect.left + x, clientY: rect.top + y };
    target.dispatchEvent(new PointerEvent('pointerdown', options));
    target.dispatchEvent(new PointerEvent('pointerup', options));
  },

  // The canvas on show, drawn on one pixel of a canvas of the test's own.
  ondrava_test_shown_pixel__deps: ['$OndravaPage'],
  ondrava_test_shown_pixel: function (form, x, y) {
    const shown = OndravaPage.forms.get(form).canvas;
    if (!shown) return -1;
    const probe = document.createElement('canvas');
    probe.width = 1;
    probe.height = 1;
    const context = probe.getContext('2d');
    context.drawImage(shown, -x, -y);
    const rgba = context.getImageData(0, 0, 1, 1).data;
    return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
  },

  ondrava_test_ratio: function () { return window.devicePixelRatio || 1; },

  // The page's screen: its viewport, which a box in full screen fills.
  ondrava_test_screen_width: function () {
    return Math.round(document.documentElement.clientWidth * (window.devicePixelRatio || 1));
  },

  ondrava_test_screen_height: function () {
    return Math.round(document.documentElement.clientHeight * (window.devicePixelRatio || 1));
  },

  // The cursor the task ends with (page.js sets it then), as the page shows it.
  ondrava_test_wait_cursor__deps: ['$OndravaBusy'],
  ondrava_test_wait_cursor: function () {
    OndravaBusy.apply();
    return getComputedStyle(document.body).cursor === 'wait' ? 1 : 0;
  },

  // The page number of the control with the focus, or 0.
  ondrava_test_focused_control: function () {
    const element = document.activeElement;
    return element && element.dataset && element.dataset.control ? +element.dataset.control : 0;
  },

  ondrava_test_caption_buttons__deps: ['$OndravaPage'],
  ondrava_test_caption_buttons: function (form) {
    return OndravaPage.forms.get(form).buttons.children.length;
  },

  // Where the page's Tab goes from the control, the focus then put back.
  ondrava_test_next_in_tab_order__deps: ['$OndravaPage'],
  ondrava_test_next_in_tab_order: function (control) {
    const before = document.activeElement;
    const element = OndravaPage.controls.get(control).element;
    element.focus();
    element.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true }));
    const reached = document.activeElement;
    if (before && before.focus) before.focus();
    return reached && reached !== element && reached.dataset && reached.dataset.control ? +reached.dataset.control : 0;
  },

  // The page number of the label that names the control, or 0.
  ondrava_test_label_of__deps: ['$OndravaPage'],
  ondrava_test_label_of: function (control) {
    const id = OndravaPage.controls.get(control).element.getAttribute('aria-labelledby');
    const label = id && document.getElementById(id);
    return label && label.dataset.control ? +label.dataset.control : 0;
  },

  // The caption's laid-out width, condensed as shown, in whole CSS pixels; a
  // hidden form's box is laid out unseen for it.
  ondrava_test_caption_width__deps: ['$OndravaPage'],
  ondrava_test_caption_width: function (control) {
    const element = OndravaPage.controls.get(control).element;
    const text = element.querySelector('span') || element;
    const box = element.closest('.ondrava-window');
    const hidden = box.hidden;
    box.style.visibility = 'hidden';
    box.hidden = false;
    const width = text.getBoundingClientRect().width;
    box.hidden = hidden;
    box.style.visibility = '';
    return Math.ceil(width);
  },
});
