#pragma once

#include <QString>

// Switches the desktop's input method while a text box has the focus. It asks fcitx5 over
// the session bus, and failing that IBus over its own bus, to make an engine current where
// the engine is installed and not current already, and puts the one that was current back
// when asked to. Where neither framework runs, or the engine is missing, it does nothing and
// says nothing. Calls wait at most a fraction of a second for an answer.
class TInputMethodSwitch {
  public:
    TInputMethodSwitch() = default;
    TInputMethodSwitch(const TInputMethodSwitch&) = delete;
    TInputMethodSwitch& operator=(const TInputMethodSwitch&) = delete;
    ~TInputMethodSwitch() { Leave(); }

    // The engine that stands in here for a Windows input method's name; empty for none.
    static QString EngineFor(const QString& imeName);

    void Enter(const QString& engine);
    void Leave();

  private:
    enum class TFramework { None, Fcitx5, IBus };
    TFramework framework_ = TFramework::None;
    QString restore_;
};
