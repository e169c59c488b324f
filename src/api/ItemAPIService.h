#pragma once
// Client of the service's shop catalogue: the item list, the name, price, discount, display image
// and download file changes, deletion, the general JSON POST with which the view model creates
// items, and the two-part image upload (through the background upload session, announced by
// upload notices).
//
// Calls run one at a time between their waits: everything runs on the main thread, and a call
// gives the thread back only while it waits for the network, so the requests of several calls can
// be in flight together. The service keeps no mutable state; a call copies what it needs before
// its first wait, so it never touches the service after waiting. Its replies are owned by the
// service and aborted when it goes (the call then fails with networkError).
//
// Failures are thrown as ItemAPIError, except that uploadImages passes the errors of the
// background upload session on unchanged.

#include "api/ServiceConfig.h"
#include "platform/ThreadPriority.h"
#include "records/QuillmoorItemDTO.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace quillmoor {

class BackgroundSessionManager;
class UploadNotificationManager;

class ItemAPIService : public QObject {
    Q_OBJECT
public:
    // A JSON body of text values.
    using Body = QMap<QString, QString>;

    struct UploadedFiles {
        QString imageURL;  // the display image's address
        QString fileURL;   // the download file's address
    };

    // Null collaborators mean the shared instances.
    explicit ItemAPIService(const ServiceConfig& config = ServiceConfig::shared(),
                            UploadNotificationManager* notices = nullptr, BackgroundSessionManager* uploads = nullptr,
                            QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~ItemAPIService() override;

    // Created on first use with the shared configuration; lives as long as the program.
    static ItemAPIService& shared();

    QString kBaseURL() const { return m_baseURL; }      // API base + "/Items"
    QString kUploadURL() const { return m_uploadURL; }  // site root + "/upload/items"
    QString siteRoot() const { return m_siteRoot; }

    // The list, read and decoded at the program's own priority when the user waits for it. With an
    // `owner`, the request is that object's: it is aborted when the owner goes (the call then fails
    // with networkError), not when the service does.
    QCoro::Task<QList<QuillmoorItemDTO>> fetchItems(platform::Urgency urgency = platform::Urgency::behind,
                                                    QObject* owner = nullptr);
    // Prices and discounts travel as their shortest decimal text (30 -> "30.0"). Callers pass
    // finite values; a non-finite one is refused before anything is sent (see ItemViewModel).
    QCoro::Task<void> updateName(qint64 id, QString name);
    QCoro::Task<void> updatePrice(qint64 id, double price);
    QCoro::Task<void> updateDiscount(qint64 id, double discount);
    QCoro::Task<void> updateImageURL(qint64 id, QString address);
    QCoro::Task<void> updateFileURL(qint64 id, QString address);
    QCoro::Task<void> deleteItem(qint64 id);
    // Uploads the display image as "display.jpg" and the download file (the display image again
    // when absent) as "original.jpg"; `itemName` only labels the notices.
    QCoro::Task<UploadedFiles> uploadImages(QByteArray image, std::optional<QByteArray> file, QString itemName);

    QCoro::Task<QByteArray> get(QUrl url, platform::Urgency urgency = platform::Urgency::behind,
                                QObject* owner = nullptr);
    QCoro::Task<QByteArray> post(QUrl url, Body body);
    QCoro::Task<QByteArray> put(QUrl url, Body body);
    QCoro::Task<QByteArray> deleteRequest(QUrl url);

    // Turns an address text into a URL; throws invalidURL when the address rule refuses it.
    static QUrl toURL(const QString& address);

private:
    QCoro::Task<QByteArray> execute(QByteArray method, QNetworkRequest request, QByteArray body,
                                    platform::Urgency urgency = platform::Urgency::behind, QObject* owner = nullptr);
    QCoro::Task<void> putField(qint64 id, QString suffix, QString key, QString value);

    ServiceConfig m_config;
    QString m_siteRoot;
    QString m_baseURL;
    QString m_uploadURL;
    UploadNotificationManager* m_notices;
    BackgroundSessionManager* m_uploads;
    QNetworkAccessManager* m_network;
};

}  // namespace quillmoor
