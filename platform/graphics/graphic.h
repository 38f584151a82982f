#pragma once

#include <functional>
#include <stdexcept>

// What the graphics layer throws when an operation is refused; the message is the one the
// user sees in the error box.
class EGraphicsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A picture's content. Signals each change through OnChange.
class TGraphic {
  public:
    TGraphic() = default;
    TGraphic(const TGraphic&) {}  // a copy starts without listeners
    TGraphic& operator=(const TGraphic&) { return *this; }
    virtual ~TGraphic() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    std::function<void()> OnChange;

  protected:
    void Changed() const {
        if (OnChange)
            OnChange();
    }
};
