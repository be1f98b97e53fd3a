// The page's side of the web backend (page.js): windows as boxes on the
// page, controls as the page's own HTML controls, and the browser's dialogs.
// Windows and controls are known by the page's numbers for them. Bounds are
// in CSS pixels, client sizes of windows in device pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pure/Units.h"
#include "platform/window/Codes.h"

// A form's bounds that ondrava_form_get_css and _set_css read and write, in
// CSS pixels, are platform::PageFormValue's (platform/window/codes.json):
// left, top, width and height of the frame, and clientWidth and
// clientHeight of the client area. Its client area's device pixels are
// read apart.

extern "C" {
int ondrava_form_create();
void ondrava_form_destroy(int form);
void ondrava_form_set_caption(int form, const char* caption);
// The box's name for assistive technology, and what it shows alone (for its canvas).
void ondrava_form_set_accessible_name(int form, const char* name, const char* shown);
void ondrava_form_set_color(int form, std::uint32_t rgb);
void ondrava_form_set_border_icons(int form, int maximize, int minimize);
// Shows the form in front; with the focus, on the control (0: the form itself).
void ondrava_form_show(int form, int with_focus, int control);
// The control that had the keyboard last on the form, or 0.
int ondrava_form_last_control(int form);
// Where the keyboard is: the id of the form whose element has it, or a
// PageKeyboard place (nowhere, long work's cover, another part of the page).
int ondrava_keyboard_place();
// Gives the keyboard to the form's control (0: the form itself).
void ondrava_form_take_keyboard(int form, int control);
void ondrava_form_hide(int form);
int ondrava_form_visible(int form);
int ondrava_form_get_css(int form, int what);
void ondrava_form_set_css(int form, int what, int value);
int ondrava_form_client_device_width(int form);
int ondrava_form_client_device_height(int form);
// State: a platform::PageFormState (normal, or filling the page's window).
int ondrava_form_state(int form);
void ondrava_form_set_state(int form, int state);
int ondrava_form_full_screen(int form);
void ondrava_form_set_full_screen(int form, int on);
void ondrava_form_request_paint(int form);
// Puts `rgba` (width × height, four bytes a pixel) at (x, y) of the client
// area, on the 2D canvas, which the client area then shows.
void ondrava_form_put(int form, const std::uint8_t* rgba, int x, int y, int width, int height);
// Fills the client area's picture with `rgb` (0xRRGGBB), the form's colour.
void ondrava_form_clear(int form, std::uint32_t rgb);

// The form's WebGL2 (page_canvas.js), on a canvas of its own: made with the
// colours of a frame's bits 0 and 1 and of what lies outside the frame
// (0xRRGGBB), and the shaders' sources; 0 where the page has none.
int ondrava_gl_create(int form, std::uint32_t bit_0, std::uint32_t bit_1, std::uint32_t outside,
                      const char* vertex, const char* fragment);
// The greatest side a texture may have, and the most layers.
int ondrava_gl_max_size(int form);
int ondrava_gl_max_layers(int form);
// A texture of `layers` frames of width × height texels of a byte each (a
// frame's row of bits in a row of texels); 0 where it cannot be had. With no
// layers the texture goes.
int ondrava_gl_frames(int form, int width, int height, int layers);
// Whether the graphics card holds the frames of the texture (it may have
// lacked the memory for them), asked once before they are first shown.
int ondrava_gl_frames_held(int form);
// Fills a layer from `bits`: `rows` texel rows of `width` texels, then a
// last row of `rest` texels.
void ondrava_gl_upload(int form, int layer, const std::uint8_t* bits, int width, int rows,
                       int rest);
// Shows the layer's frame of width × height pixels at (x, y) of the client
// area, which then shows WebGL2's canvas: its rows `stride` bytes each, and
// `rows_per_texel_row` of them side by side in a row of texels.
void ondrava_gl_show(int form, int layer, int x, int y, int width, int height, int stride,
                     int rows_per_texel_row);
// The page's own choice of the way frames are shown: 0 none, 1 WebGL2, 2 the
// 2D canvas (#darstellung=webgl or =2d).
int ondrava_present_forced();
// The present that follows is measured: ondrava_web_presented reports it.
void ondrava_present_measure(int form);

// Kind: a platform::PageControlKind.
int ondrava_control_create(int form, int kind);
void ondrava_control_destroy(int control);
void ondrava_control_set_bounds(int control, int left, int top, int width, int height);
void ondrava_control_set_text(int control, const char* text);
// Shows the control's text at `percent` of its natural width.
void ondrava_control_condense_text(int control, int percent);
void ondrava_control_set_tab_position(int control, int position);
void ondrava_control_set_enabled(int control, int enabled);
// The label `label` names the control `control`.
void ondrava_control_set_label_for(int label, int control);
// The slider's minimum, maximum, position and tick spacing.
void ondrava_slider_set(int control, int min, int max, int position, int frequency);
int ondrava_text_width(int form, const char* text);

void ondrava_busy(int on);
void ondrava_alert(const char* text);
// The name typed, malloc'd, or null for a cancel.
char* ondrava_prompt(const char* question, const char* initial);
void ondrava_program_ended();

// The modal progress box (page_progress.js): opened with the work's name and
// its parts; shown, it answers 1 once Abbrechen was chosen.
// Whether long work's cover lies over the page (page_progress.js).
int ondrava_progress_covered();
// The box, on long work's cover, or with `cover` on a cover of its own.
int ondrava_progress_open(const char* name, int parts, int cover);
int ondrava_progress_show(int box, int done, const char* text);
// Closes the box, and with `uncover` its own cover.
void ondrava_progress_close(int box, int uncover);
// Holds the screen awake (1) or lets it go (0).
void ondrava_screen_awake(int awake);
// Runs ondrava_web_long_work_task in tasks of its own until it answers 0.
void ondrava_long_work_begin();
}

namespace platform {

// A form's bounds in CSS pixels (a PageFormValue); the client area's size
// set is a normal size (the page makes a box larger on a small screen). The
// controls' bounds are CSS pixels too.
inline LogicalPixels PageFormCss(int form, int what) {
  return LogicalPixels(ondrava_form_get_css(form, what));
}
inline void SetPageFormCss(int form, int what, LogicalPixels value) {
  ondrava_form_set_css(form, what, value.Count());
}
// The client area's device pixels, which the frames are built at.
inline DevicePixels PageClientDeviceWidth(int form) {
  return DevicePixels(ondrava_form_client_device_width(form));
}
inline DevicePixels PageClientDeviceHeight(int form) {
  return DevicePixels(ondrava_form_client_device_height(form));
}

}  // namespace platform
