// The web backend's side of a TForm: the page's box for it, and the shared
// rules of its input. Only the backend and its tests include this header.
#pragma once

#include <cstdint>
#include <string>

#include "platform/web/private/PageGraphicsCard.h"
#include "platform/window/FormInput.h"
#include "platform/window/GpuPresenter.h"
#include "platform/window/NativeWindow.h"

namespace platform {

// A form as a box on the page. Implements all of NativeWindow; a box cannot
// be minimised (that state leaves it as it is).
class PageWindow : public NativeWindow {
 public:
  explicit PageWindow(TForm& form);
  ~PageWindow() override;
  static PageWindow& Of(const TForm& form) { return static_cast<PageWindow&>(form.Native()); }

  FormInput& Input() override { return input_; }
  void Show(bool with_focus) override;
  void Hide() override;
  bool Visible() const override;
  // Asks the form, then hides it and tells the rules it closed.
  void Close() override;
  DevicePixels ClientWidth() const override;
  DevicePixels ClientHeight() const override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;
  LogicalPixels Left() const override;
  LogicalPixels Top() const override;
  LogicalPixels Width() const override;
  LogicalPixels Height() const override;
  void SetLeft(LogicalPixels value) override;
  void SetTop(LogicalPixels value) override;
  void SetWidth(LogicalPixels value) override;
  void SetHeight(LogicalPixels value) override;
  TWindowState WindowState() const override;
  void SetWindowState(TWindowState state) override;
  bool FullScreen() const override;
  void SetFullScreen(bool value) override;
  void LeaveFullScreenUnseen() override;
  void ShowColor(TColor color) override;
  void ShowBorderIcons(TBorderIcons icons) override;
  void SetCaption(const std::string& caption) override;
  void Name(const std::string& name, const std::string& shown) override;
  bool PostRepaint() override;
  void CanvasMade(TFormCanvas& canvas) override;
  LogicalPixels ClientWidthForControls() const override;
  void ChainTabOrder(const std::vector<TControl*>& ordered) override;

  int Id() const { return id_; }
  TForm& Form() const { return form_; }
  // The page number of the control the keyboard goes to as the form is
  // shown or active again (Keyboard.h), or 0 for the form itself.
  int KeyboardControl() const;
  // Shows the canvas's surface on the page.
  void Paint();
  GpuPresenter& Presenter() { return presenter_; }
  // The window with this page number, or none.
  static PageWindow* WithId(int id);

 private:
  // A colour as the page takes it, 0xRRGGBB.
  static std::uint32_t Rgb(TColor color);

  TForm& form_;
  int id_;
  FormInput input_;
  PageGraphicsCard card_;
  GpuPresenter presenter_;
};

}  // namespace platform
