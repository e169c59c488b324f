#pragma once
// State and actions of the catalogue screens: the item list, creation with a display image and
// download file, inline edits of name, price and discount, image and file replacement, deletion.
// Lives on the main thread. Each operation raises its busy flag (`isLoading`, or
// `isUploadingImage` for image and file replacement) while it runs and ends in `successMessage` or
// `errorMessage` (operations never throw). Overlapping operations are not refused.
//
// Assigning a property notifies only when the value changes (`items` compares element by element);
// patching one entry in place, or deleting, always notifies `items`. After a change the local list
// is patched by `id` at the moment of success; an entry that has meanwhile gone is skipped.
//
// Reads and writes: a list read sent before a change was answered keeps, for each item changed or
// deleted since, the item as the program holds it (or leaves it out); a reply older than one applied
// already that knew of a change is dropped (see WriteLedger).

#include "records/QuillmoorItem.h"
#include "viewmodels/WriteLedger.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillmoor {

class ItemAPIService;

class ItemViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quillmoor::QuillmoorItem> items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isUploadingImage READ isUploadingImage WRITE setIsUploadingImage NOTIFY isUploadingImageChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(std::optional<QString> successMessage READ successMessage WRITE setSuccessMessage NOTIFY
                   successMessageChanged)

public:
    // A null service means the shared one.
    explicit ItemViewModel(ItemAPIService* service = nullptr, QObject* parent = nullptr);
    ~ItemViewModel() override;

    const QList<QuillmoorItem>& items() const { return m_items; }
    void setItems(const QList<QuillmoorItem>& items);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value);
    bool isUploadingImage() const { return m_isUploadingImage; }
    void setIsUploadingImage(bool value);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& value);
    const std::optional<QString>& successMessage() const { return m_successMessage; }
    void setSuccessMessage(const std::optional<QString>& value);

    ItemAPIService& service() const { return *m_service; }

    // With a `visit`, the load is that object's: when it goes before the reply, the request is aborted
    // and the load ends without a message (a screen's visit that ended).
    QCoro::Task<void> syncItems(QObject* visit = nullptr);
    // Returns whether this call created the item (a failed list refresh afterwards still counts),
    // so the add sheet can close on its own outcome. A download file needs a display image.
    QCoro::Task<bool> createItem(QString name, double price, double discount, std::optional<QByteArray> image,
                                 std::optional<QByteArray> file);
    QCoro::Task<void> updateName(QuillmoorItem item, QString name);
    QCoro::Task<void> updatePrice(QuillmoorItem item, double price);
    QCoro::Task<void> updateDiscount(QuillmoorItem item, double discount);
    // Return whether this call stored the bytes and set the address, so a sheet clears its pick on
    // its own outcome.
    QCoro::Task<bool> updateImgURL(QuillmoorItem item, QByteArray image);
    QCoro::Task<bool> updateFileURL(QuillmoorItem item, QByteArray file);
    QCoro::Task<void> deleteItem(QuillmoorItem item);

Q_SIGNALS:
    void itemsChanged();
    void isLoadingChanged();
    void isUploadingImageChanged();
    void errorMessageChanged();
    void successMessageChanged();

private:
    enum class Field { name, price, discount, imgURL, fileURL };
    // Sets one field of the first entry with this id, notifying; no entry, no change.
    void patch(qint64 id, Field field, const QString& text, double number);
    // Refuses an operation before anything runs: log line and error message, no busy flag.
    void refuse(const char* operation, const QString& message);
    void fail(const char* operation, std::exception_ptr error, bool uploading = false);
    QCoro::Task<void> updateField(QuillmoorItem item, Field field, QString text, double number);
    QCoro::Task<bool> replaceUpload(QuillmoorItem item, QByteArray bytes, Field field);
    // Applies a read's items: dropped when outdated, else with the items written since it left kept.
    void applyRead(QList<QuillmoorItem> items, WriteLedger::Moment read);

    ItemAPIService* m_service;
    QList<QuillmoorItem> m_items;
    bool m_isLoading = false;
    bool m_isUploadingImage = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    WriteLedger m_ledger;
};

}  // namespace quillmoor
