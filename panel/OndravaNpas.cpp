/*
 * Builds the panel's controls and turns their events into changes on the video window Form2, which
 * holds the delay, the frame count and the current sequence. Choosing an animation or moving the
 * frame slider stops playback, makes the change and goes through start(), which also keeps the two
 * windows apart. The handlers dereference Form2 directly, so it has to exist before an event
 * reaches them.
 */
#include "panel/OndravaNpas.h"

#include "panel/HoersaalGrenzen.h"
#include "platform/pure/Runtime.h"
#include "platform/window/Dialogs.h"
#include "video/Videofenster.h"

TForm1* Form1 = nullptr;

namespace {

template <class TControlClass>
std::unique_ptr<TControlClass> Place(TForm& form, int left, int top, int width, int height) {
  auto control = std::make_unique<TControlClass>(form);
  control->SetBounds(left, top, width, height);
  return control;
}

// The panel's buttons share one left edge and one size; only height on the form, caption and tab
// order differ.
std::unique_ptr<TButton> Knopf(TForm& form, int top, const char* caption, int tab_order) {
  auto button = Place<TButton>(form, 8, top, 169, 25);
  button->Caption = caption;
  button->TabOrder = tab_order;
  return button;
}

// The slider's range is the table's that a lecture hall's state keeps to.
void Schieber(TTrackBar& bar, const THoersaalGrenze& bereich, int position, int tab_order) {
  // The range goes in before the position, so that the position is set against the final limits.
  bar.Min = static_cast<int>(bereich.Min);
  bar.Max = static_cast<int>(bereich.Max);
  bar.Position = position;
  bar.Frequency = 10;
  bar.TickMarks = tmBottomRight;
  bar.LineSize = 1;
  bar.PageSize = 2;
  bar.TabOrder = tab_order;
}

}  // namespace

// The form as its resource lays it out, controls in creation order. The
// sliders get their positions before their handlers are attached.
TForm1::TForm1() {
  Caption = "Ondrava";
  Width = 286;
  Height = 486;
  BorderIcons = TBorderIcons() << biSystemMenu << biMinimize;
  Color = clBtnFace;
  Font->Name = "MS Sans Serif";
  Font->Height = -11;

  Label1 = Place<TLabel>(*this, 8, 8, 87, 13);
  Label1->Caption = "Verzögerung in ms";
  Label2 = Place<TLabel>(*this, 8, 152, 103, 13);
  Label2->Caption = "Demonstration Spirale";
  Label3 = Place<TLabel>(*this, 8, 208, 262, 13);
  Label3->Caption = "Demonstration Raum über Nachbarschaftsbeziehungen";
  Label4 = Place<TLabel>(*this, 8, 80, 95, 13);
  Label4->Caption = "Bilder pro Sequenz: ";
  Flussspirale = Knopf(*this, 168, "Variabler Wahrnehmungsraum", 0);
  Flussflicker = Knopf(*this, 224, "Flicker Phantome (nur Rauschen)", 1);
  Flussspirnoise = Knopf(*this, 256, "Flicker + Spirale", 2);
  Flussstarnoise = Knopf(*this, 288, "Flicker + Stern", 3);
  // Tab order is not creation order: "Ende" is made before "Pause" and "Speichern" but follows
  // them, with 6 against 5 and 4.
  ButtonEnde = Knopf(*this, 424, "Ende", 6);
  TrackBar1 = Place<TTrackBar>(*this, 8, 32, 177, 41);
  Schieber(*TrackBar1, hoersaal_grenzen::delay, 40, 7);
  ButtonStop = Knopf(*this, 392, "Pause", 5);
  ButtonSpeichern = Knopf(*this, 328, "Speichern", 4);
  TrackBar2 = Place<TTrackBar>(*this, 8, 104, 177, 25);
  Schieber(*TrackBar2, hoersaal_grenzen::frames, 4, 8);
  Button1 = Knopf(*this, 360, "Stop", 9);
  // The labels are made before their sliders, so the links wait until the sliders exist. The
  // pointers do not own: the form's members do.
  Label1->FocusControl = TrackBar1.get();
  Label4->FocusControl = TrackBar2.get();
  // Told apart from the video window, whose caption is the same.
  AccessibleName = "Bedienfeld";

  // The handlers capture this form by pointer, so it has to stay at its address while they are
  // attached.
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  Flussspirale->OnClick = [this](TObject* Sender) { FlussspiraleClick(Sender); };
  Flussflicker->OnClick = [this](TObject* Sender) { FlussflickerClick(Sender); };
  Flussspirnoise->OnClick = [this](TObject* Sender) { FlussspirnoiseClick(Sender); };
  Flussstarnoise->OnClick = [this](TObject* Sender) { FlussstarnoiseClick(Sender); };
  ButtonEnde->OnClick = [this](TObject* Sender) { ButtonEndeClick(Sender); };
  TrackBar1->OnChange = [this](TObject* Sender) { TrackBar1Change(Sender); };
  ButtonStop->OnClick = [this](TObject* Sender) { ButtonStopClick(Sender); };
  ButtonSpeichern->OnClick = [this](TObject* Sender) { ButtonSpeichernClick(Sender); };
  TrackBar2->OnChange = [this](TObject* Sender) { TrackBar2Change(Sender); };
  Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
}

TForm1::~TForm1() = default;

void TForm1::start() {
  Form2->StartVideo();
  // The comparisons are strict, so windows that only touch do not overlap.
  const bool ueberlappen =
      Form2->Left < Form1->Left + Form1->Width && Form1->Left < Form2->Left + Form2->Width &&
      Form2->Top < Form1->Top + Form1->Height && Form1->Top < Form2->Top + Form2->Height;
  // A window in full screen covers its screen on purpose: it keeps its place.
  if (!ueberlappen || Form2->FullScreen) return;
  // Goes to the left if the video window fits there, else to the right. With the video window 400
  // wide, a panel at 500 sends it to 100, its right edge touching the panel; a panel 286 wide at
  // 300 sends it to 586. Top stays as it is.
  if (Form1->Left > Form2->Width) {
    Form2->Left = Form1->Left - Form2->Width;
  } else {
    Form2->Left = Form1->Left + Form1->Width;
  }
}

template <class TSequenz>
void TForm1::Waehle(const TButton& Knopf) {
  // Stopped first, so that playback does not run on the old sequence while it is replaced.
  Form2->StopVideo();
  // Should the build fail, the previous sequence stays current and playback stays stopped.
  Form2->Sequenz = TBildSequenz::Create<TSequenz>();
  // The picture is named after the animation on show.
  Form2->AccessibleName = Knopf.Caption;
  start();
}

void TForm1::FlussspiraleClick(TObject*) { Waehle<TFlussspirale>(*Flussspirale); }
void TForm1::FlussflickerClick(TObject*) { Waehle<TFlussflicker>(*Flussflicker); }
void TForm1::FlussspirnoiseClick(TObject*) { Waehle<TFlussspirnoise>(*Flussspirnoise); }
void TForm1::FlussstarnoiseClick(TObject*) { Waehle<TFlussstarnoise>(*Flussstarnoise); }

void TForm1::ButtonEndeClick(TObject*) {
  Form2->StopVideo();
  Close();
}

// The sequence stays current and the window visible, unlike in Button1Click, so the animation can
// still be saved.
void TForm1::ButtonStopClick(TObject*) { Form2->StopVideo(); }

void TForm1::TrackBar1Change(TObject*) {
  Form2->Verzoegerung = TrackBar1->Position;
  Label1->Caption = "Verzögerung = " + IntToStr(TrackBar1->Position) + " ms/Bild";
}

// Refuses no close; it only makes sure that playback is stopped first.
void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  Form2->StopVideo();
  CanClose = true;
}

void TForm1::ButtonSpeichernClick(TObject*) {
  if (!Form2->Sequenz) {
    ShowMessage("Bitte zuerst eine Animation auswählen");
    return;
  }
  // Saving holds playback; a failed write leaves it stopped.
  Form2->Sequenz->Speichern([this] { start(); });
}

void TForm1::TrackBar2Change(TObject*) {
  Form2->StopVideo();
  Label4->Caption = "Bilder pro Sequenz = " + IntToStr(TrackBar2->Position);
  // Form2 keeps the count even with no sequence chosen; a sequence that exists is told separately,
  // while playback is stopped.
  Form2->Bildanzahl = TrackBar2->Position;
  if (Form2->Sequenz) Form2->Sequenz->SetBildanzahl(TrackBar2->Position);
  start();
}

void TForm1::Button1Click(TObject*) {
  Form2->StopVideo();
  // Released only after the stop, so that playback does not use a sequence that is gone. The empty
  // pointer is what ButtonSpeichernClick and TrackBar2Change test for.
  Form2->Sequenz.reset();
  Form2->Visible = false;
}
