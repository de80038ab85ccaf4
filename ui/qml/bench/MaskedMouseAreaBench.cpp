// The masked mouse area's hit test, which runs on every hover move over a product picture.
// Target on the development machine: at most 50 ns per hit test.
#include "ui/qml/MaskedMouseArea.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A 200 x 200 mask whose alpha runs along x, at threshold 0.4, in an item of the same size; the
// points walk the picture so that hits and misses mix.
struct Fixture {
    Fixture()
    {
        QImage mask(kSize, kSize, QImage::Format_ARGB32);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                mask.setPixel(x, y, qRgba(90, 120, 200, x * 255 / (kSize - 1)));
        const QString path = folder.filePath(QStringLiteral("mask.png"));
        mask.save(path, "PNG");
        area.setSize(QSizeF(kSize, kSize));
        area.setMaskSource(QUrl::fromLocalFile(path));
        area.setAlphaThreshold(0.4);
    }
    static std::unique_ptr<QGuiApplication> makeApplication()
    {
        static int argc = 1;
        static char name[] = "ui_masked_area_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }

    static constexpr int kSize = 200;
    std::unique_ptr<QGuiApplication> app = makeApplication(); // before the item
    QTemporaryDir folder;
    MaskedMouseArea area;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_HitTest(benchmark::State& state)
{
    Fixture& f = fixture();
    if (f.area.maskImage().isNull())
        state.SkipWithError("the mask was not decoded");
    qreal x = 0.3;
    qreal y = 0.6;
    int hits = 0;
    for (auto _ : state) {
        hits += f.area.contains(QPointF(x, y)) ? 1 : 0;
        x += 7.25;
        y += 3.5;
        if (x >= Fixture::kSize)
            x -= Fixture::kSize;
        if (y >= Fixture::kSize)
            y -= Fixture::kSize;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HitTest);

} // namespace
