#pragma once
// What the list screens' benchmarks share: the two timed loops every list screen has (a keystroke
// in its search, a fresh list from the service), each followed by the frame the screen would paint,
// and the application they run in: the offscreen platform, the dark theme, animations off unless a
// benchmark asks for them, and the program's log lines out of the report (bench::QuietConsole).

#include "CoreBench.h"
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

enum class Motion { still, animated };

// The application of a screen benchmark: offscreen, the dark theme, animations off unless asked for,
// and the offscreen platform's warning at every window whose size hints change left out.
class ScreenBenchApp {
public:
    ScreenBenchApp(int& argc, char** argv, Motion motion = Motion::still)
        : m_argc(argc), m_argv(argv), m_app(offscreen(argc), argv) {
        ui::Animations::setEnabled(motion == Motion::animated);
        ui::applyDarkTheme(m_app);
        static QtMessageHandler next = nullptr;
        next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
                next(type, context, message);
        });
    }
    int run() {
        benchmark::Initialize(&m_argc, m_argv);
        QuietConsole console;
        return console.runBenchmarks();
    }

private:
    static int& offscreen(int& argc) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    int& m_argc;
    char** m_argv;
    QApplication m_app;
};

inline int runScreenBenchmarks(int argc, char** argv) {
    ScreenBenchApp app(argc, argv);
    return app.run();
}

}  // namespace quillmoor::bench
