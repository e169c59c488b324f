#pragma once
// State and actions of the print-on-demand order screens: the order list, creation with a product
// image, detail edits, tracking, advance and status. Lives on the main thread; each operation
// raises `isLoading` while it runs and ends in `successMessage` or `errorMessage` (operations never
// throw). Overlapping operations are not refused: the first to end lowers `isLoading`.
//
// `isLoading`, `errorMessage` and `successMessage` notify only when their value changes; `orders`
// notifies on every assignment and every element replacement.
//
// Reads and writes: a list read sent before a change was answered keeps, for each order changed
// since, the order as the program holds it (the change's answer); a reply older than one applied
// already that knew of a change is dropped (see WriteLedger).

#include "records/PrintondemandOrder.h"
#include "records/PrintondemandOrderDTO.h"
#include "records/PrintondemandOrderStatus.h"
#include "viewmodels/WriteLedger.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillmoor {

class PrintondemandAPIService;

class PrintondemandViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(std::optional<QString> successMessage READ successMessage WRITE setSuccessMessage NOTIFY
                   successMessageChanged)
    Q_PROPERTY(QList<quillmoor::PrintondemandOrder> orders READ orders WRITE setOrders NOTIFY ordersChanged)

public:
    // A null service means the shared one.
    explicit PrintondemandViewModel(PrintondemandAPIService* service = nullptr, QObject* parent = nullptr);
    ~PrintondemandViewModel() override;

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& value);
    const std::optional<QString>& successMessage() const { return m_successMessage; }
    void setSuccessMessage(const std::optional<QString>& value);
    const QList<PrintondemandOrder>& orders() const { return m_orders; }
    // True while the list as a read brought it is being applied (during ordersChanged): its statuses
    // are the service's, not changes made here.
    bool isApplyingRead() const { return m_applyingRead; }
    void setOrders(const QList<PrintondemandOrder>& orders);
    // Replaces one element in place (the detail sheet edits the shown order); ignored out of range.
    void setOrderAt(qsizetype index, const PrintondemandOrder& order);

    PrintondemandAPIService& service() const { return *m_service; }

    QCoro::Task<void> syncOrders();
    // Returns whether this call created the order (a failed list refresh afterwards still counts),
    // so the add form can close on its own outcome.
    QCoro::Task<bool> createOrder(QString orderNumber, QString customerName, QString email, QString itemType,
                                  QString notes, QString price, QString shippingCharge, QString trackingNumber,
                                  QString courierName, std::optional<QByteArray> image);
    QCoro::Task<void> updateOrderDetails(PrintondemandOrder order, QString customerName, QString email,
                                         QString itemType, QString notes, QString price, QString shippingCharge,
                                         QDateTime estimatedDelivery);
    QCoro::Task<void> updateTracking(PrintondemandOrder order, QString trackingNumber, QString courierName);
    QCoro::Task<void> advanceStatus(PrintondemandOrder order);
    QCoro::Task<void> setStatus(PrintondemandOrder order, PrintondemandOrderStatus status);

    // Puts the converted record in place of the first order with the same order number; an unknown
    // order number changes nothing.
    void replaceOrder(const PrintondemandOrderDTO& record);

    // The price and shipping charge rule of the create and details bodies: the text trimmed of
    // blanks when it reads as a finite number, else "0".
    static QString amountText(const QString& text);

Q_SIGNALS:
    void isLoadingChanged();
    void errorMessageChanged();
    void successMessageChanged();
    void ordersChanged();

private:
    void fail(const char* prefix, std::exception_ptr error);
    // Applies a read's orders: dropped when outdated, else with the orders written since it left kept.
    void applyRead(QList<PrintondemandOrder> orders, WriteLedger::Moment read);

    PrintondemandAPIService* m_service;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    QList<PrintondemandOrder> m_orders;
    WriteLedger m_ledger;
    bool m_applyingRead = false;
};

}  // namespace quillmoor
