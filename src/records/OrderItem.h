#pragma once
// One portrait within a customer order, in memory only.
//
// Ownership: items are shared by reference through std::shared_ptr<OrderItem> (OrderItemPtr); a
// change made through one holder is seen by all. An Order holds its items in `items`; the item's
// `order` is a non-owning back-link (a QPointer, so it reads null once the order is gone). Never
// give an OrderItem a QObject parent and never deleteLater() it: the last shared_ptr deletes it
// (items made with create() or fromApiItem() are deleted on the background worker when that
// happens on the main thread).
//
// Observation: every field is a Q_PROPERTY with its own NOTIFY signal, and every assignment emits
// it, also when the new value equals the old one. `totalPrice` notifies when `price` or
// `copyrightFees` is assigned, and the order of the back-link is told too. Identity is the object
// itself: two references are equal only when they point to the same record (compare the pointers;
// hash the pointers). The random `id` is drawn when it is first read.
//
// Items live on the main thread. `itemID` is never changed after construction by any operation of
// the program, so a background step may read it.

#include "records/OrderEnums.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

Q_MOC_INCLUDE("records/Order.h")

namespace quillmoor {

class Order;
struct APIOrderItem;
struct APIItemURL;

class OrderItem final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    Q_PROPERTY(QString petName READ petName WRITE setPetName NOTIFY petNameChanged)
    Q_PROPERTY(qint64 numberOfPets READ numberOfPets WRITE setNumberOfPets NOTIFY numberOfPetsChanged)
    Q_PROPERTY(quillmoor::ArtStyle artStyle READ artStyle WRITE setArtStyle NOTIFY artStyleChanged)
    Q_PROPERTY(quillmoor::BackgroundStyle backgroundStyle READ backgroundStyle WRITE setBackgroundStyle NOTIFY
                   backgroundStyleChanged)
    Q_PROPERTY(QString artistNotes READ artistNotes WRITE setArtistNotes NOTIFY artistNotesChanged)
    Q_PROPERTY(QString backgroundNotes READ backgroundNotes WRITE setBackgroundNotes NOTIFY backgroundNotesChanged)
    Q_PROPERTY(double price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(double copyrightFees READ copyrightFees WRITE setCopyrightFees NOTIFY copyrightFeesChanged)
    Q_PROPERTY(QDateTime createdAt READ createdAt WRITE setCreatedAt NOTIFY createdAtChanged)
    Q_PROPERTY(quillmoor::ItemStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(std::optional<qint64> artistID READ artistID WRITE setArtistID NOTIFY artistIDChanged)
    Q_PROPERTY(std::optional<QDateTime> endDate READ endDate WRITE setEndDate NOTIFY endDateChanged)
    Q_PROPERTY(std::optional<QString> petimg1 READ petimg1 WRITE setPetimg1 NOTIFY petimg1Changed)
    Q_PROPERTY(std::optional<QString> petimg2 READ petimg2 WRITE setPetimg2 NOTIFY petimg2Changed)
    Q_PROPERTY(std::optional<QString> petimg3 READ petimg3 WRITE setPetimg3 NOTIFY petimg3Changed)
    Q_PROPERTY(std::optional<QString> petimg4 READ petimg4 WRITE setPetimg4 NOTIFY petimg4Changed)
    Q_PROPERTY(std::optional<QString> custombackgroundimg READ custombackgroundimg WRITE setCustombackgroundimg NOTIFY
                   custombackgroundimgChanged)
    Q_PROPERTY(std::optional<QString> artworkImgURL READ artworkImgURL WRITE setArtworkImgURL NOTIFY artworkImgURLChanged)
    Q_PROPERTY(
        std::optional<QString> artworkFileURL READ artworkFileURL WRITE setArtworkFileURL NOTIFY artworkFileURLChanged)
    Q_PROPERTY(quillmoor::Order* order READ order WRITE setOrder NOTIFY orderChanged)
    Q_PROPERTY(double totalPrice READ totalPrice NOTIFY totalPriceChanged)

public:
    // A value for every field but `order`, which starts empty. A null `id` is replaced by a fresh
    // random UUID.
    struct Fields {
        QUuid id;
        QString itemID;
        QString petName;
        qint64 numberOfPets = 0;
        ArtStyle artStyle = ArtStyle::custom;
        BackgroundStyle backgroundStyle = BackgroundStyle::custom;
        QString artistNotes;
        QString backgroundNotes;
        double price = 0.0;
        double copyrightFees = 0.0;
        QDateTime createdAt;
        ItemStatus status = ItemStatus::pending;
        std::optional<qint64> artistID;
        std::optional<QDateTime> endDate;
        std::optional<QString> petimg1;
        std::optional<QString> petimg2;
        std::optional<QString> petimg3;
        std::optional<QString> petimg4;
        std::optional<QString> custombackgroundimg;
        std::optional<QString> artworkImgURL;
        std::optional<QString> artworkFileURL;
    };

    explicit OrderItem(Fields fields);
    ~OrderItem() override;

    // A new item owned by a shared_ptr that hands its destruction to the background worker.
    static std::shared_ptr<OrderItem> create(Fields fields);

    // Builds an item from its wire form; never fails.
    //  - artwork entry: the first of the item's own "item_urls" when it has any, else the first of
    //    `orderItemURLs` when it has any, else none;
    //  - status: a present status is lower-cased and matched exactly ("Done", "" → pending); an
    //    absent status is completed when an artwork entry exists (whatever its texts), else pending;
    //  - end date: RFC 3339 with or without fractional seconds; absent, empty or unparseable → none;
    //  - styles: exact, case-sensitive match of the raw values, else custom;
    //  - photo and artwork URL texts: an empty text becomes absent (blanks are not trimmed);
    //  - createdAt: `now`, or the current time when `now` is invalid; id: a fresh random UUID.
    static std::shared_ptr<OrderItem> fromApiItem(const APIOrderItem& apiItem, const QString& itemID,
                                                  const std::optional<QList<APIItemURL>>& orderItemURLs,
                                                  const QDateTime& now = QDateTime());

    QUuid id() const;
    QString itemID() const { return m_itemID; }
    QString petName() const { return m_petName; }
    qint64 numberOfPets() const { return m_numberOfPets; }
    ArtStyle artStyle() const { return m_artStyle; }
    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    QString artistNotes() const { return m_artistNotes; }
    QString backgroundNotes() const { return m_backgroundNotes; }
    double price() const { return m_price; }
    double copyrightFees() const { return m_copyrightFees; }
    QDateTime createdAt() const { return m_createdAt; }
    ItemStatus status() const { return m_status; }
    std::optional<qint64> artistID() const { return m_artistID; }
    std::optional<QDateTime> endDate() const { return m_endDate; }
    std::optional<QString> petimg1() const { return m_petimg1; }
    std::optional<QString> petimg2() const { return m_petimg2; }
    std::optional<QString> petimg3() const { return m_petimg3; }
    std::optional<QString> petimg4() const { return m_petimg4; }
    std::optional<QString> custombackgroundimg() const { return m_custombackgroundimg; }
    std::optional<QString> artworkImgURL() const { return m_artworkImgURL; }
    std::optional<QString> artworkFileURL() const { return m_artworkFileURL; }
    Order* order() const { return m_order.data(); }

    void setId(const QUuid& value);
    void setItemID(const QString& value);
    void setPetName(const QString& value);
    void setNumberOfPets(qint64 value);
    void setArtStyle(ArtStyle value);
    void setBackgroundStyle(BackgroundStyle value);
    void setArtistNotes(const QString& value);
    void setBackgroundNotes(const QString& value);
    void setPrice(double value);
    void setCopyrightFees(double value);
    void setCreatedAt(const QDateTime& value);
    void setStatus(ItemStatus value);
    void setArtistID(std::optional<qint64> value);
    void setEndDate(const std::optional<QDateTime>& value);
    void setPetimg1(const std::optional<QString>& value);
    void setPetimg2(const std::optional<QString>& value);
    void setPetimg3(const std::optional<QString>& value);
    void setPetimg4(const std::optional<QString>& value);
    void setCustombackgroundimg(const std::optional<QString>& value);
    void setArtworkImgURL(const std::optional<QString>& value);
    void setArtworkFileURL(const std::optional<QString>& value);
    void setOrder(Order* value);

    // price + copyrightFees.
    double totalPrice() const { return m_price + m_copyrightFees; }

    // The URL parsed from the slot's text (petImg1 → petimg1, …, customBackgroundImg →
    // custombackgroundimg); absent when the text is absent, empty, or no well-formed URL. Whether
    // the address may be fetched (scheme, host) is for the caller to decide.
    std::optional<QUrl> imageUrl(OrderImageKey key) const;

Q_SIGNALS:
    void idChanged();
    void itemIDChanged();
    void petNameChanged();
    void numberOfPetsChanged();
    void artStyleChanged();
    void backgroundStyleChanged();
    void artistNotesChanged();
    void backgroundNotesChanged();
    void priceChanged();
    void copyrightFeesChanged();
    void createdAtChanged();
    void statusChanged();
    void artistIDChanged();
    void endDateChanged();
    void petimg1Changed();
    void petimg2Changed();
    void petimg3Changed();
    void petimg4Changed();
    void custombackgroundimgChanged();
    void artworkImgURLChanged();
    void artworkFileURLChanged();
    void orderChanged();
    void totalPriceChanged();

private:
    friend class Order;
    void notifyOrderTotal();

    mutable QUuid m_id;
    mutable bool m_idPending;
    QString m_itemID;
    QString m_petName;
    qint64 m_numberOfPets;
    ArtStyle m_artStyle;
    BackgroundStyle m_backgroundStyle;
    QString m_artistNotes;
    QString m_backgroundNotes;
    double m_price;
    double m_copyrightFees;
    QDateTime m_createdAt;
    ItemStatus m_status;
    std::optional<qint64> m_artistID;
    std::optional<QDateTime> m_endDate;
    std::optional<QString> m_petimg1;
    std::optional<QString> m_petimg2;
    std::optional<QString> m_petimg3;
    std::optional<QString> m_petimg4;
    std::optional<QString> m_custombackgroundimg;
    std::optional<QString> m_artworkImgURL;
    std::optional<QString> m_artworkFileURL;
    QPointer<Order> m_order;
};

using OrderItemPtr = std::shared_ptr<OrderItem>;

}  // namespace quillmoor
