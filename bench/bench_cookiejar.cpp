// What one reply that sets thousands of cookies costs the thread that reads it (the main thread):
// its "Set-Cookie" values read and kept in the program's bounded jar (api/BoundedCookieJar), then
// the next request's bounded "Cookie" header.
//
//   BM_KeepCookies/<n>/<others>   n new cookies of one domain, from one reply's head, kept in a jar
//                                 that holds `others` cookies of 59 other domains already (2,950:
//                                 near the jar's bound of 3,000)
//   BM_SetCookies/<n>/<others>    the same without reading the values (the jar's own share)
//   BM_CookieHeader/<others>      the header of the next request to that domain
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_cookiejar.

#include "api/BoundedCookieJar.h"

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace quillmoor;

namespace {

const QUrl kUrl(QStringLiteral("http://shop.example/api/orders"));

QList<QNetworkCookie> othersOf(int count) {
    QList<QNetworkCookie> others;
    for (int i = 0; i < count; ++i) {
        QNetworkCookie cookie("c" + QByteArray::number(i), "v");
        cookie.setDomain(QStringLiteral("d%1.example").arg(1 + i % 59));
        cookie.setPath(QStringLiteral("/"));
        others.append(cookie);
    }
    return others;
}

// The "Set-Cookie" values of one reply: `count` cookies of 16 bytes.
QByteArrayList setCookieValues(int count) {
    QByteArrayList values;
    for (int i = 0; i < count; ++i)
        values.append("flood" + QByteArray::number(i) + '=' + QByteArray(16, 'x') + "; Path=/");
    return values;
}

QList<QNetworkCookie> parsed(const QByteArrayList& values) {
    QList<QNetworkCookie> cookies;
    for (const QByteArray& value : values)
        cookies += QNetworkCookie::parseCookies(value);
    return cookies;
}

// One reply's cookies (range 0) into a jar holding others (range 1), timed from the values when
// `reading`, else from the cookies already read.
void keep(benchmark::State& state, bool reading) {
    const QByteArrayList values = setCookieValues(int(state.range(0)));
    const QList<QNetworkCookie> cookies = parsed(values);
    const QList<QNetworkCookie> others = othersOf(int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        BoundedCookieJar jar;
        jar.setCookies(others);
        state.ResumeTiming();
        jar.setCookiesFromUrl(reading ? parsed(values) : cookies, kUrl);
        benchmark::DoNotOptimize(jar.count());
    }
}

void BM_KeepCookies(benchmark::State& state) { keep(state, true); }
BENCHMARK(BM_KeepCookies)->Args({4000, 0})->Args({4000, 2950})->Args({200, 2950})->Unit(benchmark::kMillisecond);

void BM_SetCookies(benchmark::State& state) { keep(state, false); }
BENCHMARK(BM_SetCookies)->Args({4000, 0})->Args({4000, 2950})->Unit(benchmark::kMillisecond);

void BM_CookieHeader(benchmark::State& state) {
    BoundedCookieJar jar;
    jar.setCookies(othersOf(int(state.range(0))));
    jar.setCookiesFromUrl(parsed(setCookieValues(BoundedCookieJar::kPerDomain)), kUrl);
    for (auto _ : state)
        benchmark::DoNotOptimize(BoundedCookieJar::cookieHeader(jar, kUrl));
}
BENCHMARK(BM_CookieHeader)->Arg(0)->Arg(2950)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
