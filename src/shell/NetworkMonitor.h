#pragma once
// Watches the network and publishes one flag, `isConnected`, on the main thread. It starts true and
// follows every update of its reachability source one main-loop turn later; every update assigns the
// flag and notifies, also when the value is unchanged. Nothing but the offline banner reads it.

#include <QObject>
#include <QPointer>

namespace quillmoor {

class ReachabilitySource;

class NetworkMonitor final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)

public:
    explicit NetworkMonitor(ReachabilitySource& source, QObject* parent = nullptr);

    // The process-wide monitor on the system's reachability source.
    static NetworkMonitor& shared();

    bool isConnected() const { return m_isConnected; }

Q_SIGNALS:
    void isConnectedChanged(bool isConnected);

private:
    void deliver(bool reachable);

    bool m_isConnected = true;
    QPointer<ReachabilitySource> m_source;
};

}  // namespace quillmoor
