#pragma once
// Small helpers every test uses.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillmoor::test {

// QLocale and ICU both default to English (United States); the machines only carry the C locale.
void useEnglishUSLocale();
// The same for any locale name, e.g. "en_GB" or "de_DE".
void useLocale(const char* name);

// The message of the `Error` that `call` throws; an empty text when it throws none.
template <typename Error, typename Call>
QString messageThrown(Call&& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// `text` with the direction controls it names in place: "{LRE}", "{RLE}", "{PDF}", "{LRO}", "{RLO}",
// "{LRI}", "{RLI}", "{FSI}", "{PDI}", "{LRM}", "{RLM}" (e.g. "{RLO}RTL" is U+202E then "RTL").
QString spelledControls(QString text);

// A memory figure of this process's /proc/self/status in MB ("VmRSS", "VmHWM"); 0 where there is none.
double statusMegabytes(const QByteArray& field);

// Whether this is the sanitized build (scripts/test --sanitize): every allocation there carries guard
// bytes and freed memory is held back for a while, so a process's memory figures say nothing of what
// the plain program takes. Bounds on memory are measured in the plain build only.
#ifdef QUILLMOOR_SANITIZED
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

// Captures everything written to the process's standard output (file descriptor 1) while alive,
// including the program's log lines.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // What has been written so far (the capture goes on).
    QString text() const;
    QStringList lines() const;

private:
    int m_savedFd = -1;
    int m_fileFd = -1;
};

}  // namespace quillmoor::test
