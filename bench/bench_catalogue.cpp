// The items list with 10,000 items on the offscreen platform:
//  - Keystroke: one edit of the search text as the field does it: fold the text, scan the folded
//    names, model reset, item layout and one paint of the visible rows (goal < 16 ms).
//  - FreshList: a new catalogue arrives: names folded, model reset, layout and paint.
//  - SearchOnly: the plain filter.
// Run: build/bench/bench_catalogue (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ListScreenBench.h"
#include "api/ItemAPIService.h"
#include "api/ServiceConfig.h"
#include "catalogue/CatalogueLogic.h"
#include "catalogue/ItemsList.h"
#include "catalogue/ItemsListView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "viewmodels/ItemViewModel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace quillmoor;

namespace {

// Each of the three benchmarks works on 10,000 items.
constexpr int kItems = 10000;

// The same seed always gives the same list, so Keystroke and SearchOnly (both seed 7) filter
// identical items. The word lists mix accented, Cyrillic and Greek names so that the folding of
// the search has real work to do.
QList<QuillmoorItem> makeItems(int count, unsigned seed) {
    static const QStringList first{"Watercolour", "Sleeping", "Golden", "Pastel", "Moonlit", "Cosy", "Autumn",
                                   "Große",       "Café",     "Жанна",  "Θεά",    "Minimal", "Seaside", "Vintage"};
    static const QStringList second{"Fox", "Meadow", "Paw Print", "Garden", "Cabin", "Leaves", "Straße", "Frame"};
    std::mt19937 random(seed);
    QList<QuillmoorItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        QuillmoorItem item;
        item.id = i + 1;
        // A name such as "Golden Meadow 42": a first word, a second word and a number below 1000.
        item.name = first[int(random() % first.size())] + QLatin1Char(' ') + second[int(random() % second.size())] +
                    QLatin1Char(' ') + QString::number(random() % 1000);
        // 0 to 4999 hundredths, a price from 0.00 to 49.99.
        item.price = double(random() % 5000) / 100.0;
        // About one item in three gets a discount from 0 to 59. The second draw happens only then,
        // so the later draws depend on this one.
        item.discount = random() % 3 == 0 ? double(random() % 60) : 0.0;
        if (random() % 2)
            item.fileURL = QStringLiteral("https://files.example/%1.zip").arg(i);
        items.append(item);
    }
    return items;
}

// The members are built in the order they are declared: the service needs the config and the view
// needs the view model, so reordering them would build from members not yet made.
struct Screen {
    ServiceConfig config{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")};
    ItemAPIService service{config};
    ItemViewModel vm{&service};
    catalogue::ItemsListView view{vm};

    // Shown and given one pass of the event loop, so the first show and layout are not counted in
    // any timed iteration.
    Screen() {
        view.resize(720, 900);
        view.show();
        QApplication::processEvents();
    }
    // Forces the layout and an immediate repaint, the frame the screen would paint after a change.
    void frame() {
        view.itemsList()->doItemsLayout();
        view.itemsList()->viewport()->repaint();
    }
};

void Keystroke(benchmark::State& state) {
    Screen s;
    // The list is set and painted once before timing, so the first iteration is not charged for
    // the first fill.
    s.vm.setItems(makeItems(kItems, 7));
    s.frame();
    // The texts grow, shrink, then empty to clear the search, so each round ends on the whole
    // list.
    const QStringList texts{QStringLiteral("s"), QStringLiteral("st"), QStringLiteral("str"), QStringLiteral("st"),
                            QString()};
    bench::timeKeystrokes(state, texts, [&](const QString& t) { s.view.setSearchText(t); }, [&] { s.frame(); });
}
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond);

void FreshList(benchmark::State& state) {
    Screen s;
    const QList<QuillmoorItem> a = makeItems(kItems, 1);
    // Two seeds, so every iteration swaps in a list different from the one shown.
    const QList<QuillmoorItem> b = makeItems(kItems, 2);
    bench::timeFreshLists(state, a, b, [&](const QList<QuillmoorItem>& list) { s.vm.setItems(list); }, [&] { s.frame(); });
}
BENCHMARK(FreshList)->Unit(benchmark::kMillisecond);

// The filter alone, with no view, model reset or paint.
void SearchOnly(benchmark::State& state) {
    catalogue::ItemSearch search;
    search.setItems(makeItems(kItems, 7));
    const QStringList texts{QStringLiteral("s"), QStringLiteral("st"), QStringLiteral("str"), QStringLiteral("st")};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.filter(texts[i++ % texts.size()]));
}
BENCHMARK(SearchOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
