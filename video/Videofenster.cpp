#include "video/Videofenster.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
  Caption = "Ondrava";
  Left = 42;
  Top = 70;
  Width = 208;
  Height = 227;
  BorderIcons = TBorderIcons() << biSystemMenu << biMaximize;
  Color = clBtnFace;
  Font->Name = "MS Sans Serif";
  Font->Height = -11;
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  OnClick = [this](TObject* Sender) { FormClick(Sender); };
  OnDblClick = [this](TObject* Sender) { FormDblClick(Sender); };
  OnKeyDown = [this](TObject* Sender, std::uint16_t& Key) { FormKeyDown(Sender, Key); };
  OnKeyPress = [this](TObject* Sender, char32_t& Key) { FormKeyPress(Sender, Key); };
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
}

// The thread reads the sequence: it ends before the sequence is released.
TForm2::~TForm2() { StopVideo(); }

void TForm2::FormCreate(TObject*) {
  Bildanzahl = 16;
  ClientHeight = 200;
  ClientWidth = 200;
  DoubleBuffered = true;
}

void TForm2::FormResize(TObject*) {
  // A build in progress reads the new client size itself, after showing the window.
  if (BautGerade()) return;
  StopVideo();
  if (Sequenz) TBildSequenz::Baue(*Sequenz);
  StartVideo();
}

void TForm2::FormClick(TObject*) { WindowState = wsNormal; }

void TForm2::FormDblClick(TObject*) { WindowState = wsMaximized; }

// F11, a key that types no character: the whole screen the window is on, for
// a projector, and back. Going full screen is a resize: the frames are rebuilt.
// Other keys go on to the window system (Alt+F4 closes the window there).
void TForm2::FormKeyDown(TObject*, std::uint16_t& Key) {
  if (Key != vkF11) return;
  FullScreen = !FullScreen;
  Key = 0;
}

void TForm2::FormKeyPress(TObject*, char32_t&) { Close(); }

void TForm2::FormCloseQuery(TObject*, bool& CanClose) {
  StopVideo();
  CanClose = true;
}
