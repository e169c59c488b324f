/*
 * Test helpers that read a memory figure of this process, set the default locale for both Qt and
 * ICU, capture standard output, and turn spelled direction-control names into the characters they
 * name. StdoutCapture points file descriptor 1 at an unnamed temporary file for its lifetime.
 * text() reads that file back from its start without moving the write position. The destructor
 * restores the real output and echoes what was captured.
 */
#include "TestSupport.h"

#include "platform/Log.h"

#include <QFile>
#include <QLocale>

#include <unicode/locid.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quillmoor::test {

double statusMegabytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = field + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void useLocale(const char* name) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    UErrorCode status = U_ZERO_ERROR;
    // ICU reports failure through status only, and the status is not checked.
    icu::Locale::setDefault(icu::Locale(name), status);
}

void useEnglishUSLocale() { useLocale("en_US"); }

StdoutCapture::StdoutCapture() {
    log::flush();
    // Flushing before the swap sends output buffered earlier to the real stdout rather than into
    // the capture.
    std::fflush(stdout);
    char path[] = "/tmp/quillmoor-stdout-XXXXXX";
    m_fileFd = mkstemp(path);
    // Unlinking at once leaves the file reachable only through m_fileFd, so it disappears when
    // that descriptor closes.
    unlink(path);
    m_savedFd = dup(STDOUT_FILENO);
    dup2(m_fileFd, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    log::flush();
    // Flushing before restoring sends output buffered during the capture into the file.
    std::fflush(stdout);
    dup2(m_savedFd, STDOUT_FILENO);
    close(m_savedFd);
    // Echo what was captured so test logs still show it.
    const QString captured = text();
    std::fputs(captured.toUtf8().constData(), stdout);
    std::fflush(stdout);
    close(m_fileFd);
}

QString StdoutCapture::text() const {
    // The log writes its lines on a thread of its own: what was logged before this call is in.
    log::flush();
    std::fflush(stdout);
    QByteArray bytes;
    char buf[4096];
    off_t offset = 0;
    for (;;) {
        // pread leaves the file offset unchanged. Descriptor 1 shares that offset after dup2, so
        // later writes still append after what has been read.
        const ssize_t n = pread(m_fileFd, buf, sizeof buf, offset);
        if (n <= 0)
            break;
        bytes.append(buf, n);
        offset += n;
    }
    return QString::fromUtf8(bytes);
}

QStringList StdoutCapture::lines() const { return text().split(u'\n', Qt::SkipEmptyParts); }

QString spelledControls(QString text) {
    static const std::pair<const char*, char16_t> names[] = {
        {"{LRE}", 0x202A}, {"{RLE}", 0x202B}, {"{PDF}", 0x202C}, {"{LRO}", 0x202D}, {"{RLO}", 0x202E}, {"{LRI}", 0x2066},
        {"{RLI}", 0x2067}, {"{FSI}", 0x2068}, {"{PDI}", 0x2069}, {"{LRM}", 0x200E}, {"{RLM}", 0x200F}};
    for (const auto& [name, c] : names)
        text.replace(QLatin1String(name), QChar(c));
    return text;
}

}  // namespace quillmoor::test
