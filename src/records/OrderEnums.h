#pragma once
// The enumerations of portrait orders with their exact wire texts.
//
//   rawValue(e)        the wire text of a case
//   fromRaw<E>(text)   the case whose wire text equals `text` exactly (case-sensitive, no trimming),
//                      std::nullopt for any other text
//   allCases<E>()      every case in declaration order
//
// Note the capitalisation: OrderStatus texts are capitalised, ItemStatus texts are lower-case.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace quillmoor {

enum class OrderStatus { active, ongoing, completed, cancelled };
enum class ItemStatus { pending, active, ongoing, completed, cancelled };
enum class ArtStyle { realistic, watercolor, cartoon, oilPainting, sketch, anime, custom };
enum class BackgroundStyle { preMade, custom, transparent, gradient, solid };
// Names the five image slots of an item: the four pet photos and the customer's own background.
enum class OrderImageKey { petImg1, petImg2, petImg3, petImg4, customBackgroundImg };

QString rawValue(OrderStatus value);      // "Active", "Ongoing", "Completed", "Cancelled"
QString rawValue(ItemStatus value);       // "pending", "active", "ongoing", "completed", "cancelled"
QString rawValue(ArtStyle value);         // "Realistic", "Watercolor", "Cartoon", "Oil Painting", "Sketch", "Anime", "Custom"
QString rawValue(BackgroundStyle value);  // "Pre-made", "Custom", "Transparent", "Gradient", "Solid Color"
QString rawValue(OrderImageKey value);    // "petimg1" … "petimg4", "custombackgroundimg"

template <typename E>
std::optional<E> fromRaw(QStringView text);
template <>
std::optional<OrderStatus> fromRaw<OrderStatus>(QStringView text);
template <>
std::optional<ItemStatus> fromRaw<ItemStatus>(QStringView text);
template <>
std::optional<ArtStyle> fromRaw<ArtStyle>(QStringView text);
template <>
std::optional<BackgroundStyle> fromRaw<BackgroundStyle>(QStringView text);
template <>
std::optional<OrderImageKey> fromRaw<OrderImageKey>(QStringView text);

// fromRaw over UTF-8 bytes, without building a text.
template <typename E>
std::optional<E> fromRawUtf8(std::string_view utf8);
template <>
std::optional<ArtStyle> fromRawUtf8<ArtStyle>(std::string_view utf8);
template <>
std::optional<BackgroundStyle> fromRawUtf8<BackgroundStyle>(std::string_view utf8);

// Whether `text` lower-cased equals `lowerWord` (ASCII letters and signs only), without building the
// lower-cased copy. A character beyond ASCII never matches: apart from the Kelvin sign (lower case
// "k") none lower-cases into ASCII, and no word compared here holds a "k".
bool equalsIgnoringAsciiCase(QStringView text, std::string_view lowerWord);
bool equalsIgnoringAsciiCase(std::string_view utf8, std::string_view lowerWord);

// The item status of a service text lower-cased, as the item conversion reads it ("Completed" →
// completed); nullopt for any other text.
std::optional<ItemStatus> itemStatusIgnoringCase(QStringView text);
std::optional<ItemStatus> itemStatusIgnoringCase(std::string_view utf8);

template <typename E>
const QList<E>& allCases();
template <>
const QList<OrderStatus>& allCases<OrderStatus>();
template <>
const QList<ItemStatus>& allCases<ItemStatus>();
template <>
const QList<ArtStyle>& allCases<ArtStyle>();
template <>
const QList<BackgroundStyle>& allCases<BackgroundStyle>();
template <>
const QList<OrderImageKey>& allCases<OrderImageKey>();

// True for completed and cancelled; false for pending, active and ongoing.
constexpr bool isTerminal(ItemStatus status) {
    return status == ItemStatus::completed || status == ItemStatus::cancelled;
}

}  // namespace quillmoor
