#pragma once
// Where network reachability comes from. `QtReachabilitySource` asks QNetworkInformation (the default
// backend, else "glib"); with no backend, or while the backend answers Unknown, the network counts as
// up. `FakeReachabilitySource` is driven by tests. Every report is delivered, also when the value did
// not change.

#include <QObject>

namespace quillmoor {

class ReachabilitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ReachabilitySource() override = default;

    // The current answer: true when a usable network path exists.
    virtual bool isReachable() const = 0;

    // The source the application uses (created on first use, on the main thread). Its backend is
    // loaded by loadSystemBackend(); until then it counts the network as up.
    static ReachabilitySource& system();
    // Loads the backend of system() (the first call only) and reports its answer. The program calls it
    // once its first window is on screen: loading the backend's plugins took about a twelfth of the
    // start-up.
    static void loadSystemBackend();

Q_SIGNALS:
    // One signal per update reported by the platform.
    void reachabilityUpdated(bool reachable);
};

class QtReachabilitySource final : public ReachabilitySource {
    Q_OBJECT
public:
    enum class Backend { LoadNow, LoadLater };
    explicit QtReachabilitySource(QObject* parent = nullptr) : QtReachabilitySource(Backend::LoadNow, parent) {}
    QtReachabilitySource(Backend backend, QObject* parent);

    bool isReachable() const override;
    // Loads the backend when it is not loaded yet (LoadLater), then reports the current answer.
    void loadBackend();
    // The backend in use, or an empty text when none could be loaded.
    QString backendName() const { return m_backend; }

private:
    bool m_loaded = false;
    QString m_backend;
};

class FakeReachabilitySource final : public ReachabilitySource {
    Q_OBJECT
public:
    explicit FakeReachabilitySource(bool reachable = true, QObject* parent = nullptr)
        : ReachabilitySource(parent), m_reachable(reachable) {}

    bool isReachable() const override { return m_reachable; }
    // Reports an update (emits even when the value is unchanged).
    void report(bool reachable) {
        m_reachable = reachable;
        Q_EMIT reachabilityUpdated(reachable);
    }

private:
    bool m_reachable;
};

}  // namespace quillmoor
