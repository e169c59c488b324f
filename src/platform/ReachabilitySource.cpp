/*
 * Turns QNetworkInformation's reachability into a yes/no signal, with one lazily built system
 * source whose backend loading waits until loadSystemBackend(). loadBackend() tries the default
 * backend, then glib, and keeps the backend's name only when that backend supports reachability.
 * It then forwards each later change and reports once right away. isReachable() answers true while
 * no such backend is kept.
 */
#include "platform/ReachabilitySource.h"

#include <QNetworkInformation>

namespace quillmoor {

namespace {

bool reachableFrom(QNetworkInformation::Reachability r) {
    // Only a definite "disconnected" counts as down; Unknown and any kind of connectivity count as up.
    return r != QNetworkInformation::Reachability::Disconnected;
}

QtReachabilitySource& systemSource() {
    static QtReachabilitySource* source = new QtReachabilitySource(QtReachabilitySource::Backend::LoadLater, nullptr);
    return *source;
}

}  // namespace

ReachabilitySource& ReachabilitySource::system() { return systemSource(); }

void ReachabilitySource::loadSystemBackend() { systemSource().loadBackend(); }

QtReachabilitySource::QtReachabilitySource(Backend backend, QObject* parent) : ReachabilitySource(parent) {
    if (backend == Backend::LoadNow)
        loadBackend();
}

void QtReachabilitySource::loadBackend() {
    if (m_loaded)
        return;
    // Set before the attempt, so a failed load is never retried: later calls return early and the
    // source keeps answering up.
    m_loaded = true;
    bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance())
        loaded = QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
    QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    // A backend without the reachability feature is treated like none: m_backend stays empty and
    // no signal is emitted.
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return;
    m_backend = info->backendName();
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) { Q_EMIT reachabilityUpdated(reachableFrom(r)); });
    // The answer so far was "up"; a backend that knows better says so now.
    Q_EMIT reachabilityUpdated(isReachable());
}

bool QtReachabilitySource::isReachable() const {
    if (m_backend.isEmpty())
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Also counts as up if the QNetworkInformation instance is gone since loading.
    return !info || reachableFrom(info->reachability());
}

}  // namespace quillmoor

#include "moc_ReachabilitySource.cpp"
