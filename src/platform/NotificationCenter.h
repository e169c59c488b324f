#pragma once
// The in-process notification centre: a poster names an event and hands over a map of details
// ("userInfo"); every subscriber connected to `posted` hears it at once, on the poster's thread.
// Posting carries no sender object. The pollers and the push router post here; nothing in the
// program is required to listen.
//
// Live on and post from the main thread (a direct connection delivers on the posting thread).

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quillmoor {

class NotificationCenter : public QObject {
    Q_OBJECT
public:
    explicit NotificationCenter(QObject* parent = nullptr);
    ~NotificationCenter() override;

    // The process-wide default centre, created on first use and never destroyed.
    static NotificationCenter& shared();

    // Announces `name` with its details to every subscriber.
    void post(const QString& name, const QVariantMap& userInfo = {});

Q_SIGNALS:
    void posted(const QString& name, const QVariantMap& userInfo);
};

}  // namespace quillmoor
