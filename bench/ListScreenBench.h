#pragma once
// What the list screens' benchmarks share: the two timed loops every list screen has (a keystroke
// in its search, a fresh list from the service), each followed by the frame the screen would paint,
// and a main() on the offscreen platform with animations off and the dark theme.

#include "ui/Animations.h"
#include "ui/DarkTheme.h"

#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace quillmoor::bench {

// Each iteration types the next of `texts` (round and round) with `type`, then calls `frame`.
template <typename Type, typename Frame>
void timeKeystrokes(benchmark::State& state, const QStringList& texts, Type type, Frame frame) {
    qsizetype i = 0;
    for (auto _ : state) {
        type(texts[i++ % texts.size()]);
        frame();
    }
}

// Each iteration replaces the list with `a` and `b` in turn through `set`, then calls `frame`.
template <typename List, typename Set, typename Frame>
void timeFreshLists(benchmark::State& state, const List& a, const List& b, Set set, Frame frame) {
    qsizetype i = 0;
    for (auto _ : state) {
        set(i++ % 2 ? a : b);
        frame();
    }
}

inline int runScreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Animations::setEnabled(false);
    ui::applyDarkTheme(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quillmoor::bench
