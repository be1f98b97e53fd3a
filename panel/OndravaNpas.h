// The control panel, the program's main window: two sliders for the delay per
// frame and the frames per sequence, four buttons that choose and start an
// animation, and "Speichern", "Stop", "Pause" and "Ende". It keeps no state of
// its own: every setting lives in the video window (Form2).
#pragma once

#include <memory>

#include "platform/window/Controls.h"
#include "platform/window/Form.h"

class TForm1 : public TForm {
 public:
  TForm1();
  ~TForm1() override;

  std::unique_ptr<TLabel> Label1;
  std::unique_ptr<TLabel> Label2;
  std::unique_ptr<TLabel> Label3;
  std::unique_ptr<TButton> Flussspirale;
  std::unique_ptr<TButton> Flussflicker;
  std::unique_ptr<TButton> Flussspirnoise;
  std::unique_ptr<TButton> Flussstarnoise;
  std::unique_ptr<TButton> ButtonSpeichern;
  std::unique_ptr<TButton> ButtonEnde;
  // "Pause": it stops playback, and nothing more.
  std::unique_ptr<TButton> ButtonStop;
  std::unique_ptr<TTrackBar> TrackBar1;
  std::unique_ptr<TTrackBar> TrackBar2;
  std::unique_ptr<TLabel> Label4;
  // "Stop": it ends the animation and hides the video window.
  std::unique_ptr<TButton> Button1;

  // Starts playback and moves the video window beside the panel if they overlap.
  void start();
  void ButtonEndeClick(TObject* Sender);
  void FlussspiraleClick(TObject* Sender);
  void FlussflickerClick(TObject* Sender);
  void FlussspirnoiseClick(TObject* Sender);
  void FlussstarnoiseClick(TObject* Sender);
  void ButtonStopClick(TObject* Sender);  // "Pause"
  void TrackBar1Change(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void ButtonSpeichernClick(TObject* Sender);
  void TrackBar2Change(TObject* Sender);
  void Button1Click(TObject* Sender);  // "Stop"

 private:
  // Stops playback, makes a new sequence of the kind chosen current and plays it.
  template <class TSequenz>
  void Waehle(const TButton& Knopf);
};

extern TForm1* Form1;
