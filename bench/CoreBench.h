#pragma once
// What the benchmarks of the logic layers share.
//
// QuietConsole: for benchmarks of code that logs (a line per record, a whole reply body, a failed
// call): a bench prints its own results and failures only. While they run, standard output goes to
// /dev/null, and the report goes to what standard output was before (a terminal, or the file or pipe
// it was redirected to, written on from where it stands, never truncated).
//
//     int main(int argc, char** argv) {
//         QCoreApplication app(argc, argv);
//         benchmark::Initialize(&argc, argv);
//         quillmoor::bench::QuietConsole console;
//         return console.runBenchmarks();
//     }
//
// onWorker(work): runs `work` on the background worker and waits for it.
// settle(): lets the main thread hand the worker what it filed, and waits until the worker has done
// it; two passes by default, so that what that work queued in turn (the release of freed memory) is
// done too.

#include "platform/BackgroundWorker.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>

#include <fcntl.h>
#include <unistd.h>

namespace quillmoor::bench {

template <typename Work>
void onWorker(Work work) {
    const auto done = std::make_shared<QSemaphore>();
    background::post([&work, done] {
        work();
        done->release();
    });
    done->acquire();
}

inline void settle(int passes = 2) {
    for (int pass = 0; pass < passes; ++pass) {
        QCoreApplication::processEvents();
        onWorker([] {});
    }
}

class QuietConsole {
public:
    QuietConsole() {
        std::fflush(stdout);
        m_reportFd = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~QuietConsole() {
        m_stream.flush();
        log::flush();  // the lines logged so far go where the others went
        std::fflush(stdout);
        dup2(m_reportFd, STDOUT_FILENO);
        close(m_reportFd);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

    // The original standard output.
    std::ostream& report() { return m_stream; }
    bool reportIsTerminal() const { return isatty(m_reportFd) != 0; }

    // Runs the benchmarks selected on the command line with the console report on report(), in
    // colour only on a terminal.
    int runBenchmarks() {
        benchmark::ConsoleReporter reporter(reportIsTerminal() ? benchmark::ConsoleReporter::OO_Defaults
                                                               : benchmark::ConsoleReporter::OO_Tabular);
        reporter.SetOutputStream(&m_stream);
        reporter.SetErrorStream(&m_stream);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    // Writes straight to a file descriptor (std::ofstream on /proc/self/fd/N would open the file anew
    // and truncate it).
    class FdBuffer final : public std::streambuf {
    public:
        explicit FdBuffer(const int& fd) : m_fd(fd) {}

    protected:
        std::streamsize xsputn(const char* data, std::streamsize size) override {
            std::streamsize done = 0;
            while (done < size) {
                const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
                if (n <= 0)
                    break;
                done += n;
            }
            return done;
        }
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof()))
                return traits_type::not_eof(c);
            const char ch = traits_type::to_char_type(c);
            return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
        }

    private:
        const int& m_fd;
    };

    int m_reportFd = -1;
    FdBuffer m_buffer{m_reportFd};
    std::ostream m_stream{&m_buffer};
};

}  // namespace quillmoor::bench
