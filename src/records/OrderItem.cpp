/*
 * Implements the portrait item record: the constructor from a Fields value, a shared_ptr factory
 * whose deleter defers the final delete to the background worker, the conversion from a wire item,
 * and the property setters. Data enters through Fields, which is filled either by the caller or by
 * fromApiItem, and then goes through create(). Each setter stores its value and emits that
 * property's signal. The two price setters also emit totalPriceChanged and tell the linked Order.
 * The id is drawn lazily in id(), and setId() cancels that pending draw.
 */
#include "records/OrderItem.h"

#include "platform/BackgroundWorker.h"
#include "records/ApiOrderItem.h"
#include "records/Order.h"
#include "records/WireText.h"

namespace quillmoor {

namespace {

// Turns an absent or zero-length text into absent and returns any other text unchanged, so a text
// of one blank stays present.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

// Every member takes its value from `f` except two: m_idPending records only whether f.id is null,
// and m_order stays empty until setOrder().
OrderItem::OrderItem(Fields f)
    : m_id(f.id),
      m_idPending(f.id.isNull()),
      m_itemID(std::move(f.itemID)),
      m_petName(std::move(f.petName)),
      m_numberOfPets(f.numberOfPets),
      m_artStyle(f.artStyle),
      m_backgroundStyle(f.backgroundStyle),
      m_artistNotes(std::move(f.artistNotes)),
      m_backgroundNotes(std::move(f.backgroundNotes)),
      m_price(f.price),
      m_copyrightFees(f.copyrightFees),
      m_createdAt(std::move(f.createdAt)),
      m_status(f.status),
      m_artistID(f.artistID),
      m_endDate(std::move(f.endDate)),
      m_petimg1(std::move(f.petimg1)),
      m_petimg2(std::move(f.petimg2)),
      m_petimg3(std::move(f.petimg3)),
      m_petimg4(std::move(f.petimg4)),
      m_custombackgroundimg(std::move(f.custombackgroundimg)),
      m_artworkImgURL(std::move(f.artworkImgURL)),
      m_artworkFileURL(std::move(f.artworkFileURL)) {}

OrderItem::~OrderItem() = default;

// The DestroyLater deleter is what sends the final delete to the worker. An item built with a
// plain shared_ptr or make_shared would be deleted with the default delete instead.
std::shared_ptr<OrderItem> OrderItem::create(Fields fields) {
    return std::shared_ptr<OrderItem>(new OrderItem(std::move(fields)), background::DestroyLater{});
}

// The method is const but changes the mutable id state. The first read draws the UUID and clears
// the flag, so every later read returns that same value.
QUuid OrderItem::id() const {
    if (m_idPending) {
        m_id = QUuid::createUuid();
        m_idPending = false;
    }
    return m_id;
}

std::shared_ptr<OrderItem> OrderItem::fromApiItem(const APIOrderItem& api, const QString& itemID,
                                                  const std::optional<QList<APIItemURL>>& orderItemURLs,
                                                  const QDateTime& now) {
    // Only the first element of the chosen list is ever used; the item's own list wins.
    const APIItemURL* artwork = nullptr;
    if (api.itemURLs && !api.itemURLs->isEmpty())
        artwork = &api.itemURLs->first();
    else if (orderItemURLs && !orderItemURLs->isEmpty())
        artwork = &orderItemURLs->first();

    // A present status string always decides, even when it matches nothing. For example, "weird"
    // with an artwork entry gives pending, and only an absent status lets the artwork entry give
    // completed.
    ItemStatus status = ItemStatus::pending;
    if (api.status)
        status = itemStatusIgnoringCase(QStringView(*api.status)).value_or(ItemStatus::pending);
    else if (artwork)
        status = ItemStatus::completed;

    std::optional<QDateTime> endDate;
    // The empty check keeps "" away from the parser, so an empty end date stays absent.
    if (api.endDate && !api.endDate->isEmpty())
        endDate = wire::parseRfc3339(*api.endDate);

    Fields f;
    f.itemID = itemID;
    f.petName = api.petName;
    f.numberOfPets = api.petQuantity;
    f.artStyle = fromRaw<ArtStyle>(api.artStyle).value_or(ArtStyle::custom);
    f.backgroundStyle = fromRaw<BackgroundStyle>(api.backgroundStyle).value_or(BackgroundStyle::custom);
    f.artistNotes = api.artistAdditionalNotes;
    f.backgroundNotes = api.backgroundAdditionalNotes;
    f.price = api.price;
    f.copyrightFees = api.additionalFee;
    // The default `now` is invalid, so callers that omit it get each item's own current UTC time.
    // Passing one `now` gives every item of a batch the same timestamp.
    f.createdAt = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    f.status = status;
    f.artistID = api.artistID;
    f.endDate = endDate;
    f.petimg1 = nonEmpty(api.urls.petImg1);
    f.petimg2 = nonEmpty(api.urls.petImg2);
    f.petimg3 = nonEmpty(api.urls.petImg3);
    f.petimg4 = nonEmpty(api.urls.petImg4);
    f.custombackgroundimg = nonEmpty(api.urls.customBackgroundImg);
    // `artwork` points into `api` or `orderItemURLs`, and both outlive this function. Without an
    // artwork entry, both artwork URLs keep their absent Fields default.
    if (artwork) {
        f.artworkImgURL = nonEmpty(artwork->imgURL);
        f.artworkFileURL = nonEmpty(artwork->fileURL);
    }
    // f.id stays null here, so the item's id is drawn on its first read.
    return create(std::move(f));
}

// Every assignment notifies, also when the value is unchanged: screens rely on the notice to pick
// up a change made in place elsewhere.
void OrderItem::setId(const QUuid& value) {
    m_id = value;
    // Clearing the flag keeps a later id() from replacing the assigned value with a random one.
    // Even a null UUID assigned here is returned as null from then on.
    m_idPending = false;
    Q_EMIT idChanged();
}

void OrderItem::setItemID(const QString& value) {
    m_itemID = value;
    Q_EMIT itemIDChanged();
}

void OrderItem::setPetName(const QString& value) {
    m_petName = value;
    Q_EMIT petNameChanged();
}

void OrderItem::setNumberOfPets(qint64 value) {
    m_numberOfPets = value;
    Q_EMIT numberOfPetsChanged();
}

void OrderItem::setArtStyle(ArtStyle value) {
    m_artStyle = value;
    Q_EMIT artStyleChanged();
}

void OrderItem::setBackgroundStyle(BackgroundStyle value) {
    m_backgroundStyle = value;
    Q_EMIT backgroundStyleChanged();
}

void OrderItem::setArtistNotes(const QString& value) {
    m_artistNotes = value;
    Q_EMIT artistNotesChanged();
}

void OrderItem::setBackgroundNotes(const QString& value) {
    m_backgroundNotes = value;
    Q_EMIT backgroundNotesChanged();
}

void OrderItem::setPrice(double value) {
    m_price = value;
    Q_EMIT priceChanged();
    Q_EMIT totalPriceChanged();
    notifyOrderTotal();
}

void OrderItem::setCopyrightFees(double value) {
    m_copyrightFees = value;
    Q_EMIT copyrightFeesChanged();
    Q_EMIT totalPriceChanged();
    notifyOrderTotal();
}

void OrderItem::notifyOrderTotal() {
    // The QPointer reads null when no order was set or the order is gone; in that case nothing is
    // told.
    if (Order* order = m_order.data())
        order->itemTotalChanged(this);
}

void OrderItem::setCreatedAt(const QDateTime& value) {
    m_createdAt = value;
    Q_EMIT createdAtChanged();
}

void OrderItem::setStatus(ItemStatus value) {
    m_status = value;
    Q_EMIT statusChanged();
}

void OrderItem::setArtistID(std::optional<qint64> value) {
    m_artistID = value;
    Q_EMIT artistIDChanged();
}

void OrderItem::setEndDate(const std::optional<QDateTime>& value) {
    m_endDate = value;
    Q_EMIT endDateChanged();
}

void OrderItem::setPetimg1(const std::optional<QString>& value) {
    m_petimg1 = value;
    Q_EMIT petimg1Changed();
}

void OrderItem::setPetimg2(const std::optional<QString>& value) {
    m_petimg2 = value;
    Q_EMIT petimg2Changed();
}

void OrderItem::setPetimg3(const std::optional<QString>& value) {
    m_petimg3 = value;
    Q_EMIT petimg3Changed();
}

void OrderItem::setPetimg4(const std::optional<QString>& value) {
    m_petimg4 = value;
    Q_EMIT petimg4Changed();
}

void OrderItem::setCustombackgroundimg(const std::optional<QString>& value) {
    m_custombackgroundimg = value;
    Q_EMIT custombackgroundimgChanged();
}

void OrderItem::setArtworkImgURL(const std::optional<QString>& value) {
    m_artworkImgURL = value;
    Q_EMIT artworkImgURLChanged();
}

void OrderItem::setArtworkFileURL(const std::optional<QString>& value) {
    m_artworkFileURL = value;
    Q_EMIT artworkFileURLChanged();
}

void OrderItem::setOrder(Order* value) {
    // Only the back-link is stored. The order's `items` list is not touched here.
    m_order = value;
    Q_EMIT orderChanged();
}

std::optional<QUrl> OrderItem::imageUrl(OrderImageKey key) const {
    const std::optional<QString>* field = nullptr;
    switch (key) {
    case OrderImageKey::petImg1: field = &m_petimg1; break;
    case OrderImageKey::petImg2: field = &m_petimg2; break;
    case OrderImageKey::petImg3: field = &m_petimg3; break;
    case OrderImageKey::petImg4: field = &m_petimg4; break;
    case OrderImageKey::customBackgroundImg: field = &m_custombackgroundimg; break;
    }
    // A key outside the five cases leaves `field` null, so the result is absent rather than a read
    // through a null pointer.
    if (!field || !*field || (*field)->isEmpty())
        return std::nullopt;
    // Strict parsing: blanks, stray characters and broken percent escapes make the text no URL.
    const QUrl url(**field, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

}  // namespace quillmoor

#include "moc_OrderItem.cpp"
