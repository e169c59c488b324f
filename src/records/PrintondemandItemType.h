#pragma once
// The kinds of merchandise the print-on-demand screens offer. The raw value is the label.
// Orders carry their item type as plain text: one of these labels, or the free text typed for a
// custom item (which parses to no value).

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillmoor {

enum class PrintondemandItemType {
    canvas,     // "Canvas"
    tShirt,     // "T-Shirt"
    phoneCase,  // "Phone Case"
    mug,        // "Mug"
    hoodie,     // "Hoodie"
    poster,     // "Poster"
    tote,       // "Tote Bag"
    cushion,    // "Cushion"
    notebook,   // "Notebook"
    custom,     // "Custom"
};

QString rawValue(PrintondemandItemType type);

// Exactly one of the ten labels; nullopt otherwise (other case, a single word of "Tote Bag", …).
template <typename E>
std::optional<E> fromRaw(QStringView text);
template <>
std::optional<PrintondemandItemType> fromRaw<PrintondemandItemType>(QStringView text);

// The ten types in declaration order.
template <typename E>
const QList<E>& allCases();
template <>
const QList<PrintondemandItemType>& allCases<PrintondemandItemType>();

// The symbol name the screens show for the type ("photo.artframe", "tshirt", …); the screens'
// symbol table turns it into a glyph.
QString icon(PrintondemandItemType type);

// Hashes the label.
size_t qHash(PrintondemandItemType type, size_t seed = 0) noexcept;

}  // namespace quillmoor
