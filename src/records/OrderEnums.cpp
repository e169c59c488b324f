/*
 * Maps each order enumeration to its wire text through one constant table per type, and every
 * lookup walks that table linearly. rawValue goes from case to text, while fromRaw and fromRawUtf8
 * go back by exact match. The case-insensitive item-status readers lower only the incoming text
 * and compare it with the table's already lower-case entries. allCases lists each table's cases in
 * table order, which matches each enum's declaration order, and builds each list once on its first
 * call.
 */
#include "records/OrderEnums.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillmoor {

namespace {

// Each row pairs a case with its UTF-16 wire text; the row order is the order allCases returns.
template <typename E, std::size_t N>
using Table = std::array<std::pair<E, const char16_t*>, N>;

// fromRaw compares these texts exactly, so "Active" finds OrderStatus::active while "active" finds
// nothing.
constexpr Table<OrderStatus, 4> orderStatusTable{{
    {OrderStatus::active, u"Active"},
    {OrderStatus::ongoing, u"Ongoing"},
    {OrderStatus::completed, u"Completed"},
    {OrderStatus::cancelled, u"Cancelled"},
}};

// The rows are lower-case so itemStatusOf can compare them directly against the lowered input.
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

// A case missing from the table yields an empty QString rather than failing.
template <typename E, std::size_t N>
QString rawOf(const Table<E, N>& table, E value) {
    for (const auto& [e, text] : table)
        if (e == value)
            return QString::fromUtf16(text);
    return QString();
}

// Case-sensitive, untrimmed match: the first equal row wins, and any other text gives nullopt.
template <typename E, std::size_t N>
std::optional<E> lookUp(const Table<E, N>& table, QStringView text) {
    for (const auto& [e, raw] : table)
        if (text == QStringView(raw))
            return e;
    return std::nullopt;
}

// Brings QChar, char and char16_t to one code-unit type. A char goes through unsigned char, so a
// UTF-8 byte of 0x80 or above becomes 128–255 rather than a negative value and can never equal an
// ASCII unit.
char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return char16_t(static_cast<unsigned char>(c)); }
char16_t unit(char16_t c) { return c; }

// This works only because every raw text is ASCII: a UTF-8 byte count then equals the UTF-16
// length of an equal text, and any multi-byte sequence fails on its first byte. For example,
// "Solid Color" is 11 bytes against 11 units.
template <typename E, std::size_t N>
std::optional<E> lookUpUtf8(const Table<E, N>& table, std::string_view utf8) {
    // Every raw value is ASCII: compare unit by unit.
    for (const auto& [e, raw] : table) {
        const std::u16string_view rawText(raw);
        if (rawText.size() == utf8.size() &&
            std::equal(rawText.begin(), rawText.end(), utf8.begin(),
                       [](char16_t r, char c) { return r == unit(c); }))
            return e;
    }
    return std::nullopt;
}

// Shifts only A–Z by 32; every other unit, non-ASCII included, passes through unchanged.
char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Only `text` is lowered, so lowerWord must already be lower-case. The length check compares
// UTF-16 units for QStringView and bytes for std::string_view.
template <typename Text, typename Word>
bool equalsLowered(const Text& text, const Word& lowerWord) {
    if (std::size_t(text.size()) != std::size_t(lowerWord.size()))
        return false;
    for (std::size_t i = 0; i < std::size_t(lowerWord.size()); ++i)
        if (asciiLower(unit(text[qsizetype(i)])) != unit(lowerWord[i]))
            return false;
    return true;
}

// For example, "Completed" lowers unit by unit to "completed" and matches ItemStatus::completed,
// while "COMPLETED " fails on its length.
template <typename Text>
std::optional<ItemStatus> itemStatusOf(const Text& text) {
    // The raw values are lower-case already.
    for (const auto& [e, raw] : itemStatusTable)
        if (equalsLowered(text, std::u16string_view(raw)))
            return e;
    return std::nullopt;
}

// Reserves N slots and appends the cases in table order.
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

// Exact and case-sensitive like fromRaw, but reads the bytes without building a QString.
template <>
std::optional<ArtStyle> fromRawUtf8<ArtStyle>(std::string_view utf8) {
    return lookUpUtf8(artStyleTable, utf8);
}
template <>
std::optional<BackgroundStyle> fromRawUtf8<BackgroundStyle>(std::string_view utf8) {
    return lookUpUtf8(backgroundStyleTable, utf8);
}

// Both overloads share equalsLowered. A non-ASCII unit stays above 127 after asciiLower and so
// never equals a character of an ASCII word.
bool equalsIgnoringAsciiCase(QStringView text, std::string_view lowerWord) { return equalsLowered(text, lowerWord); }

bool equalsIgnoringAsciiCase(std::string_view utf8, std::string_view lowerWord) { return equalsLowered(utf8, lowerWord); }

std::optional<ItemStatus> itemStatusIgnoringCase(QStringView text) { return itemStatusOf(text); }
std::optional<ItemStatus> itemStatusIgnoringCase(std::string_view utf8) { return itemStatusOf(utf8); }

// The static list is built on the first call, and the same reference is returned on every call
// after that.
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
