/*
 * Supplies the process-wide push registrar and two ways to answer a registration request: one
 * fails asynchronously and one only counts requests until a test answers. shared() builds the
 * failing kind once, never deletes it, and gives it the application thread's affinity so its
 * queued answer runs on that thread.
 */
#include "platform/PushRegistrar.h"

#include <QCoreApplication>
#include <QTimer>

namespace quillmoor {

PushRegistrar::PushRegistrar(QObject* parent) : QObject(parent) {}

PushRegistrar::~PushRegistrar() = default;

PushRegistrar& PushRegistrar::shared() {
    static PushRegistrar* registrar = [] {
        PushRegistrar* r = new UnavailablePushRegistrar();
        if (auto* app = QCoreApplication::instance(); app && r->thread() != app->thread())
            r->moveToThread(app->thread());
        return r;
    }();
    return *registrar;
}

UnavailablePushRegistrar::UnavailablePushRegistrar(QObject* parent) : PushRegistrar(parent) {}

void UnavailablePushRegistrar::registerForRemoteNotifications() {
    // The answer of a platform service comes later, never inside the request.
    QTimer::singleShot(0, this, [this] { Q_EMIT registrationFailed(QString::fromUtf8(unavailableText)); });
}

ManualPushRegistrar::ManualPushRegistrar(QObject* parent) : PushRegistrar(parent) {}

void ManualPushRegistrar::registerForRemoteNotifications() { ++m_requests; }

}  // namespace quillmoor

#include "moc_PushRegistrar.cpp"
