#include "records/OrderEnums.h"

#include <array>
#include <utility>

namespace quillmoor {

namespace {

template <typename E, std::size_t N>
using Table = std::array<std::pair<E, const char16_t*>, N>;

constexpr Table<OrderStatus, 4> orderStatusTable{{
    {OrderStatus::active, u"Active"},
    {OrderStatus::ongoing, u"Ongoing"},
    {OrderStatus::completed, u"Completed"},
    {OrderStatus::cancelled, u"Cancelled"},
}};

constexpr Table<ItemStatus, 5> itemStatusTable{{
    {ItemStatus::pending, u"pending"},
    {ItemStatus::active, u"active"},
    {ItemStatus::ongoing, u"ongoing"},
    {ItemStatus::completed, u"completed"},
    {ItemStatus::cancelled, u"cancelled"},
}};

constexpr Table<ArtStyle, 7> artStyleTable{{
    {ArtStyle::realistic, u"Realistic"},
    {ArtStyle::watercolor, u"Watercolor"},
    {ArtStyle::cartoon, u"Cartoon"},
    {ArtStyle::oilPainting, u"Oil Painting"},
    {ArtStyle::sketch, u"Sketch"},
    {ArtStyle::anime, u"Anime"},
    {ArtStyle::custom, u"Custom"},
}};

constexpr Table<BackgroundStyle, 5> backgroundStyleTable{{
    {BackgroundStyle::preMade, u"Pre-made"},
    {BackgroundStyle::custom, u"Custom"},
    {BackgroundStyle::transparent, u"Transparent"},
    {BackgroundStyle::gradient, u"Gradient"},
    {BackgroundStyle::solid, u"Solid Color"},
}};

constexpr Table<OrderImageKey, 5> orderImageKeyTable{{
    {OrderImageKey::petImg1, u"petimg1"},
    {OrderImageKey::petImg2, u"petimg2"},
    {OrderImageKey::petImg3, u"petimg3"},
    {OrderImageKey::petImg4, u"petimg4"},
    {OrderImageKey::customBackgroundImg, u"custombackgroundimg"},
}};

template <typename E, std::size_t N>
QString rawOf(const Table<E, N>& table, E value) {
    for (const auto& [e, text] : table)
        if (e == value)
            return QString::fromUtf16(text);
    return QString();
}

template <typename E, std::size_t N>
std::optional<E> lookUp(const Table<E, N>& table, QStringView text) {
    for (const auto& [e, raw] : table)
        if (text == QStringView(raw))
            return e;
    return std::nullopt;
}

template <typename E, std::size_t N>
QList<E> casesOf(const Table<E, N>& table) {
    QList<E> list;
    list.reserve(qsizetype(N));
    for (const auto& entry : table)
        list.append(entry.first);
    return list;
}

}  // namespace

QString rawValue(OrderStatus value) { return rawOf(orderStatusTable, value); }
QString rawValue(ItemStatus value) { return rawOf(itemStatusTable, value); }
QString rawValue(ArtStyle value) { return rawOf(artStyleTable, value); }
QString rawValue(BackgroundStyle value) { return rawOf(backgroundStyleTable, value); }
QString rawValue(OrderImageKey value) { return rawOf(orderImageKeyTable, value); }

template <>
std::optional<OrderStatus> fromRaw<OrderStatus>(QStringView text) {
    return lookUp(orderStatusTable, text);
}
template <>
std::optional<ItemStatus> fromRaw<ItemStatus>(QStringView text) {
    return lookUp(itemStatusTable, text);
}
template <>
std::optional<ArtStyle> fromRaw<ArtStyle>(QStringView text) {
    return lookUp(artStyleTable, text);
}
template <>
std::optional<BackgroundStyle> fromRaw<BackgroundStyle>(QStringView text) {
    return lookUp(backgroundStyleTable, text);
}
template <>
std::optional<OrderImageKey> fromRaw<OrderImageKey>(QStringView text) {
    return lookUp(orderImageKeyTable, text);
}

template <>
const QList<OrderStatus>& allCases<OrderStatus>() {
    static const QList<OrderStatus> cases = casesOf(orderStatusTable);
    return cases;
}
template <>
const QList<ItemStatus>& allCases<ItemStatus>() {
    static const QList<ItemStatus> cases = casesOf(itemStatusTable);
    return cases;
}
template <>
const QList<ArtStyle>& allCases<ArtStyle>() {
    static const QList<ArtStyle> cases = casesOf(artStyleTable);
    return cases;
}
template <>
const QList<BackgroundStyle>& allCases<BackgroundStyle>() {
    static const QList<BackgroundStyle> cases = casesOf(backgroundStyleTable);
    return cases;
}
template <>
const QList<OrderImageKey>& allCases<OrderImageKey>() {
    static const QList<OrderImageKey> cases = casesOf(orderImageKeyTable);
    return cases;
}

}  // namespace quillmoor
