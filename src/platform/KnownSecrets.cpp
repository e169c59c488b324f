#include "platform/KnownSecrets.h"

#include "platform/LogRedactionNames.h"
#include "platform/LogRedactionValues.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace quillmoor {

namespace {

// The values remembered, newest last (those the program holds, then those seen), and what the log
// reads of them: made again once for each call that brings new values (a reply's cookies, however
// many, make it once), outside the lock on the values, so that no line written waits while it is
// made. A thread takes the pointer under the lock only when the values changed since it last did
// (`generation`).
struct Registry {
    std::mutex mutex;  // the values and the pointer
    QList<QByteArray> held;
    QList<QByteArray> seen;
    std::uint64_t changes = 0;  // changes of the values so far
    std::shared_ptr<const log::redaction::SecretValues> compiled;
    std::uint64_t compiledAt = 0;  // the number of changes `compiled` was made after
    std::atomic<std::uint64_t> generation{0};
    std::mutex making;  // one matcher made at a time
};

Registry& registry() {
    static Registry* const instance = new Registry;  // never destroyed: the log may write at exit
    return *instance;
}

// `utf8Value` as remembered: trimmed; empty when it is too short or holds no credential.
QByteArray rememberable(QByteArrayView utf8Value) {
    const QByteArrayView value = utf8Value.trimmed();
    if (value.size() < platform::kShortestRemembered || log::redaction::isNoValue(value))
        return {};
    return value.toByteArray();
}

// Makes what the log reads of the values again, unless a matcher made after the last change is in
// place already; it is in place when this returns.
void compile(Registry& r) {
    const std::lock_guard making(r.making);
    QList<QByteArray> values;
    std::uint64_t changes = 0;
    {
        const std::lock_guard lock(r.mutex);
        if (r.compiledAt == r.changes)
            return;  // made meanwhile by another thread, with these values
        values = r.held + r.seen;
        changes = r.changes;
    }
    auto compiled = std::make_shared<const log::redaction::SecretValues>(values);
    const std::lock_guard lock(r.mutex);
    r.compiled = std::move(compiled);
    r.compiledAt = changes;
    r.generation.fetch_add(1, std::memory_order_release);
}

// Remembers `values` among those the program holds (`held`) or among those seen (the newest first:
// only the last kMostSeen distinct ones can stay), then makes the matcher again once.
void remember(const std::vector<QByteArray>& newestFirst, bool held) {
    Registry& r = registry();
    {
        const std::lock_guard lock(r.mutex);
        bool changed = false;
        QList<QByteArray> fresh;  // seen values new to the room, newest first
        for (const QByteArray& value : newestFirst) {
            if (value.isEmpty() || r.held.contains(value))
                continue;
            if (held) {
                r.seen.removeOne(value);
                r.held.append(value);
                changed = true;
            } else if (!fresh.contains(value) && !r.seen.contains(value)) {
                fresh.append(value);
                changed = true;
                if (fresh.size() == platform::kMostSeen)
                    break;
            }
        }
        for (auto it = fresh.crbegin(); it != fresh.crend(); ++it)
            r.seen.append(*it);
        if (r.seen.size() > platform::kMostSeen)
            r.seen.remove(0, r.seen.size() - platform::kMostSeen);
        if (!changed)
            return;
        ++r.changes;
    }
    compile(r);
}

}  // namespace

namespace platform {

void rememberSecret(QStringView value) { rememberSecret(QByteArrayView(value.toUtf8())); }

void rememberSecret(QByteArrayView utf8Value) { remember({rememberable(utf8Value)}, true); }

void rememberSetCookies(const QList<QPair<QByteArray, QByteArray>>& replyHeaders) {
    // Every cookie's value, the last set first.
    std::vector<QByteArray> values;
    for (auto header = replyHeaders.crbegin(); header != replyHeaders.crend(); ++header) {
        if (header->first.compare("Set-Cookie", Qt::CaseInsensitive) != 0)
            continue;
        // Qt joins the lines of one header with line feeds: "a=1; Path=/\nb=2".
        const QByteArrayView lines(header->second);
        for (qsizetype end = lines.size();;) {
            const qsizetype lineBreak = end > 0 ? lines.first(end).lastIndexOf('\n') : -1;
            const QByteArrayView line = lines.sliced(lineBreak + 1, end - lineBreak - 1);
            if (const qsizetype sign = line.indexOf('='); sign >= 0) {
                QByteArrayView cookie = line.sliced(sign + 1);
                if (const qsizetype valueEnd = cookie.indexOf(';'); valueEnd >= 0)
                    cookie = cookie.first(valueEnd);
                cookie = cookie.trimmed();
                if (cookie.size() >= 2 && cookie.front() == '"' && cookie.back() == '"')
                    cookie = cookie.sliced(1, cookie.size() - 2);
                if (QByteArray value = rememberable(cookie); !value.isEmpty())
                    values.push_back(std::move(value));
            }
            if (lineBreak < 0)
                break;
            end = lineBreak;
        }
    }
    if (!values.empty())
        remember(values, false);
}

void forgetSecretsForTests() {
    Registry& r = registry();
    const std::lock_guard making(r.making);
    const std::lock_guard lock(r.mutex);
    r.held.clear();
    r.seen.clear();
    r.compiled.reset();
    r.compiledAt = ++r.changes;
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
