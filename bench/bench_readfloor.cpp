// A long read beside its floor. One chunked reply of 50,000 orders (about 54.5 MB, 8 KB chunks), and
// the same gzip-compressed, are served by a small server of this program's own (a thread that writes
// each prebuilt reply whole, in one write, as fast as the machine takes it), so that no service's
// sending speed hides the client's cost. In each round, one after the other, on the same bytes:
//
//   floor        a bare libcurl easy transfer into one buffer reserved once for the run, then
//                simdjson's DOM parse (zlib's inflate of the whole body first, for the gzip reply)
//   floor fresh  the same into a buffer allocated for each transfer (its pages touched for the
//                first time): the floor of a program that hands each body on, for the record
//   read         the program's read: Http::send of the list, no decoding
//   read+decode  the program's read and decode into its order table (requestDecoded with the order
//                list builder, as the order list fetches it: on the worker's thread for lists the
//                user waits for)
//
// Printed: the medians over the rounds of the wall time and of the processor time (this process's
// threads, the server's left out: the floor's one thread; the program's main thread, workers, pages
// thread and log writer), each over the floor's of the same run, the median of each round's wall time
// over its own processor time (what the step waited for a core), the main thread's processor time
// alone, and the load average before and after.
//
//   build/bench/bench_readfloor [--rounds N] [--orders N] [--busy] [--only NAME]
//
// --busy keeps every core busy meanwhile (a busy loop in a child process on each): every hand-over
// between threads then waits for a core. --only measures one of the four alone (e.g. to profile it,
// or to set a build's read beside another's). Build with -DQUILLMOOR_BUILD_BENCH=ON.
//
//   build/bench/bench_readfloor --gaps [--rounds N] [--busy] [--frame MS] [--only NAME]
//
// measures instead what a long read costs the window: a 5 ms timer on the main thread beside the
// program's read (Http::send) of bodies of 54.5 MB (the 50,000 orders), 64 MB and a byte, and 200 MB
// (the orders' bytes repeated), each plain and gzip-compressed, chunked, and beside nothing (idle,
// 300 ms: the machine's own gaps). Printed for each: the medians over the rounds of the read's wall
// time, of the longest time between two ticks (from the start to the first and from the last to the
// end too) and of the ticks that came a frame late, and the longest time of all rounds. The program
// exits with 1 when a read's median longest time passes a frame (--frame, 16 ms) by more than the
// idle timer's does. --only measures the reads whose names start with NAME ("200 MB", "64 MB + 1
// gzip") beside the idle timer.

#include "CoreBench.h"
#include "SampleJson.h"
#include "SampleOrders.h"
#include "SampleService.h"
#include "api/Http.h"
#include "api/OrderAPI.h"
#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"
#include "viewmodels/OrderListBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <curl/curl.h>
#include <qcoro/qcorotask.h>
#include <simdjson.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillmoor;

namespace {

constexpr qsizetype kChunk = 8 * 1024;  // as a proxy chunks a reply

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The whole reply as it goes on the wire: head, then the body in chunks and the last chunk.
QByteArray chunkedReply(const QByteArray& body, bool gzip) {
    QByteArray wire = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nTransfer-Encoding: chunked\r\n";
    if (gzip)
        wire += "Content-Encoding: gzip\r\n";
    wire += "\r\n";
    wire.reserve(wire.size() + body.size() + body.size() / kChunk * 12 + 64);
    for (qsizetype at = 0; at < body.size(); at += kChunk) {
        const qsizetype n = std::min(kChunk, body.size() - at);
        wire += QByteArray::number(n, 16) + "\r\n";
        wire.append(body.constData() + at, n);
        wire += "\r\n";
    }
    wire += "0\r\n\r\n";
    return wire;
}

// A server on 127.0.0.1 that answers every request of every connection with one prebuilt reply,
// written whole in one call. Connections are kept alive.
class FastServer {
public:
    explicit FastServer(QByteArray reply) : m_reply(std::move(reply)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0) {
            std::perror("bench server");
            std::exit(1);
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::pipe2(m_stop, O_CLOEXEC);
        m_thread = std::thread([this] { serve(); });
        pthread_getcpuclockid(m_thread.native_handle(), &m_clock);
    }
    ~FastServer() {
        (void)!::write(m_stop[1], "x", 1);
        m_thread.join();
        ::close(m_listener);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }
    FastServer(const FastServer&) = delete;
    FastServer& operator=(const FastServer&) = delete;

    QString siteRoot() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    double cpuSeconds() const { return seconds(m_clock); }

private:
    struct Connection {
        int fd;
        std::string request;
    };

    void serve() {
        std::vector<Connection> connections;
        for (;;) {
            std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const Connection& c : connections)
                watched.push_back({c.fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0)
                continue;
            if (watched[0].revents)
                break;
            if (watched[1].revents & POLLIN) {
                const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                    connections.push_back({fd, {}});
            }
            for (size_t i = 2; i < watched.size(); ++i) {
                if (!watched[i].revents)
                    continue;
                Connection& c = connections[i - 2];
                char buffer[4096];
                const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    ::close(c.fd);
                    c.fd = -1;
                    continue;
                }
                c.request.append(buffer, size_t(got));
                for (size_t end; (end = c.request.find("\r\n\r\n")) != std::string::npos;) {
                    c.request.erase(0, end + 4);
                    if (::send(c.fd, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL) != m_reply.size()) {
                        ::close(c.fd);
                        c.fd = -1;
                        break;
                    }
                }
            }
            std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
        }
        for (const Connection& c : connections)
            ::close(c.fd);
    }

    QByteArray m_reply;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    int m_port = 0;
    std::thread m_thread;
    clockid_t m_clock{};
};

// The floor: libcurl's easy interface (its connection kept between rounds) into one buffer reserved
// once, then the bare parse with a parser kept between rounds. `fresh`: a buffer of its own for each
// transfer (allocated, its pages touched for the first time, and freed), as a program that hands
// each body on must; else one buffer for the whole run.
class Floor {
public:
    explicit Floor(bool fresh) : m_easy(curl_easy_init()), m_fresh(fresh) {}
    ~Floor() { curl_easy_cleanup(m_easy); }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Reads `url` (a body of `wireBytes` as sent), inflates it when `gzip`, and parses it. False when
    // any step failed.
    bool read(const QString& url, qsizetype wireBytes, bool gzip) {
        Buffer wire{room(m_wire, size_t(wireBytes) + simdjson::SIMDJSON_PADDING), 0, size_t(wireBytes)};
        const QByteArray address = url.toUtf8();
        curl_easy_setopt(m_easy, CURLOPT_URL, address.constData());
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Floor::take);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &wire);
        bool ok = curl_easy_perform(m_easy) == CURLE_OK && wire.size == size_t(wireBytes);
        const char* json = wire.data;
        size_t size = wire.size;
        if (ok && gzip) {
            // The uncompressed size is the stream's last four bytes.
            uint32_t whole = 0;
            std::memcpy(&whole, wire.data + wire.size - 4, 4);
            char* inflated = room(m_json, size_t(whole) + simdjson::SIMDJSON_PADDING);
            z_stream z{};
            inflateInit2(&z, 15 + 16);
            z.next_in = reinterpret_cast<Bytef*>(wire.data);
            z.avail_in = uInt(wire.size);
            z.next_out = reinterpret_cast<Bytef*>(inflated);
            z.avail_out = uInt(whole);
            ok = inflate(&z, Z_FINISH) == Z_STREAM_END;
            size = z.total_out;
            inflateEnd(&z);
            json = inflated;
        }
        simdjson::dom::element root;
        ok = ok && m_parser.parse(json, size, false).get(root) == simdjson::SUCCESS && root.is_object();
        if (m_fresh) {
            m_wire = {};
            m_json = {};
        }
        return ok;
    }

private:
    struct Buffer {
        char* data;
        size_t size;
        size_t capacity;
    };
    struct Held {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    char* room(Held& held, size_t bytes) {
        if (held.size < bytes) {
            held.bytes.reset(new char[bytes]);
            held.size = bytes;
        }
        return held.bytes.get();
    }
    static size_t take(char* data, size_t size, size_t count, void* to) {
        auto* buffer = static_cast<Buffer*>(to);
        const size_t n = size * count;
        if (buffer->size + n > buffer->capacity)
            return 0;
        std::memcpy(buffer->data + buffer->size, data, n);
        buffer->size += n;
        return n;
    }

    CURL* m_easy;
    bool m_fresh;
    Held m_wire;
    Held m_json;
    simdjson::dom::parser m_parser;
};

struct Figure {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> mainCpu;  // the main thread's alone: what the window waits for
};

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

// Times `step` (which returns whether it did its work whole) in wall and processor time, the
// server's time left out.
template <typename Step>
bool measure(const FastServer& server, Figure& figure, Step step) {
    bench::settle();
    const double cpuFrom = seconds(CLOCK_PROCESS_CPUTIME_ID) - server.cpuSeconds();
    const double mainFrom = seconds(CLOCK_THREAD_CPUTIME_ID);
    const double wallFrom = seconds(CLOCK_MONOTONIC);
    const bool ok = step();
    figure.wall.push_back(seconds(CLOCK_MONOTONIC) - wallFrom);
    figure.cpu.push_back(seconds(CLOCK_PROCESS_CPUTIME_ID) - server.cpuSeconds() - cpuFrom);
    figure.mainCpu.push_back(seconds(CLOCK_THREAD_CPUTIME_ID) - mainFrom);
    return ok;
}

bool programRead(const ServiceConfig& config, qsizetype bodyBytes) {
    const QNetworkRequest request =
        Http::request(QUrl(config.apiBaseText() + QStringLiteral("/orders")), Http::Header::ProxyKey, config);
    Http::Result result = QCoro::waitFor(Http::send(Http::manager(), "GET", request));
    const bool ok = result.status == 200 && result.error == QNetworkReply::NoError && result.body.size() == bodyBytes;
    background::disposeLater(std::move(result.body));  // a long body is freed on the worker
    return ok;
}

bool programReadAndDecode(const ServiceConfig& config, int orders) {
    const OrderListBuilder builder(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    std::optional<BuiltOrderList> built;
    QEventLoop loop;
    bool failed = false;
    Disposable request =
        requestDecoded<BuiltOrderList>(
            QStringLiteral("/orders"), [builder](QByteArray body) { return builder.build(std::move(body)); }, "GET",
            std::nullopt, &config, &Http::manager(), background::Urgency::userWaits)
            .subscribe(
                [&](BuiltOrderList list) {
                    built = std::move(list);
                    loop.quit();
                },
                [&](OrderAPIError) {
                    failed = true;
                    loop.quit();
                });
    if (!built && !failed)
        loop.exec();
    const bool ok = built && built->rows && built->rows->size() == orders;
    background::disposeLater(std::move(built));
    return ok;
}

// The main thread's gaps while `work` runs: a 5 ms timer there, and the longest time between two of
// its ticks, in milliseconds (the start and the end count as ticks); `late` counts the gaps past
// `frameMs`.
template <typename Work>
double worstGapMs(int frameMs, int& late, Work work) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    late = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        late += now - last > qint64(frameMs) * 1000000;
        last = now;
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, tick);
    clock.start();
    timer.start();
    work();
    tick();
    return double(worst) / 1e6;
}

// `body`'s bytes repeated to `size` bytes.
QByteArray repeatedTo(const QByteArray& body, qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype at = 0; at < size; at += body.size())
        std::memcpy(out.data() + at, body.constData(), size_t(std::min(body.size(), size - at)));
    return out;
}

struct Options {
    int rounds = 12;
    int orders = 50000;
    bool busy = false;
    QByteArray only;  // one of the figures alone (floor, read, read+decode), e.g. to profile it
    bool gaps = false;
    int frameMs = 16;
};

Options options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--busy")
            o.busy = true;
        else if (arg == "--rounds" && i + 1 < argc)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--only" && i + 1 < argc)
            o.only = argv[++i];
        else if (arg == "--orders" && i + 1 < argc)
            o.orders = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--gaps")
            o.gaps = true;
        else if (arg == "--frame" && i + 1 < argc)
            o.frameMs = std::max(1, std::atoi(argv[++i]));
    }
    return o;
}

// A busy loop on every core, in child processes (their time is not this process's).
std::vector<pid_t> keepEveryCoreBusy() {
    std::vector<pid_t> children;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < cores; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (child > 0)
            children.push_back(child);
    }
    return children;
}

// The --gaps figures (see the head of this file): whether every read kept within a frame of the idle
// timer's gaps.
bool measureGaps(const Options& o, const QByteArray& orderBody, std::ostream& report) {
    struct Probe {
        std::string name;
        qsizetype bodyBytes = 0;
        std::unique_ptr<FastServer> server;  // none: idle
        ServiceConfig config;
        std::vector<double> wall, worst, late;
    };
    std::vector<Probe> probes;
    probes.push_back({"idle", 0, nullptr, {}, {}, {}, {}});
    const std::vector<std::pair<std::string, qsizetype>> sizes{
        {"54.5 MB", orderBody.size()}, {"64 MB + 1", qsizetype(64) * 1024 * 1024 + 1}, {"200 MB", qsizetype(200) * 1024 * 1024}};
    const auto wanted = [&](const std::string& name) { return o.only.isEmpty() || name.find(o.only.toStdString()) == 0; };
    for (const auto& [name, size] : sizes) {
        const QByteArray body = size == orderBody.size() ? orderBody : repeatedTo(orderBody, size);
        if (wanted(name + " plain"))
            probes.push_back({name + " plain", size, std::make_unique<FastServer>(chunkedReply(body, false)), {}, {}, {}, {}});
        if (wanted(name + " gzip"))
            probes.push_back(
                {name + " gzip", size, std::make_unique<FastServer>(chunkedReply(sample::compressed(body, 31), true)), {}, {}, {}, {}});
    }
    for (Probe& probe : probes)
        if (probe.server)
            probe.config = ServiceConfig{QUrl(probe.server->siteRoot()), ServiceConfig::defaultProxyKey()};

    const std::vector<pid_t> busy = o.busy ? keepEveryCoreBusy() : std::vector<pid_t>();
    const QString loadBefore = loadAverage();
    bool whole = true;
    // Round 0 warms every path up and is not counted.
    for (int round = 0; round <= o.rounds && whole; ++round) {
        for (Probe& probe : probes) {
            bench::settle();
            int late = 0;
            bool ok = true;
            const double wallFrom = seconds(CLOCK_MONOTONIC);
            const double worst = worstGapMs(o.frameMs, late, [&] {
                if (!probe.server) {
                    QEventLoop idle;
                    QTimer::singleShot(300, &idle, &QEventLoop::quit);
                    idle.exec();
                    return;
                }
                ok = programRead(probe.config, probe.bodyBytes);
            });
            const double wall = seconds(CLOCK_MONOTONIC) - wallFrom;
            if (!ok) {
                report << "round " << round << ", " << probe.name << ": not read whole\n";
                whole = false;
                break;
            }
            if (round) {
                probe.wall.push_back(wall);
                probe.worst.push_back(worst);
                probe.late.push_back(late);
            }
        }
    }
    const QString loadAfter = loadAverage();
    for (const pid_t child : busy) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    report << "bench_readfloor --gaps: a 5 ms timer on the main thread beside each read, chunked; medians of " << o.rounds
           << " interleaved rounds (the longest of all in brackets)" << (o.busy ? ", a busy loop on every core" : "")
           << "\nload average before " << loadBefore.toStdString() << ", after " << loadAfter.toStdString() << "\n"
           << std::left << std::setw(16) << "" << std::right << std::setw(10) << "read ms" << std::setw(22)
           << "longest gap ms" << std::setw(18) << "ticks > " + std::to_string(o.frameMs) + " ms\n";
    const double idleWorst = probes.front().worst.empty() ? 0 : median(probes.front().worst);
    bool withinAFrame = whole;
    for (const Probe& probe : probes) {
        if (probe.worst.empty())
            continue;
        const double worst = median(probe.worst);
        std::ostringstream longest;
        longest << std::fixed << std::setprecision(1) << worst << " (" << *std::max_element(probe.worst.begin(), probe.worst.end())
                << ")";
        report << std::left << std::setw(16) << probe.name << std::right << std::setprecision(1) << std::setw(10)
               << (probe.server ? median(probe.wall) * 1e3 : 0.0) << std::setw(22) << longest.str() << std::setw(17)
               << median(probe.late) << "\n";
        if (probe.server && worst > o.frameMs + std::max(0.0, idleWorst - 5))
            withinAFrame = false;
    }
    report.flush();
    probes.clear();
    bench::settle();
    return withinAFrame;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options o = options(argc, argv);
    bench::QuietConsole console;  // the program's log lines go to /dev/null
    std::ostream& report = console.report();
    report << std::fixed;

    // Picture links as the sample service writes them (its address is as long as these servers').
    const QJsonArray orders = sample::repeatOrders(
        sample::makeSampleOrders(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC), QStringLiteral("http://127.0.0.1:40000")),
        o.orders);
    const QByteArray body = sample::compactJson(sample::makeOrderListReply(orders));
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (o.gaps)
        return measureGaps(o, body, report) ? 0 : 1;
    const QByteArray packed = sample::compressed(body, 31);
    struct Form {
        const char* name;
        bool gzip;
        qsizetype wireBytes;
        std::unique_ptr<FastServer> server;
        ServiceConfig config;
        std::map<std::string, Figure> figures;
    };
    std::vector<Form> forms;
    forms.push_back({"plain", false, body.size(), std::make_unique<FastServer>(chunkedReply(body, false)), {}, {}});
    forms.push_back({"gzip", true, packed.size(), std::make_unique<FastServer>(chunkedReply(packed, true)), {}, {}});
    for (Form& form : forms)
        form.config = ServiceConfig{QUrl(form.server->siteRoot()), ServiceConfig::defaultProxyKey()};

    Floor floor(false);
    Floor freshFloor(true);
    using Step = std::function<bool(const Form&)>;
    const std::vector<std::pair<const char*, Step>> steps{
        {"floor", [&](const Form& f) { return floor.read(f.config.apiBaseText() + "/orders", f.wireBytes, f.gzip); }},
        {"floor fresh",
         [&](const Form& f) { return freshFloor.read(f.config.apiBaseText() + "/orders", f.wireBytes, f.gzip); }},
        {"read", [&](const Form& f) { return programRead(f.config, body.size()); }},
        {"read+decode", [&](const Form& f) { return programReadAndDecode(f.config, o.orders); }},
    };
    const std::vector<pid_t> busy = o.busy ? keepEveryCoreBusy() : std::vector<pid_t>();
    const QString loadBefore = loadAverage();
    bool whole = true;
    // Round 0 warms every path up (connections, the parser's buffers, the worker) and is not counted.
    for (int round = 0; round <= o.rounds && whole; ++round) {
        for (Form& form : forms) {
            for (const auto& [name, step] : steps) {
                if (!o.only.isEmpty() && o.only != name)
                    continue;
                Figure scratch;
                whole = measure(*form.server, round ? form.figures[name] : scratch, [&] { return step(form); });
                if (!whole) {
                    report << "round " << round << ", " << form.name << ", " << name << ": not read whole\n";
                    break;
                }
            }
            if (!whole)
                break;
        }
    }
    const QString loadAfter = loadAverage();
    for (const pid_t child : busy) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }

    report << std::setprecision(1) << "bench_readfloor: " << o.orders << " orders, " << double(body.size()) / 1e6
           << " MB (gzip " << double(packed.size()) / 1e6 << " MB on the wire), chunked; medians of " << o.rounds
           << " interleaved rounds" << (o.busy ? ", a busy loop on every core" : "") << "\n"
           << "load average before " << loadBefore.toStdString() << ", after " << loadAfter.toStdString() << "\n";
    for (const Form& form : forms) {
        const auto floorOf = form.figures.find("floor");
        const double wallFloor = floorOf == form.figures.end() ? 0 : median(floorOf->second.wall);
        const double cpuFloor = floorOf == form.figures.end() ? 0 : median(floorOf->second.cpu);
        // Beside the floor measured in the same run (none when it was left out).
        const auto ratio = [&](double value, double floor) {
            std::ostringstream text;
            if (floor > 0)
                text << std::fixed << std::setprecision(2) << value / floor << "x";
            return text.str();
        };
        report << form.name << ":\n";
        for (const auto& [what, step] : steps) {
            const auto figure = form.figures.find(what);
            if (figure == form.figures.end())
                continue;
            const double wall = median(figure->second.wall);
            const double cpu = median(figure->second.cpu);
            // Each round's wall time over its own processor time: how long the step waited for cores.
            std::vector<double> waited;
            for (size_t i = 0; i < figure->second.wall.size(); ++i)
                waited.push_back(figure->second.cpu[i] > 0 ? figure->second.wall[i] / figure->second.cpu[i] : 0);
            report << "  " << std::left << std::setw(12) << what << std::right << std::setprecision(1) << std::setw(9)
                   << wall * 1e3 << " ms wall" << std::setw(8) << ratio(wall, wallFloor) << std::setw(9) << cpu * 1e3
                   << " ms processor" << std::setw(8) << ratio(cpu, cpuFloor) << std::setw(9)
                   << ratio(median(waited), 1) << " wall/processor" << std::setw(9)
                   << median(figure->second.mainCpu) * 1e3 << " ms main thread\n";
        }
    }
    report.flush();
    forms.clear();
    bench::settle();
    return whole ? 0 : 1;
}
