#pragma once

#include "platform/ui/button.h"
#include "platform/ui/colorgrd.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"

// The main window. Its controls, their places and settings and the buttons' handlers come
// from its definition, resources/Unit1.ui.
class TForm1 : public TForm {
  public:
    TButton* Button1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TColorGrid* ColorGrid1 = nullptr;
    TButton* Button5 = nullptr;
    TMemo* Memo1 = nullptr;

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);

    TForm1();
};

extern TForm1* Form1;

void ShowPixel24bit();
void ShowPixel8bit();
void FillWithGridColor();
