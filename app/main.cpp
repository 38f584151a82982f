/*
 * Creates the main window through CreateForm with Form1 and returns the event loop's result as the
 * exit code.
 */
#include "app/Unit1.h"
#include "platform/ui/application.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
