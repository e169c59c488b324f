#pragma once
// Shared by the fuzz targets: each target is one LLVMFuzzerTestOneInput over the bytes libFuzzer
// hands it. A decoder may refuse its input only with its own typed error; anything else (another
// exception, a crash, a sanitizer report, a broken property) ends the run with the input saved.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quillmoor::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Ends the run when a property does not hold: libFuzzer saves the input that broke it.
inline void require(bool holds, const char* property, const QString& detail = QString()) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.toUtf8().constData());
    std::abort();
}

}  // namespace quillmoor::fuzz

// Each target defines this once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The program's log lines go to standard output; libFuzzer reports on standard error. Silencing the
// log keeps millions of runs from printing millions of lines. (Included by one source per target.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout))
        std::perror("freopen");
    return 0;
}
