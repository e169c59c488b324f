/*
 * Maps each item type to its label and to its symbol name, and maps a label back to a type.
 * fromRaw searches allCases and compares each entry's rawValue, so the labels in rawValue also
 * decide parsing. Any text that matches no label gives nullopt, and that includes free text typed
 * for a custom item. qHash hashes the label, so equal types hash alike while the labels stay
 * distinct.
 */
#include "records/PrintondemandItemType.h"

#include <QHash>

namespace quillmoor {

QString rawValue(PrintondemandItemType type) {
    switch (type) {
    case PrintondemandItemType::canvas: return QStringLiteral("Canvas");
    case PrintondemandItemType::tShirt: return QStringLiteral("T-Shirt");
    case PrintondemandItemType::phoneCase: return QStringLiteral("Phone Case");
    case PrintondemandItemType::mug: return QStringLiteral("Mug");
    case PrintondemandItemType::hoodie: return QStringLiteral("Hoodie");
    case PrintondemandItemType::poster: return QStringLiteral("Poster");
    case PrintondemandItemType::tote: return QStringLiteral("Tote Bag");
    case PrintondemandItemType::cushion: return QStringLiteral("Cushion");
    case PrintondemandItemType::notebook: return QStringLiteral("Notebook");
    case PrintondemandItemType::custom: return QStringLiteral("Custom");
    }
    // Reached only for a value outside the declared enumerators, such as a cast integer; an empty
    // label matches no text in fromRaw.
    return QString();
}

template <>
std::optional<PrintondemandItemType> fromRaw<PrintondemandItemType>(QStringView text) {
    // A linear search over ten cases that needs the whole text to match exactly: "Tote Bag" parses
    // to tote, but "tote bag" and "Tote" do not.
    for (const auto type : allCases<PrintondemandItemType>()) {
        if (text == rawValue(type))
            return type;
    }
    return std::nullopt;
}

template <>
const QList<PrintondemandItemType>& allCases<PrintondemandItemType>() {
    // Built once, on the first call. This order is the order fromRaw searches in and the
    // declaration order the header promises.
    static const QList<PrintondemandItemType> all{
        PrintondemandItemType::canvas,  PrintondemandItemType::tShirt, PrintondemandItemType::phoneCase,
        PrintondemandItemType::mug,     PrintondemandItemType::hoodie, PrintondemandItemType::poster,
        PrintondemandItemType::tote,    PrintondemandItemType::cushion, PrintondemandItemType::notebook,
        PrintondemandItemType::custom,
    };
    return all;
}

QString icon(PrintondemandItemType type) {
    switch (type) {
    case PrintondemandItemType::canvas: return QStringLiteral("photo.artframe");
    case PrintondemandItemType::tShirt: return QStringLiteral("tshirt");
    case PrintondemandItemType::phoneCase: return QStringLiteral("iphone");
    case PrintondemandItemType::mug: return QStringLiteral("cup.and.saucer");
    case PrintondemandItemType::hoodie: return QStringLiteral("tshirt.fill");
    case PrintondemandItemType::poster: return QStringLiteral("rectangle.portrait");
    case PrintondemandItemType::tote: return QStringLiteral("bag");
    case PrintondemandItemType::cushion: return QStringLiteral("square.fill");
    case PrintondemandItemType::notebook: return QStringLiteral("book.closed");
    case PrintondemandItemType::custom: return QStringLiteral("pencil.and.list.clipboard");
    }
    // The same out-of-range fallback as in rawValue.
    return QString();
}

size_t qHash(PrintondemandItemType type, size_t seed) noexcept {
    return qHash(rawValue(type), seed);
}

}  // namespace quillmoor
