// The first conversion of the photograph to the 8-bit form in a fresh process, making the
// matcher and whatever tables it needs included: prints the time in microseconds.
#include <chrono>
#include <cstdio>

#include "bench_support.h"

int main() {
    TBitmap photo = Photo();
    const auto start = std::chrono::steady_clock::now();
    photo.SetPixelFormat(TPixelFormat::pf8bit);
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("%.0f\n", std::chrono::duration<double, std::micro>(took).count());
    return 0;
}
