#include "platform/KnownSecrets.h"

#include "platform/LogRedactionNames.h"
#include "platform/LogRedactionValues.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace quillmoor {

namespace {

// The values remembered, newest last (those the program holds, then those seen), and what the log
// reads of them: made again on each new value, read by every line written. A thread takes the
// pointer under the lock only when the values changed since it last did (`generation`).
struct Registry {
    std::mutex mutex;
    QList<QByteArray> held;
    QList<QByteArray> seen;
    std::shared_ptr<const log::redaction::SecretValues> compiled;
    std::atomic<std::uint64_t> generation{0};
};

Registry& registry() {
    static Registry* const instance = new Registry;  // never destroyed: the log may write at exit
    return *instance;
}

// Remembers `utf8Value` among the values the program holds (`held`) or among those seen.
void remember(QByteArrayView utf8Value, bool held) {
    const QByteArray value = utf8Value.trimmed().toByteArray();
    if (value.size() < platform::kShortestRemembered || log::redaction::isNoValue(value))
        return;
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    if (r.held.contains(value) || (!held && r.seen.contains(value)))
        return;
    if (held) {
        r.seen.removeOne(value);
        r.held.append(value);
    } else {
        r.seen.append(value);
        if (r.seen.size() > platform::kMostSeen)
            r.seen.removeFirst();
    }
    r.compiled = std::make_shared<const log::redaction::SecretValues>(r.held + r.seen);
    r.generation.fetch_add(1, std::memory_order_release);
}

}  // namespace

namespace platform {

void rememberSecret(QStringView value) { remember(QByteArrayView(value.toUtf8()), true); }

void rememberSecret(QByteArrayView utf8Value) { remember(utf8Value, true); }

void rememberSetCookies(const QList<QPair<QByteArray, QByteArray>>& replyHeaders) {
    for (const auto& [name, value] : replyHeaders) {
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) != 0)
            continue;
        // Qt joins the lines of one header with line feeds: "a=1; Path=/\nb=2".
        for (const QByteArray& line : value.split('\n')) {
            const qsizetype sign = line.indexOf('=');
            if (sign < 0)
                continue;
            QByteArrayView cookie = QByteArrayView(line).sliced(sign + 1);
            if (const qsizetype end = cookie.indexOf(';'); end >= 0)
                cookie = cookie.first(end);
            cookie = cookie.trimmed();
            if (cookie.size() >= 2 && cookie.front() == '"' && cookie.back() == '"')
                cookie = cookie.sliced(1, cookie.size() - 2);
            remember(cookie, false);
        }
    }
}

void forgetSecretsForTests() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.held.clear();
    r.seen.clear();
    r.compiled.reset();
    r.generation.fetch_add(1, std::memory_order_release);
}

}  // namespace platform

namespace log::redaction {

const SecretValues* SecretValues::current() {
    Registry& r = registry();
    thread_local std::uint64_t seen = 0;
    thread_local std::shared_ptr<const SecretValues> values;  // kept alive while this thread reads it
    const std::uint64_t generation = r.generation.load(std::memory_order_acquire);
    if (generation != seen) {
        const std::lock_guard lock(r.mutex);
        values = r.compiled;
        seen = r.generation.load(std::memory_order_relaxed);
    }
    return values.get();
}

}  // namespace log::redaction

}  // namespace quillmoor
