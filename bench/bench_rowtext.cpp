// What showing the service's texts isolated (wire::isolated) costs a list's row painters, on the
// offscreen platform, over 10,000 names:
//  - Isolated/<names>: the rule alone. "plain" names (Latin, accents, Cyrillic, Greek: nothing at or
//    above U+0590) take the fast path and share their data; "emoji" names (above U+0590, nothing to
//    isolate) are scanned and shared; "rtl" names (Hebrew, Arabic) and "controls" names are copied.
//  - UserRows/<names>: painting 10,000 users list rows (paintUserRow) into an image, the rule included
//    (paintLine isolates every line it draws): the rule's share of a row is Isolated / UserRows.
//  - HostileName/<controls>: one served name of that many controls, half embeddings left open and
//    half isolate closers after them (nothing to close): the cost grows with the length, not its
//    square (Items/s stays level from 10,000 to 300,000 controls).
// Run: build/bench/bench_rowtext (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ListScreenBench.h"
#include "records/WireText.h"
#include "users/UserRowPainter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <random>

using namespace quillmoor;

namespace {

constexpr int kRows = 10000;

enum Names { plain, emoji, rtl, controls };

QStringList makeNames(Names kind) {
    static const std::array<QStringList, 4> first{
        QStringList{"Ada", "Émile", "Ønne", "Zoë", "Жанна", "Θεά", "Noor", "Rafe"},
        QStringList{"Ada 🐶", "Émile ✨", "Zoë → Rex", "Noor “Pip”"},
        QStringList{"דנה", "ليلى", "נועם", "يوسف"},
        QStringList{"\u202ERTL", "\u2067Ada", "Noor\u2069\u202E", "\u202BZoë"}};
    static const QStringList last{"Arden", "Bell", "Crane", "Dale", "Ember", "Frost"};
    std::mt19937 random(7);
    QStringList names;
    names.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        names.append(first[kind][int(random() % first[kind].size())] + QLatin1Char(' ') +
                     last[int(random() % last.size())] + QLatin1Char(' ') + QString::number(random() % 1000));
    return names;
}

void Isolated(benchmark::State& state) {
    const QStringList names = makeNames(Names(state.range(0)));
    for (auto _ : state)
        for (const QString& name : names)
            benchmark::DoNotOptimize(wire::isolated(name));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(Isolated)->ArgName("names")->DenseRange(plain, controls)->Unit(benchmark::kMicrosecond);

void HostileName(benchmark::State& state) {
    const qsizetype half = state.range(0) / 2;
    const QString name = QString(half, QChar(0x202A)) + QString(half, QChar(0x2069));
    for (auto _ : state)
        benchmark::DoNotOptimize(wire::isolated(name));
    state.SetItemsProcessed(state.iterations() * name.size());
}
BENCHMARK(HostileName)->ArgName("controls")->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

void UserRows(benchmark::State& state) {
    QList<User> users;
    for (const QString& name : makeNames(Names(state.range(0)))) {
        User u;
        u.id = users.size() + 1;
        u.name = name;
        u.type = UserType::artist;
        u.isActive = true;
        users.append(u);
    }
    QImage image(360, 76, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        for (const User& u : users)
            users::paintUserRow(p, QRectF(0, 0, 360, 76), u, users::UserRowState{}, QPixmap());
    }
    state.SetItemsProcessed(state.iterations() * users.size());
}
BENCHMARK(UserRows)->ArgName("names")->DenseRange(plain, controls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
