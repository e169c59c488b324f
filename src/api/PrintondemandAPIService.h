#pragma once
// Client of the service's print-on-demand orders: the list, tracking, advance and status calls,
// the product image upload (through the background upload session, announced by upload notices),
// and the general JSON POST and PUT with which the view model creates orders and edits details.
//
// Calls run one at a time between their waits: everything runs on the main thread, and a call
// gives the thread back only while it waits for the network, so the requests of several calls can
// be in flight together. The service keeps no mutable state; a call copies what it needs before
// its first wait, so it never touches the service after waiting. Its replies are owned by the
// service and aborted when it goes (the call then fails with networkError).
//
// Failures are thrown as PrintondemandAPIError, except that uploadProductImage passes the errors
// of the background upload session on unchanged.

#include "api/ServiceConfig.h"
#include "platform/ThreadPriority.h"
#include "records/PrintondemandOrderDTO.h"
#include "records/PrintondemandOrderStatus.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace quillmoor {

class BackgroundSessionManager;
class UploadNotificationManager;

class PrintondemandAPIService : public QObject {
    Q_OBJECT
public:
    // A JSON body of text values.
    using Body = QMap<QString, QString>;

    // Null collaborators mean the shared instances.
    explicit PrintondemandAPIService(const ServiceConfig& config = ServiceConfig::shared(),
                                     UploadNotificationManager* notices = nullptr,
                                     BackgroundSessionManager* uploads = nullptr,
                                     QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~PrintondemandAPIService() override;

    // Created on first use with the shared configuration; lives as long as the program.
    static PrintondemandAPIService& shared();

    QString kBaseURL() const { return m_baseURL; }      // API base + "/printondemand"
    QString kUploadURL() const { return m_uploadURL; }  // site root + "/upload"
    QString siteRoot() const { return m_siteRoot; }

    // kBaseURL + "/update/" + the order number as one percent-encoded path segment + suffix;
    // nullopt for an empty order number, "." or "..".
    std::optional<QUrl> updateURL(const QString& orderID, QStringView suffix) const;

    // The list, read and decoded at the program's own priority when the user waits for it.
    QCoro::Task<QList<PrintondemandOrderDTO>> fetchAllOrders(
        platform::Urgency urgency = platform::Urgency::behind);
    // The reply body of fetchAllOrders, not decoded yet (decodeList reads it); fails as it does.
    QCoro::Task<QByteArray> fetchAllOrdersBody(platform::Urgency urgency = platform::Urgency::behind);
    QCoro::Task<PrintondemandOrderDTO> updateTracking(QString orderID, QString trackingNumber, QString courierName);
    QCoro::Task<PrintondemandOrderDTO> advanceStatus(QString orderID);
    QCoro::Task<PrintondemandOrderDTO> updateStatus(QString orderID, PrintondemandOrderStatus status);
    // Uploads the image as "product.png" and returns its address under the site root.
    QCoro::Task<QString> uploadProductImage(QByteArray image, QString orderID);
    // The updated order from the answer `reply` of a write to it; without a body (the answer was cut
    // after its 2xx status, or had none), the order as the service now holds it, read afresh.
    QCoro::Task<PrintondemandOrderDTO> recordAfterWrite(QByteArray reply, QString orderID);

    QCoro::Task<QByteArray> get(QUrl url, platform::Urgency urgency = platform::Urgency::behind);
    QCoro::Task<QByteArray> post(QUrl url, Body body);
    QCoro::Task<QByteArray> put(QUrl url, Body body);

    // The reply decoders; a reply that does not decode throws decodingError.
    static QList<PrintondemandOrderDTO> decodeList(QByteArray reply);
    // decodeList one record at a time, in reply order (their number to `count` first), without the
    // whole list; records handed on before a failure are not taken back.
    static void visitList(const QByteArray& reply, const std::function<void(PrintondemandOrderDTO)>& each,
                          const std::function<void(qsizetype)>& count = {});
    static PrintondemandOrderDTO decodeSingle(const QByteArray& reply);

    // Turns an address text into a URL; throws invalidURL when the address rule refuses it.
    static QUrl toURL(const QString& address);

private:
    QCoro::Task<QByteArray> execute(QByteArray method, QNetworkRequest request, QByteArray body,
                                    platform::Urgency urgency = platform::Urgency::behind);
    QCoro::Task<PrintondemandOrderDTO> putUpdate(QString orderID, QString suffix, Body body);

    ServiceConfig m_config;
    QString m_siteRoot;
    QString m_baseURL;
    QString m_uploadURL;
    UploadNotificationManager* m_notices;
    BackgroundSessionManager* m_uploads;
    QNetworkAccessManager* m_network;
};

}  // namespace quillmoor
