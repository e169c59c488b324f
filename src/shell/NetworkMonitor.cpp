#include "shell/NetworkMonitor.h"

#include "platform/ReachabilitySource.h"

namespace quillmoor {

NetworkMonitor::NetworkMonitor(ReachabilitySource& source, QObject* parent) : QObject(parent), m_source(&source) {
    connect(&source, &ReachabilitySource::reachabilityUpdated, this, &NetworkMonitor::deliver);
    // The first report: the source's current answer, like the first path update of a new monitor.
    deliver(source.isReachable());
}

NetworkMonitor& NetworkMonitor::shared() {
    static NetworkMonitor* monitor = new NetworkMonitor(ReachabilitySource::system());
    return *monitor;
}

void NetworkMonitor::deliver(bool reachable) {
    // Published on a later turn of the main loop; a monitor deleted meanwhile is left alone.
    QMetaObject::invokeMethod(
        this,
        [this, reachable] {
            m_isConnected = reachable;
            Q_EMIT isConnectedChanged(reachable);
        },
        Qt::QueuedConnection);
}

}  // namespace quillmoor

#include "moc_NetworkMonitor.cpp"
