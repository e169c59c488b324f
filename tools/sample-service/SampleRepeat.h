#pragma once
// The sample lists of a large shop: a built-in list repeated until it is long enough, each copy of a
// record given an identity of its own.

#include <QJsonArray>
#include <QJsonObject>

namespace quillmoor::sample {

// `base` repeated until there are `count` records; `renumber(record, i)` rewrites the i-th record
// (counted from 0 over the whole result) so that no two records share an identifier.
template <typename Renumber>
QJsonArray repeatRecords(const QJsonArray& base, int count, Renumber renumber) {
    QJsonArray records;
    if (base.isEmpty())
        return records;
    for (int i = 0; i < count; ++i) {
        QJsonObject record = base.at(i % base.size()).toObject();
        renumber(record, i);
        records.append(record);
    }
    return records;
}

}  // namespace quillmoor::sample
