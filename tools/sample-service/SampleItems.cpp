/*
 * Builds the fixed list of sample catalogue items and larger copies of it. makeSampleItems turns
 * each seed into a JSON object whose id, optional item_ID and image addresses follow from its
 * index, so every run gives the same list. repeatItems gives the records from repeatRecords fresh
 * ids and copy numbers. makeItemListReply passes the list through unchanged.
 */
#include "SampleItems.h"

#include "SampleRepeat.h"

#include <QJsonObject>

#include <array>

namespace quillmoor::sample {

namespace {

struct ItemSeed {
    const char* name;
    double price;
    double discount;
};

constexpr std::array kItems{
    ItemSeed{"Watercolour Whiskers Brush Set", 12.99, 0},
    ItemSeed{"Sleeping Fox Line Art", 8, 10},
    ItemSeed{"Golden Hour Meadow Backdrop", 14.5, 0},
    ItemSeed{"Pastel Paw Print Pattern", 6.99, 25},
    ItemSeed{"Moonlit Garden Background", 19, 15},
    ItemSeed{"Cosy Cabin Scene", 24.99, 0},
    ItemSeed{"Autumn Leaves Texture Pack", 9.5, 12.5},
    ItemSeed{"Minimal Outline Portrait Guide", 4.99, 0},
    ItemSeed{"Seaside Dune Panorama", 17.25, 20},
    ItemSeed{"Vintage Frame Collection", 11, 0},
    ItemSeed{"Starry Night Sky Backdrop", 15.99, 30},
    ItemSeed{"Kitten Sketch Study Sheets", 5, 0},
    ItemSeed{"Botanical Border Set", 13.75, 5},
    ItemSeed{"Rainy Window Scene", 16, 0},
    ItemSeed{"Playful Pup Sticker Sheet", 3.49, 50},
    ItemSeed{"Snowy Forest Trail", 21.99, 0},
    ItemSeed{"Abstract Colour Splash Pack", 7.25, 10},
    ItemSeed{"Library Nook Background", 18.5, 0},
    ItemSeed{"Feather and Quill Brushes", 10, 0},
    ItemSeed{"Sunflower Field Backdrop", 22, 18},
    ItemSeed{"Charcoal Shading Tutorial", 29.99, 0},
    ItemSeed{"Tiny Hamster Doodles", 2.99, 0},
    ItemSeed{"Harbour Lights Night Scene", 26.5, 40},
    ItemSeed{"Portrait Colour Palette Guide", 0, 0},
};

// Lower-cases the name and turns every character that is not a letter or digit into '-', so
// "Sleeping Fox Line Art" becomes "sleeping-fox-line-art".
QString slug(QString name) {
    name = name.toLower();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = u'-';
    }
    return name;
}

}  // namespace

QJsonArray makeSampleItems(const QString& siteRoot) {
    QJsonArray items;
    for (size_t i = 0; i < kItems.size(); ++i) {
        const ItemSeed& seed = kItems[i];
        // Ids step by three from 301, so the 24 seeds get 301, 304, … 370.
        const int id = 301 + int(i) * 3;
        const QString base = siteRoot + QStringLiteral("/uploads/sample/item-") + slug(QString::fromUtf8(seed.name));
        QJsonObject o;
        o.insert(u"id", id);
        o.insert(u"name", QString::fromUtf8(seed.name));
        o.insert(u"price", seed.price);
        o.insert(u"discount", seed.discount);
        // item_ID is 9000 + id except at indexes 4, 9, 14 and 19. It is null at 4 and 14 and
        // absent at 9 and 19.
        if (i % 5 != 4)
            o.insert(u"item_ID", 9000 + id);
        else if (i % 2 == 0)
            o.insert(u"item_ID", QJsonValue::Null);
        // Url is null at 3, 10 and 17, empty at 12, absent at 6, 13 and 20, and the
        // "-original.png" address everywhere else.
        if (i % 7 == 3)
            o.insert(u"Url", QJsonValue::Null);
        else if (i == 12)
            o.insert(u"Url", QString());
        else if (i % 7 != 6)
            o.insert(u"Url", QString(base + QStringLiteral("-original.png")));
        // Img_Url is null at indexes 8 and 17 only.
        if (i % 9 == 8)
            o.insert(u"Img_Url", QJsonValue::Null);
        else
            o.insert(u"Img_Url", QString(base + QStringLiteral("-display.png")));
        items.append(o);
    }
    return items;
}

QJsonArray repeatItems(const QJsonArray& base, int count) {
    const qsizetype perCopy = base.size();
    return repeatRecords(base, count, [perCopy](QJsonObject& item, int i) {
        item.insert(u"id", 100000 + i);
        // Example: with 24 items per copy, i = 30 lies in copy 1, so its name gets " 2"; records
        // below 24 keep their names.
        if (const qsizetype copy = i / perCopy; copy > 0)
            item.insert(u"name", QString(item.value(u"name").toString() + u' ' + QString::number(copy + 1)));
    });
}

QJsonArray makeItemListReply(const QJsonArray& items) {
    return items;
}

}  // namespace quillmoor::sample
