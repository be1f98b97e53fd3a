#include "Videofenster.h"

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
}

TForm2::~TForm2() = default;

void TForm2::FormCreate(TObject*) {
  Bildanzahl = 16;
  ClientHeight = 200;
  ClientWidth = 200;
  DoubleBuffered = true;
}
