#include "platform/ReachabilitySource.h"

#include <QNetworkInformation>

namespace quillmoor {

namespace {

bool reachableFrom(QNetworkInformation::Reachability r) {
    // Only a definite "disconnected" counts as down; Unknown and any kind of connectivity count as up.
    return r != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace

ReachabilitySource& ReachabilitySource::system() {
    static QtReachabilitySource* source = new QtReachabilitySource;
    return *source;
}

QtReachabilitySource::QtReachabilitySource(QObject* parent) : ReachabilitySource(parent) {
    bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance())
        loaded = QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
    QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return;
    m_backend = info->backendName();
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) { Q_EMIT reachabilityUpdated(reachableFrom(r)); });
}

bool QtReachabilitySource::isReachable() const {
    if (m_backend.isEmpty())
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return !info || reachableFrom(info->reachability());
}

}  // namespace quillmoor
