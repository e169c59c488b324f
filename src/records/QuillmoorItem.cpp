/*
 * Defines value equality and hashing for catalogue items. The hash takes the same seven fields in
 * the same order that == compares, so equal items always get equal hashes.
 */
#include "records/QuillmoorItem.h"

#include <QHash>
#include <QHashFunctions>

namespace quillmoor {

bool operator==(const QuillmoorItem& a, const QuillmoorItem& b) {
    return a.id == b.id && a.name == b.name && a.price == b.price && a.discount == b.discount &&
           a.fileURL == b.fileURL && a.imgURL == b.imgURL && a.itemImageID == b.itemImageID;
}

namespace {

// -0.0 and 0.0 compare equal, so they must hash alike.
size_t hashNumber(double value, size_t seed) noexcept {
    // -0.0 == 0.0 is true, so both hash as +0.0. NaN equals nothing, so its hash cannot break
    // agreement with ==.
    return QtPrivate::QHashCombine()(seed, value == 0.0 ? 0.0 : value);
}

template <typename T>
size_t hashOptional(const std::optional<T>& value, size_t seed) noexcept {
    QtPrivate::QHashCombine combine;
    // The presence marker goes in first, so an empty optional hashes differently from one holding
    // a value.
    seed = combine(seed, value.has_value() ? 1 : 0);
    if (value)
        seed = combine(seed, *value);
    return seed;
}

}  // namespace

size_t qHash(const QuillmoorItem& item, size_t seed) noexcept {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.id);
    seed = combine(seed, item.name);
    // The price and discount go through hashNumber so that zeros hash alike whatever their sign.
    seed = hashNumber(item.price, seed);
    seed = hashNumber(item.discount, seed);
    seed = hashOptional(item.fileURL, seed);
    seed = hashOptional(item.imgURL, seed);
    seed = hashOptional(item.itemImageID, seed);
    return seed;
}

}  // namespace quillmoor
