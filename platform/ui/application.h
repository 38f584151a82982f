#pragma once

#include <memory>
#include <vector>

class QApplication;
class TForm;

// The application object: the platform's start-up, the forms it owns and the event loop.
// The first form created is the main window; closing it ends the loop.
class TApplication {
  public:
    // Starts the platform. Where no display can be reached it says so on standard error and
    // ends the process with status 1, rather than leaving Qt to abort.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Makes a form, sets `reference` to it and keeps it until the application ends. A form
    // that cannot be built is reported in the error box and ends the program.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        try {
            auto form = std::make_unique<TFormClass>();
            reference = form.get();
            AddForm(std::move(form));
        } catch (...) {
            reference = nullptr;
            FormFailed();
        }
    }

    // Shows the main window and runs the event loop until it is closed; the exit status.
    int Run();

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  private:
    void AddForm(std::unique_ptr<TForm> form);
    void FormFailed();

    int argc_;
    std::unique_ptr<QApplication> qt_;
    std::vector<std::unique_ptr<TForm>> forms_;
    bool failed_ = false;
};

extern TApplication* Application;
