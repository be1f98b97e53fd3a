// A page without a browser, for the programs the tests run under node: the
// windows keep their sizes and visibility, and nothing is shown.
mergeInto(LibraryManager.library, {
  $OndravaStub__postset: 'OndravaStub.forms = new Map();',
  $OndravaStub: { forms: null, next: 1 },
  ondrava_form_create__deps: ['$OndravaStub'],
  ondrava_form_create: function () {
    const id = OndravaStub.next++;
    OndravaStub.forms.set(id, { values: [0, 0, 202, 224, 200, 200], visible: false, state: 0, full: false });
    return id;
  },
  ondrava_form_destroy__deps: ['$OndravaStub'],
  ondrava_form_destroy: function (id) { OndravaStub.forms.delete(id); },
  ondrava_form_set_caption: function () {},
  ondrava_form_set_accessible_name: function () {},
  ondrava_form_set_color: function () {},
  ondrava_form_set_border_icons: function () {},
  ondrava_form_show__deps: ['$OndravaStub'],
  ondrava_form_show: function (id) { OndravaStub.forms.get(id).visible = true; },
  ondrava_form_last_control: function () { return 0; },
  ondrava_form_hide__deps: ['$OndravaStub'],
  ondrava_form_hide: function (id) { OndravaStub.forms.get(id).visible = false; },
  ondrava_form_visible__deps: ['$OndravaStub'],
  ondrava_form_visible: function (id) { return OndravaStub.forms.get(id).visible ? 1 : 0; },
  // At a scale of 1: the client area's device pixels are its CSS pixels.
  ondrava_form_get_css__deps: ['$OndravaStub'],
  ondrava_form_get_css: function (id, what) { return OndravaStub.forms.get(id).values[what]; },
  ondrava_form_client_device_width__deps: ['$OndravaStub'],
  ondrava_form_client_device_width: function (id) { return OndravaStub.forms.get(id).values[4]; },
  ondrava_form_client_device_height__deps: ['$OndravaStub'],
  ondrava_form_client_device_height: function (id) { return OndravaStub.forms.get(id).values[5]; },
  ondrava_form_set_css__deps: ['$OndravaStub'],
  ondrava_form_set_css: function (id, what, value) {
    const values = OndravaStub.forms.get(id).values;
    values[what] = value;
    if (what === 4) values[2] = value + 2;
    if (what === 5) values[3] = value + 24;
  },
  ondrava_form_state__deps: ['$OndravaStub'],
  ondrava_form_state: function (id) { return OndravaStub.forms.get(id).state; },
  ondrava_form_set_state__deps: ['$OndravaStub'],
  ondrava_form_set_state: function (id, state) { OndravaStub.forms.get(id).state = state; },
  ondrava_form_full_screen__deps: ['$OndravaStub'],
  ondrava_form_full_screen: function (id) { return OndravaStub.forms.get(id).full ? 1 : 0; },
  ondrava_form_set_full_screen__deps: ['$OndravaStub'],
  ondrava_form_set_full_screen: function (id, on) { OndravaStub.forms.get(id).full = !!on; },
  ondrava_form_request_paint: function () {},
  ondrava_form_put: function () {},
  ondrava_form_clear: function () {},
  // No WebGL2 here: the frames go the 2D canvas's way, which puts nothing.
  ondrava_gl_create: function () { return 0; },
  ondrava_gl_max_size: function () { return 0; },
  ondrava_gl_max_layers: function () { return 0; },
  ondrava_gl_frames: function () { return 0; },
  ondrava_gl_frames_held: function () { return 0; },
  ondrava_gl_upload: function () {},
  ondrava_gl_show: function () {},
  ondrava_present_forced: function () { return 0; },
  ondrava_present_measure: function () {},
  ondrava_control_create__deps: ['$OndravaStub'],
  ondrava_control_create: function () { return OndravaStub.next++; },
  ondrava_control_destroy: function () {},
  ondrava_control_set_bounds: function () {},
  ondrava_control_set_text: function () {},
  ondrava_control_set_tab_position: function () {},
  ondrava_control_set_enabled: function () {},
  ondrava_control_set_label_for: function () {},
  ondrava_slider_set: function () {},
  ondrava_text_width: function (form, text) { return 6 * UTF8ToString(text).length; },
  ondrava_busy: function () {},
  ondrava_screen_awake: function () {},
  ondrava_alert: function (text) { console.log(UTF8ToString(text)); },
  ondrava_prompt: function () { return 0; },
  ondrava_program_ended: function () {},
});
