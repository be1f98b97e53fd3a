// Starting and stopping playback, and the scopes that hold it stopped.
#include "video/Videofenster.h"

TVerzoegerung& TVerzoegerung::operator=(std::int32_t Wert) {
  wert_ = Wert;
  if (fenster_.VideoThread) fenster_.VideoThread->WakeUp();
  return *this;
}

void TForm2::StartVideo() {
  if (!Sequenz || pausen_ > 0) return;
  // Replacing a thread that still runs keeps "at most one" true whatever the caller did.
  StopVideo();
  VideoThread = std::make_unique<TVideoThread>();
  VideoThread->Bildanzahl = Bildanzahl;
  VideoThread->Verzoegerung = Verzoegerung;
  VideoThread->Priority = tpHigher;
  VideoThread->Resume();
  // The screen stays awake while an animation plays where it can be seen:
  // playback in the closed window (after saving) keeps nothing awake.
  if (Visible) wach_ = std::make_unique<TScreenAwake>();
}

void TForm2::StopVideo() {
  wach_.reset();
  if (!VideoThread) return;
  VideoThread->Terminate();
  VideoThread->WaitFor();
  VideoThread.reset();
}

void TForm2::ZeigeBild(int index) {
  TBitmap* bild = Sequenz ? Sequenz->GetBild(index) : nullptr;
  if (!bild) return;
  TCanvasLock lock(*Canvas);
  Canvas->Draw(0, 0, bild);
  GezeigtesBild = index;
}

TForm2::TWiedergabepause::TWiedergabepause(TForm2& Fenster) : fenster_(Fenster) {
  fenster_.StopVideo();
  ++fenster_.pausen_;
}

TForm2::TWiedergabepause::~TWiedergabepause() { --fenster_.pausen_; }

TForm2::TBau::TBau(TForm2& Fenster) : pause_(Fenster), fenster_(Fenster) { ++fenster_.baue_; }

TForm2::TBau::~TBau() { --fenster_.baue_; }
