// The commands and the row path on the real window, under the offscreen platform. The
// handlers are called as a click calls them, and the event loop then runs until the window
// has caught up, as it would after a click; none of these opens a message box.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>

#include "app/Unit1.h"
#include "app/picture_access.h"
#include "bench_counters.h"

namespace {

constexpr double kPaintedPixels = 305.0 * 257;

void PerPaintedPixel(benchmark::State& state) {
    CountPerPixel(state, kPaintedPixels);
}

// A fresh main window for each benchmark, shown, with the picture as stored.
class Window {
  public:
    Window() : form_(std::make_unique<TForm1>()) {
        Form1 = form_.get();
        form_->show();
        QApplication::processEvents();
    }
    ~Window() { Form1 = nullptr; }
    TForm1* operator->() const { return form_.get(); }

  private:
    std::unique_ptr<TForm1> form_;
};

// The per-pixel path with the view listening to every change.
void CanvasFill(benchmark::State& state, TPixelFormat format) {
    Window window;
    PictureBitmap()->SetPixelFormat(format);
    TCanvas* canvas = window->Image1->Canvas();
    for (auto _ : state) {
        for (int y = 0; y < 305; ++y)
            for (int x = 0; x < 257; ++x)
                canvas->SetPixel(x, y, RGBToColor(0, 0, 255));
        benchmark::ClobberMemory();
    }
    PerPaintedPixel(state);
}
void BM_CanvasFill24(benchmark::State& state) {
    CanvasFill(state, TPixelFormat::pf24bit);
}
void BM_CanvasFill8(benchmark::State& state) {
    CanvasFill(state, TPixelFormat::pf8bit);
}
BENCHMARK(BM_CanvasFill24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFill8)->Unit(benchmark::kMicrosecond);

void BM_RowTableBuild24(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        TRowTable24 table = BuildRowTable<TRGBTriple>(306, 257);
        benchmark::DoNotOptimize(table.Rows.data());
    }
}
void BM_RowTableBuild8(benchmark::State& state) {
    Window window;
    PictureBitmap()->SetPixelFormat(TPixelFormat::pf8bit);
    for (auto _ : state) {
        TRowTable8 table = BuildRowTable<std::uint8_t>(306, 257);
        benchmark::DoNotOptimize(table.Rows.data());
    }
}
BENCHMARK(BM_RowTableBuild24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowTableBuild8)->Unit(benchmark::kMicrosecond);

// The stripe writes of the palette listing, through a table built beforehand.
void BM_RowFill8(benchmark::State& state) {
    Window window;
    PictureBitmap()->SetPixelFormat(TPixelFormat::pf8bit);
    TRowTable8 table = BuildRowTable<std::uint8_t>(306, 257);
    for (auto _ : state) {
        for (int r = 0; r < 256; ++r)
            for (int x = 0; x < 256; ++x)
                table.Rows[static_cast<std::size_t>(r)][x] = static_cast<std::uint8_t>(r);
        benchmark::ClobberMemory();
    }
    CountPerPixel(state, 256.0 * 256);
}
BENCHMARK(BM_RowFill8)->Unit(benchmark::kMicrosecond);

void BM_Button2Click(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        window->Button2Click(window->Button2);
        QApplication::processEvents();
    }
    PerPaintedPixel(state);
}
BENCHMARK(BM_Button2Click)->Unit(benchmark::kMillisecond);

void BM_Button3Click(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        PictureBitmap()->SetPixelFormat(TPixelFormat::pf24bit);
        state.ResumeTiming();
        window->Button3Click(window->Button3);
        QApplication::processEvents();
    }
    PerPaintedPixel(state);
}
BENCHMARK(BM_Button3Click)->Unit(benchmark::kMillisecond);

// Drops what the last press appended, so every press meets the same number of lines.
void TrimLines(TMemo* memo, int keep) {
    QTextDocument* document = memo->document();
    if (document->blockCount() <= keep)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(keep - 1).position() +
                       document->findBlockByNumber(keep - 1).length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void BM_Button5Click(benchmark::State& state) {
    Window window;
    const auto earlier = static_cast<int>(state.range(0));
    for (int i = 0; i < earlier; ++i) {
        window->Button5Click(window->Button5);
        QApplication::processEvents();
    }
    const int keep = std::max(1, window->Memo1->document()->blockCount());
    for (auto _ : state) {
        state.PauseTiming();
        if (earlier == 0)
            window->Memo1->clear();
        else
            TrimLines(window->Memo1, keep);
        QApplication::processEvents();
        state.ResumeTiming();
        window->Button5Click(window->Button5);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Button5Click)->ArgName("earlier")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
