/*
 * Fills a form with the controls of the Unit1 interface definition.
 */
#include "unit1_definition.h"

#include "ui_Unit1.h"

void LoadUnit1Definition(TForm* form) {
    Ui::TForm1 definition;
    definition.setupUi(form);
}
