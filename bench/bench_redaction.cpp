// The log's redaction rule (platform/LogRedaction) on what the log writes most: a list reply of
// about 4.4 MB (4,400 sample orders) written as one line, and the short lines of events.
//
//   BM_RedactList            the list with nothing to hide (read, never copied)
//   BM_RedactListWithSecret  the same with one secret member at its end (copied once)
//   BM_RedactListInAText     the list as a JSON text within a JSON text (escaped once): every text
//                            of the inner list is read unescaped
//   BM_RedactLines           10,000 short log lines of events, each on its own
//   …/known                  the same while the program knows secrets (a proxy key, a password, a
//                            session token, two cookies) that the texts do not hold: what the value
//                            rule costs a line without secrets
//   BM_RedactRun/<kind>      4.4 MB of one byte or pattern, the secrets known: backslashes (0), line
//                            feeds (1), lines ending in the password's first bytes (2), "@" signs (3),
//                            opening brackets (4), HTML references (5), escaped markup (6); each
//                            costs as much as an ordinary text of its length
//                            (tests/core/tst_logredactioncost guards the growth)
//   BM_RememberCookies/<n>   one reply's "Set-Cookie" lines naming n cookies the program has not
//                            seen (a load balancer's, a tracker's): what remembering them costs the
//                            thread that reads the reply (the main thread), the matcher made anew
//
// Build with -DQUILLMOOR_BUILD_BENCH=ON; run build/bench/bench_redaction.

#include "SampleJson.h"
#include "SampleOrders.h"
#include "platform/KnownSecrets.h"
#include "platform/LogRedaction.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <array>

using namespace quillmoor;

namespace {

const QByteArray& list() {
    static const QByteArray body = [] {
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        return sample::compactJson(sample::makeOrderListReply(sample::repeatOrders(sample::makeSampleOrders(now), 4400)));
    }();
    return body;
}

// Secrets known while a benchmark runs (when `known`: its argument 1), forgotten after it.
class KnownSecrets {
public:
    explicit KnownSecrets(bool known) : m_known(known) {
        if (!m_known)
            return;
        for (const char* value : {"pk-7f3a9c2d-41be-4e0f-9a1d-5c8e2b7f6a30", "Portrait&Admin 2026!", "tQ8zR2mW5yH7xK1pL4nB",
                                  "s%3Aj7Kq9.Xw2", "c0ffee42beef"})
            platform::rememberSecret(QByteArrayView(value));
    }
    ~KnownSecrets() {
        if (m_known)
            platform::forgetSecretsForTests();
    }

private:
    bool m_known;
};

void report(benchmark::State& state, const QByteArray& text) {
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["MB"] = double(text.size()) / 1e6;
}

void BM_RedactList(benchmark::State& state) {
    const KnownSecrets known(state.range(0) == 1);
    const QByteArray& body = list();
    for (auto _ : state) {
        const std::optional<QByteArray> out = log::redacted(body);
        if (out)
            state.SkipWithError("the list was changed");
        benchmark::DoNotOptimize(out);
    }
    report(state, body);
}
BENCHMARK(BM_RedactList)->ArgName("known")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RedactListWithSecret(benchmark::State& state) {
    QByteArray body = list();
    body.chop(1);
    body += ",\"session\":\"s-1\"}";
    for (auto _ : state) {
        const std::optional<QByteArray> out = log::redacted(body);
        if (!out)
            state.SkipWithError("the secret stayed");
        benchmark::DoNotOptimize(out);
    }
    report(state, body);
}
BENCHMARK(BM_RedactListWithSecret)->Unit(benchmark::kMillisecond);

void BM_RedactListInAText(benchmark::State& state) {
    const KnownSecrets known(state.range(0) == 1);
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("log"), QString::fromUtf8(list())}}).toJson(QJsonDocument::Compact);
    for (auto _ : state)
        benchmark::DoNotOptimize(log::redacted(body));
    report(state, body);
}
BENCHMARK(BM_RedactListInAText)->ArgName("known")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RedactLines(benchmark::State& state) {
    const KnownSecrets known(state.range(0) == 1);
    QList<QByteArray> lines;
    qsizetype bytes = 0;
    for (int i = 0; i < 10000; ++i) {
        lines.append(QStringLiteral("🔄 [Order Polling] Order ORD-%1 status Active → Ongoing (items: 2, notes: Turkey: ships "
                                    "Monday) at https://shop.example/api/orders?page=%2")
                         .arg(i)
                         .arg(i % 7)
                         .toUtf8());
        bytes += lines.back().size();
    }
    for (auto _ : state)
        for (const QByteArray& line : std::as_const(lines))
            benchmark::DoNotOptimize(log::redacted(line));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_RedactLines)->ArgName("known")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RedactRun(benchmark::State& state) {
    const KnownSecrets known(true);
    static const std::array<QByteArray, 7> kUnits{"\\", "\n", "Portrait&Ad\n", "@", "[", "p&auml;ss&#33; ",
                                                  "&lt;td&gt;password&lt;/td&gt;&lt;td&gt;v&lt;/td&gt;"};
    const QByteArray& unit = kUnits[size_t(state.range(0))];
    QByteArray text;
    text.reserve(4400000 + unit.size());
    while (text.size() < 4400000)
        text += unit;
    for (auto _ : state)
        benchmark::DoNotOptimize(log::redacted(text));
    report(state, text);
}
BENCHMARK(BM_RedactRun)->ArgName("kind")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_RememberCookies(benchmark::State& state) {
    const KnownSecrets known(true);
    const int cookies = int(state.range(0));
    int reply = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray lines;  // one header's lines, joined as replies give them
        for (int c = 0; c < cookies; ++c)
            lines += "lb" + QByteArray::number(c) + "=r" + QByteArray::number(reply) + "c" + QByteArray::number(c) +
                     "-Qa5x9; Path=/; HttpOnly\n";
        ++reply;
        const QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}, {"Set-Cookie", lines}};
        state.ResumeTiming();
        platform::rememberSetCookies(headers);
    }
    state.counters["cookies"] = double(cookies);
}
BENCHMARK(BM_RememberCookies)->ArgName("cookies")->Arg(1)->Arg(100)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
