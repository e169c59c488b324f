/*
 * Broadcasts named events with a detail map through the posted signal of one process-wide centre.
 * shared() builds that centre lazily and moves it onto the application's thread, so its thread
 * affinity is the main thread's.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>

namespace quillmoor {

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::shared() {
    // Built on the first call and never deleted, so the reference handed out stays valid until the
    // process ends.
    static NotificationCenter* center = [] {
        auto* c = new NotificationCenter();
        if (auto* app = QCoreApplication::instance(); app && c->thread() != app->thread())
            c->moveToThread(app->thread());
        return c;
    }();
    return *center;
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    Q_EMIT posted(name, userInfo);
}

}  // namespace quillmoor

#include "moc_NotificationCenter.cpp"
