// The users sidebar on the offscreen platform, with 20,000 and 50,000 users (the argument):
//  - Keystroke: one edit of the search text through the view model, as the field does it: filter,
//    sort, sections, model reset, item layout and one paint of the visible rows (goal < 16 ms).
//  - FreshFetch: a new list arrives as after a fetch (its keys folded, sorted and grouped on the
//    background worker beforehand): filter, sections, model reset, layout and paint (goal < 50 ms).
//  - LogicOnly variants show the share of the plain logic (LogicOnlyFreshList folds, sorts and
//    groups too, as setUsers does).
// Run: build/bench/bench_userlist (configure with -DQUILLMOOR_BUILD_BENCH=ON).
#include "ListScreenBench.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "platform/SettingsStore.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "users/UserListView.h"
#include "users/UserSectionList.h"
#include "viewmodels/UserListLogic.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace quillmoor;

namespace {

QList<User> makeUsers(int count, unsigned seed) {
    static const QStringList first{"Ada", "bea", "Cyrus", "dora", "Émile", "Ønne", "Zed", "ßeta", "Жанна", "Θεά",
                                   "42nd", " Lee", "Mina", "Noor", "Olu", "Pia", "quin", "Rafe", "Sage", "Tova"};
    static const QStringList last{"Arden", "Bell", "Crane", "Dale", "Ember", "Frost", "Gale", "Hale", "Ives", "Jett"};
    std::mt19937 random(seed);
    QList<User> users;
    users.reserve(count);
    for (int i = 0; i < count; ++i) {
        User u;
        u.id = i + 1;
        u.name = first[int(random() % first.size())] + QLatin1Char(' ') + last[int(random() % last.size())] +
                 QLatin1Char(' ') + QString::number(random() % 1000);
        u.email = QStringLiteral("user%1@mail.example").arg(i);
        u.phone = QStringLiteral("+1 555 0100");
        u.type = std::array{UserType::artist, UserType::user, UserType::user, UserType::admin}[random() % 4];
        u.isActive = random() % 5 != 0;
        u.isRestricted = random() % 7 == 0;
        users.append(u);
    }
    return users;
}

struct Sidebar {
    ServiceConfig config{QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("k")};
    SessionManager session{config};
    MemorySettingsStore settings;
    UserListViewModel vm{UserAPIService(config), session, settings};
    UserListView view{vm, session, {[] { return std::optional<User>(); }, [](const std::optional<User>&) {}}};

    Sidebar() {
        view.resize(360, 900);
        view.show();
        QApplication::processEvents();
    }
    // Lays the items out and paints the visible rows, as the next frame would.
    void frame() {
        view.list()->doItemsLayout();
        view.list()->viewport()->repaint();
    }
};

int userCount(const benchmark::State& state) { return int(state.range(0)); }

void Keystroke(benchmark::State& state) {
    Sidebar s;
    s.vm.setUsers(makeUsers(userCount(state), 7));
    s.frame();
    const QStringList texts{QStringLiteral("a"), QStringLiteral("ar"), QStringLiteral("ard"), QStringLiteral("ar"),
                            QString()};
    bench::timeKeystrokes(state, texts, [&](const QString& t) { s.vm.setSearchText(t); }, [&] { s.frame(); });
}
BENCHMARK(Keystroke)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

void FreshFetch(benchmark::State& state) {
    Sidebar s;
    const auto a = std::make_shared<const UserIndex>(makeUsers(userCount(state), 1));
    const auto b = std::make_shared<const UserIndex>(makeUsers(userCount(state), 2));
    bench::timeFreshLists(
        state, a, b, [&](const std::shared_ptr<const UserIndex>& list) { s.vm.setUserIndex(list); },
        [&] { s.frame(); });
}
BENCHMARK(FreshFetch)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

void LogicOnlyKeystroke(benchmark::State& state) {
    UserListLogic logic;
    logic.setUsers(makeUsers(userCount(state), 7));
    const QStringList texts{QStringLiteral("a"), QStringLiteral("ar"), QStringLiteral("ard"), QStringLiteral("ar")};
    int i = 0;
    for (auto _ : state)
        logic.setFilter({texts[i++ % texts.size()], UserType::all, false, false});
}
BENCHMARK(LogicOnlyKeystroke)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

void LogicOnlyFreshList(benchmark::State& state) {
    UserListLogic logic;
    const QList<User> a = makeUsers(userCount(state), 1);
    const QList<User> b = makeUsers(userCount(state), 2);
    int i = 0;
    for (auto _ : state)
        logic.setUsers(i++ % 2 ? a : b);
}
BENCHMARK(LogicOnlyFreshList)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
