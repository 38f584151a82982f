#pragma once

#include <string>

// The standard message box: modal, centred on the screen, no icon, the text wrapped at half
// the screen's width above one "OK" button that Enter and Escape both press, and the
// application's title. Returns when the user has dismissed it.
void ShowMessage(const std::string& text);

// The same box with an error icon: how the application shows an exception.
void ShowErrorMessage(const std::string& text);

// The application's title: the executable file's name without its directory and suffix.
std::string ApplicationTitle();
