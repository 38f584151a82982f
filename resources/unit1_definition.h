#pragma once

class TForm;

// Creates the main window's controls with their settings, as Unit1.ui defines them.
void LoadUnit1Definition(TForm* form);
