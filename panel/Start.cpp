/*
 * Creates both windows before touching either's state, because the start state and the slider's
 * handler use Form1 and Form2 together.
 */
#include "panel/Start.h"

#include "panel/OndravaNpas.h"
#include "platform/pure/Runtime.h"
#include "platform/window/Application.h"
#include "video/Videofenster.h"

void ProgrammStarten() {
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);
  StartzustandHerstellen();
}

void StartzustandHerstellen() {
  // The delay slider got its position before its handler was attached, so its value and label are
  // passed on by hand.
  Form2->Verzoegerung = Form1->TrackBar1->Position;
  Form1->Label1->Caption = "Verzögerung = " + IntToStr(Form1->TrackBar1->Position) + " ms/Bild";
  Form1->TrackBar2->Position = 16;  // reported: TrackBar2Change runs once
  Form1->Label4->Caption = "Bilder pro Sequenz = " + IntToStr(Form1->TrackBar2->Position);
  Form2->Top = 0;
  Form2->Left = 0;
}
