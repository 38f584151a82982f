// The graphics core beside Qt's own image code, on the photograph (arg 0) and on a 4k
// picture of many colours (arg 1).
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "bench_counters.h"
#include "bench_support.h"
#include "platform/graphics/halftone_kernel.h"
#include "platform/graphics/nearest_color.h"

namespace {

void PerPixel(benchmark::State& state, const TBitmap& picture) {
    CountPerPixel(state, static_cast<double>(picture.Width()) * picture.Height());
}

QList<QRgb> HalftoneTable() {
    QList<QRgb> table;
    for (const TPaletteEntry& e : kHalftonePalette)
        table.append(qRgb(e.Red, e.Green, e.Blue));
    return table;
}

QImage AsQImage(const TBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = bitmap.ScanLine(y);
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return image;
}

// Making the matcher, which works out nothing yet; then working out the whole cube, which a
// picture pays for only in the part of the cube it uses.
void BM_NearestTableBuild(benchmark::State& state) {
    for (auto _ : state) {
        TNearestColor matcher(kHalftonePalette);
        benchmark::DoNotOptimize(&matcher);
    }
}
BENCHMARK(BM_NearestTableBuild)->Unit(benchmark::kMicrosecond);

void BM_NearestResolveAll(benchmark::State& state) {
    for (auto _ : state) {
        TNearestColor matcher(kHalftonePalette);
        matcher.ResolveAll();
        benchmark::DoNotOptimize(&matcher);
    }
}
BENCHMARK(BM_NearestResolveAll)->Unit(benchmark::kMillisecond);

// Maps every row of the picture to halftone indices with mapRow(bgr, indices, width).
template <class TMapRow>
void MapEveryRow(benchmark::State& state, int which, TMapRow mapRow) {
    TBitmap source = Picture(which);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(source.Width()));
    for (auto _ : state) {
        for (int y = 0; y < source.Height(); ++y) {
            mapRow(source.ScanLine(y), indices.data(), source.Width());
            benchmark::DoNotOptimize(indices.data());
        }
    }
    PerPixel(state, source);
}

// The lookup tables, which single pixels written in 8-bit form go through, and which rows go
// through where the processor runs no halftone kernel: every pixel of the picture, with every
// cell it uses worked out already.
void BM_NearestTableLookup(benchmark::State& state, int which) {
    const TNearestColor& matcher = TNearestColor::Halftone();
    matcher.ResolveAll();
    MapEveryRow(state, which, [&](const std::uint8_t* bgr, std::uint8_t* indices, int width) {
        for (int x = 0; x < width; ++x, bgr += 3)
            indices[x] = matcher.Find(bgr[2], bgr[1], bgr[0]);
    });
}
BENCHMARK_CAPTURE(BM_NearestTableLookup, photo, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NearestTableLookup, 4k, 1)->Unit(benchmark::kMicrosecond);

void BM_Convert24To8(benchmark::State& state, int which) {
    const TBitmap& source = Picture(which);
    for (auto _ : state) {
        state.PauseTiming();
        TBitmap bitmap = source;
        state.ResumeTiming();
        bitmap.SetPixelFormat(TPixelFormat::pf8bit);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    PerPixel(state, source);
}
BENCHMARK_CAPTURE(BM_Convert24To8, photo, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Convert24To8, 4k, 1)->Unit(benchmark::kMicrosecond);

// The narrower kernel alone, which processors without AVX-512 get.
void BM_HalftoneKernelAvx2(benchmark::State& state, int which) {
    const THalftoneKernel kernel = HalftoneKernelAvx2();
    if (!kernel) {
        state.SkipWithError("this processor lacks AVX2");
        return;
    }
    MapEveryRow(state, which, kernel);
}
BENCHMARK_CAPTURE(BM_HalftoneKernelAvx2, photo, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HalftoneKernelAvx2, 4k, 1)->Unit(benchmark::kMicrosecond);

void BM_QImageConvert24To8(benchmark::State& state, int which) {
    const QImage source = AsQImage(Picture(which));
    const QList<QRgb> table = HalftoneTable();
    for (auto _ : state) {
        QImage converted = source.convertToFormat(QImage::Format_Indexed8, table);
        benchmark::DoNotOptimize(converted.constBits());
    }
    PerPixel(state, Picture(which));
}
BENCHMARK_CAPTURE(BM_QImageConvert24To8, photo, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QImageConvert24To8, 4k, 1)->Unit(benchmark::kMicrosecond);

void BM_Convert8To24(benchmark::State& state, int which) {
    TBitmap source = Picture(which);
    source.SetPixelFormat(TPixelFormat::pf8bit);
    for (auto _ : state) {
        state.PauseTiming();
        TBitmap bitmap = source;
        state.ResumeTiming();
        bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
    PerPixel(state, source);
}
BENCHMARK_CAPTURE(BM_Convert8To24, photo, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Convert8To24, 4k, 1)->Unit(benchmark::kMicrosecond);

void BM_QImageConvert8To24(benchmark::State& state, int which) {
    const QImage source =
        AsQImage(Picture(which)).convertToFormat(QImage::Format_Indexed8, HalftoneTable());
    for (auto _ : state) {
        QImage converted = source.convertToFormat(QImage::Format_RGB888);
        benchmark::DoNotOptimize(converted.constBits());
    }
    PerPixel(state, Picture(which));
}
BENCHMARK_CAPTURE(BM_QImageConvert8To24, photo, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QImageConvert8To24, 4k, 1)->Unit(benchmark::kMicrosecond);

// Qt's per-pixel write over the same 305 x 257 pixels the fill commands paint.
void QImageSetPixel(benchmark::State& state, QImage::Format format) {
    QImage image(257, 306, format);
    if (format == QImage::Format_Indexed8)
        image.setColorTable(HalftoneTable());
    const uint value = format == QImage::Format_Indexed8 ? 190u : qRgb(0, 0, 255);
    for (auto _ : state) {
        for (int y = 0; y < 305; ++y)
            for (int x = 0; x < 257; ++x)
                image.setPixel(x, y, value);
        benchmark::DoNotOptimize(image.constBits());
    }
    CountPerPixel(state, 305.0 * 257);
}
void BM_QImageSetPixel24(benchmark::State& state) {
    QImageSetPixel(state, QImage::Format_RGB888);
}
void BM_QImageSetPixel8(benchmark::State& state) {
    QImageSetPixel(state, QImage::Format_Indexed8);
}
BENCHMARK(BM_QImageSetPixel24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QImageSetPixel8)->Unit(benchmark::kMicrosecond);

}  // namespace
