/*
 * Builds the fixed sample portrait orders. A private seeded generator makes every choice, so the
 * output depends only on `now`, `siteRoot` and the sample users. Adding, removing or reordering
 * any draw shifts every value after it. makeSampleOrders first draws an age for each order. Then,
 * for each order, it draws a status kind, a customer, an artist and the items, and shapes optional
 * keys as present, empty, null or absent. The numbered path helpers also feed
 * sampleOrderImagePaths, so the served placeholders match the links. repeatOrders stretches a list
 * through repeatRecords and gives the copies new numbers.
 */
#include "SampleOrders.h"

#include "SampleRepeat.h"
#include "SampleUsers.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillmoor::sample {

namespace {

// Sets how many orders are built, and also scales the age spread and the numbering. "ID" runs from
// 1000 + orderCount for the newest order down to 1001, and "Order_ID" from QM-24320 down to
// QM-24001.
constexpr int orderCount = 320;
// These three counts bound the numbered image files that orders link and that
// sampleOrderImagePaths lists, so raising one adds both new links and new served paths.
constexpr int petPhotoCount = 40;
constexpr int backgroundCount = 12;
constexpr int artworkCount = 36;

// A small fixed-seed generator of our own, so the data is the same with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // Each call adds a fixed increment to the state and scrambles the sum with xor-shifts and
    // multiplications, so the n-th value depends only on the seed and n.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns 0 to n - 1 by remainder; n must be positive.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // Inclusive on both ends: between(3, 25) adds below(23) to 3, giving 3 to 25.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True for `percent` of the 100 equally likely values of below(100): chance(40) holds when the
    // draw is 0 to 39.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& a) {
        return a[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

// Names are picked independently, so an item with several pets can repeat a name.
constexpr std::array<const char*, 40> petNames{
    "Biscuit", "Mochi",   "Pepper",   "Juniper", "Waffles", "Clover",  "Pickle",  "Nimbus", "Tofu",    "Maple",
    "Sprocket", "Bramble", "Pudding", "Ziggy",   "Hazel",   "Noodle",  "Pixel",   "Sorrel", "Truffle", "Bean",
    "Comet",   "Fennel",  "Marble",   "Otter",   "Quince",  "Rascal",  "Sage",    "Tinsel", "Umber",   "Velvet",
    "Wasabi",  "Yuzu",    "Acorn",    "Button",  "Cinder",  "Dumpling", "Ember",  "Figgy",  "Gizmo",   "Kipper"};

constexpr std::array<const char*, 7> artStyles{"Realistic", "Watercolor", "Cartoon", "Oil Painting",
                                               "Sketch",    "Anime",      "Custom"};
constexpr std::array<const char*, 5> backgroundStyles{"Pre-made", "Custom", "Transparent", "Gradient", "Solid Color"};

// The empty entries make some picked notes empty text rather than leaving the key out.
constexpr std::array<const char*, 10> artistNotes{
    "Please keep the white patch on the chest visible.",
    "One ear always flops over, please paint it that way.",
    "Eyes are a little lighter than they look in the photos.",
    "Add the red bandana from the second photo.",
    "She has a tiny scar over her left eye.",
    "Please make it look cheerful and bright.",
    "The tail is fluffier than it looks here.",
    "",
    "",
    ""};

constexpr std::array<const char*, 8> backgroundNotes{
    "Soft lavender, please.",
    "A sunny meadow would be lovely.",
    "Dark teal to match our living room.",
    "Autumn leaves if possible.",
    "Use the beach photo I uploaded.",
    "",
    "",
    ""};

constexpr std::array<const char*, 5> productNames{"Pet Portrait", "Digital Pet Portrait", "Family Pet Portrait",
                                                   "Memorial Pet Portrait", "Pet Portrait Gift"};

// Customers and artists among the sample accounts, so an order's "User_ID" and "Artist_ID" name
// accounts the service also lists.
struct People {
    QList<qint64> customers;
    QList<qint64> artists;
};

// Collects account IDs by "RoleType", compared in lower case so "User" and "USER" count too; roles
// other than user and artist are ignored.
People samplePeople(const QDateTime& now) {
    People people;
    for (const QJsonValue user : makeSampleUsers(now)) {
        const QJsonObject o = user.toObject();
        const QString role = o.value(QStringLiteral("RoleType")).toString().toLower();
        const qint64 id = o.value(QStringLiteral("ID")).toInteger();
        if (role == QLatin1String("user"))
            people.customers.append(id);
        else if (role == QLatin1String("artist"))
            people.artists.append(id);
    }
    // These fallback lists keep the index draws in makeSampleOrders in range when the users hold
    // no customer (IDs 200 to 259) or no artist; below(0) would divide by zero.
    if (people.customers.isEmpty())
        for (qint64 id = 200; id < 260; ++id)
            people.customers.append(id);
    if (people.artists.isEmpty())
        people.artists = {11, 12, 13, 14, 15, 16};
    return people;
}

// The number is padded to at least three digits: numbered("pet-", 7, ".jpg") gives
// "/uploads/sample/pet-007.jpg".
QString numbered(const char* prefix, int n, const char* suffix) {
    return QStringLiteral("/uploads/sample/%1%2%3")
        .arg(QLatin1String(prefix))
        .arg(n, 3, 10, QLatin1Char('0'))
        .arg(QLatin1String(suffix));
}

QString petPhotoPath(int n) { return numbered("pet-", n, ".jpg"); }
QString backgroundPath(int n) { return numbered("background-", n, ".jpg"); }
QString artworkImagePath(int n) { return numbered("artwork-", n, ".jpg"); }
// The full download shares the number of its preview image, so artwork 5 links artwork-005.jpg and
// artwork-005-full.png.
QString artworkFilePath(int n) { return numbered("artwork-", n, "-full.png"); }

// The service writes its dates in several RFC 3339 shapes: with milliseconds, without, and with
// an offset instead of "Z".
QString dateText(const QDateTime& t, int shape) {
    // Converted to UTC first, so shapes 0 and 1 end in "Z" whatever zone `t` carries.
    const QDateTime utc = t.toUTC();
    switch (shape) {
    case 0: return utc.toString(Qt::ISODateWithMs);
    case 1: return utc.toString(Qt::ISODate);
    // Any shape other than 0 and 1 gives the same instant at +02:00, so 12:00 UTC is written as
    // 14:00:00+02:00.
    default: return utc.toOffsetFromUtc(2 * 3600).toString(Qt::ISODate);
    }
}

enum class OrderKind { active, ongoing, completed, cancelled };

const char* orderStatusText(OrderKind kind) {
    switch (kind) {
    case OrderKind::active: return "Active";
    case OrderKind::ongoing: return "Ongoing";
    case OrderKind::completed: return "Completed";
    case OrderKind::cancelled: return "Cancelled";
    }
    // Reached only for a value outside the four enumerators.
    return "Active";
}

// Older orders are finished; recent ones are still in the studio.
OrderKind kindForAge(Random& rnd, int ageDays) {
    // One draw per order, compared against cumulative cut-offs: at 30 days old, 0–59 give
    // completed, 60–84 ongoing, 85–89 active and 90–99 cancelled.
    const int r = rnd.below(100);
    if (ageDays > 45)
        return r < 88 ? OrderKind::completed : OrderKind::cancelled;
    if (ageDays > 21)
        return r < 60 ? OrderKind::completed : r < 85 ? OrderKind::ongoing : r < 90 ? OrderKind::active
                                                                                    : OrderKind::cancelled;
    if (ageDays > 7)
        return r < 12 ? OrderKind::completed : r < 67 ? OrderKind::ongoing : r < 92 ? OrderKind::active
                                                                                    : OrderKind::cancelled;
    // Orders a week old or newer are never completed.
    return r < 60 ? OrderKind::active : r < 95 ? OrderKind::ongoing : OrderKind::cancelled;
}

// Item status text for an item of an order of `kind`; empty means "send no status key".
QString itemStatusFor(Random& rnd, OrderKind kind, bool hasArtwork) {
    switch (kind) {
    case OrderKind::completed:
        // Finished items sometimes come without a status; the artwork link marks them done.
        if (hasArtwork && rnd.chance(15))
            return QString();
        // About 8 in 100 get the capitalised spelling, so both spellings occur in the data.
        return rnd.chance(8) ? QStringLiteral("Completed") : QStringLiteral("completed");
    case OrderKind::cancelled: return QStringLiteral("cancelled");
    case OrderKind::ongoing: {
        // Drawn before the artwork test, so an ongoing item uses one draw whether or not it has
        // artwork.
        const int r = rnd.below(100);
        if (hasArtwork)
            return QStringLiteral("completed");
        return r < 60 ? QStringLiteral("ongoing") : r < 85 ? QStringLiteral("active") : QStringLiteral("pending");
    }
    case OrderKind::active: {
        if (rnd.chance(10))
            return QString();  // no status and no artwork yet: still pending
        // Of the remaining 90 percent, 55 in 100 are "pending" and the rest "active".
        return rnd.chance(55) ? QStringLiteral("pending") : QStringLiteral("active");
    }
    }
    return QStringLiteral("pending");
}

QJsonObject artworkLink(Random& rnd, const QString& siteRoot) {
    // Image and download use the same number n, from 1 to artworkCount.
    const int n = rnd.between(1, artworkCount);
    QJsonObject link;
    link.insert(QStringLiteral("img_url"), QString(siteRoot + artworkImagePath(n)));
    // Now and then the download file has not been attached yet.
    link.insert(QStringLiteral("file_url"), rnd.chance(12) ? QString() : QString(siteRoot + artworkFilePath(n)));
    return link;
}

double basePrice(const QString& artStyle) {
    if (artStyle == QLatin1String("Oil Painting"))
        return 149.0;
    if (artStyle == QLatin1String("Realistic"))
        return 129.0;
    if (artStyle == QLatin1String("Watercolor"))
        return 99.0;
    if (artStyle == QLatin1String("Custom"))
        return 159.99;
    if (artStyle == QLatin1String("Sketch"))
        return 59.5;
    // Any style not named above, Cartoon and Anime included, falls back here.
    return 79.0;  // Cartoon, Anime
}

}  // namespace

QJsonArray makeSampleOrders(const QDateTime& now, const QString& siteRoot) {
    // Fixed seed: the same `now`, `siteRoot` and sample users give identical orders, as long as
    // the sequence of draws below is kept.
    Random rnd(0x51AB1E5EEDULL);
    const QDateTime end = now.toUTC();
    const People people = samplePeople(now);
    // Start times over the last two years, denser towards today (the business grows), newest first.
    QList<qint64> agesMs;
    agesMs.reserve(orderCount);
    for (int i = 0; i < orderCount; ++i) {
        // f lies in [i/320, (i+1)/320), so ages rise strictly with i. Squaring f crowds orders
        // towards today: i = 160 gives f² ≈ 0.25, about 182 days, while i = 319 gives about 726
        // days.
        const double f = (i + rnd.below(1000) / 1000.0) / orderCount;
        // The extra 60000 ms keeps even the newest order at least a minute old.
        agesMs.append(qint64(f * f * 730.0 * 86400000.0) + 60000);
    }
    // Ages are ascending, so index 0 is the newest order and the list comes out newest first.
    std::sort(agesMs.begin(), agesMs.end());

    QJsonArray orders;
    for (int i = 0; i < orderCount; ++i) {
        const QDateTime start = end.addMSecs(-agesMs[i]);
        // Whole days by integer division: 47.9 days counts as 47.
        const int ageDays = int(agesMs[i] / 86400000);
        const OrderKind kind = kindForAge(rnd, ageDays);
        const qint64 userId = people.customers[rnd.below(int(people.customers.size()))];
        // Only active orders can lack an artist, and 60 in 100 of them do; their "Artist_ID" is
        // then 0.
        const bool assigned = kind != OrderKind::active || rnd.chance(40);
        const qint64 artistId = assigned ? people.artists[rnd.below(int(people.artists.size()))] : 0;
        // One shape per order, used for both its start and its end date.
        const int dateShape = rnd.below(3);

        // Finished orders sometimes carry the artwork link at the order level only.
        const bool orderLevelArtwork = kind == OrderKind::completed && rnd.chance(30);
        QJsonArray orderItemUrls;
        if (orderLevelArtwork)
            orderItemUrls.append(artworkLink(rnd, siteRoot));

        // One item with probability 0.65, two with 0.35 × 0.7 = 0.245, three with 0.35 × 0.3 =
        // 0.105.
        const int itemCount = rnd.chance(65) ? 1 : rnd.chance(70) ? 2 : 3;
        QJsonArray items;
        for (int k = 0; k < itemCount; ++k) {
            const QString artStyle = QLatin1String(rnd.pick(artStyles));
            const QString backgroundStyle = QLatin1String(rnd.pick(backgroundStyles));
            const int pets = rnd.chance(75) ? 1 : rnd.between(2, 3);
            QString petName = QLatin1String(rnd.pick(petNames));
            // Joins with ", " and puts " & " before the last name: three pets give "A, B & C", two
            // give "A & B".
            for (int p = 1; p < pets; ++p)
                petName += (p + 1 == pets ? QStringLiteral(" & ") : QStringLiteral(", ")) +
                           QLatin1String(rnd.pick(petNames));

            QJsonObject urls;
            // One photo per pet plus possibly one more, capped at the four petimg slots: three
            // pets plus an extra draw of 1 give 4.
            const int photos = std::min(4, pets + rnd.below(2));
            // Unused slots split 40 percent empty text, 30 percent null (half of the remaining 60)
            // and 30 percent absent.
            for (int slot = 1; slot <= 4; ++slot) {
                const QString key = QStringLiteral("petimg%1").arg(slot);
                if (slot <= photos)
                    urls.insert(key, QString(siteRoot + petPhotoPath(rnd.between(1, petPhotoCount))));
                else if (rnd.chance(40))
                    urls.insert(key, QString());  // the service sends unused slots as "", null or not at all
                else if (rnd.chance(50))
                    urls.insert(key, QJsonValue::Null);
            }
            // Only a custom background links an image. Other styles leave the key out, or send it
            // empty in 30 of 100 cases.
            if (backgroundStyle == QLatin1String("Custom"))
                urls.insert(QStringLiteral("custombackgroundimg"), QString(siteRoot + backgroundPath(rnd.between(1, backgroundCount))));
            else if (rnd.chance(30))
                urls.insert(QStringLiteral("custombackgroundimg"), QString());

            // Artwork: finished items of finished or running orders may carry their own link.
            const bool itemLevelArtwork =
                (kind == OrderKind::completed && (!orderLevelArtwork || rnd.chance(20)) && rnd.chance(80)) ||
                (kind == OrderKind::ongoing && rnd.chance(20));
            // A completed item gets its own artwork 80 in 100 times when the order has none, and
            // 20 × 80 = 16 in 100 times when it has. An ongoing item gets it 20 in 100 times.
            // Artwork at either level turns an ongoing item's status into "completed".
            const QString status = itemStatusFor(rnd, kind, itemLevelArtwork || orderLevelArtwork);

            QJsonObject item;
            item.insert(QStringLiteral("name"), QLatin1String(rnd.pick(productNames)));
            item.insert(QStringLiteral("urls"), urls);
            // Each pet beyond the first adds 30: a Watercolor of three pets costs 99 + 60 = 159.
            const double price = basePrice(artStyle) + 30.0 * (pets - 1);
            item.insert(QStringLiteral("price"), price);
            item.insert(QStringLiteral("petname"), petName);
            item.insert(QStringLiteral("user_ID"), userId);
            item.insert(QStringLiteral("art_style"), artStyle);
            // Items without their own artwork send "item_urls" as an empty array in 15 of 100
            // cases, as null in another 15, and otherwise not at all.
            if (itemLevelArtwork)
                item.insert(QStringLiteral("item_urls"), QJsonArray{artworkLink(rnd, siteRoot)});
            else if (rnd.chance(30))
                item.insert(QStringLiteral("item_urls"), rnd.chance(50) ? QJsonValue(QJsonArray()) : QJsonValue::Null);
            item.insert(QStringLiteral("pet_quantity"), pets);
            // 65 in 100 items carry no fee; the rest are split evenly between 20 and 35.
            item.insert(QStringLiteral("additional_fee"), rnd.chance(35) ? (rnd.chance(50) ? 20.0 : 35.0) : 0.0);
            item.insert(QStringLiteral("background_style"), backgroundStyle);
            item.insert(QStringLiteral("artist_additional_notes"), QLatin1String(rnd.pick(artistNotes)));
            item.insert(QStringLiteral("background_additional_notes"), QLatin1String(rnd.pick(backgroundNotes)));
            if (!status.isEmpty())
                item.insert(QStringLiteral("status"), status);
            // Pending items and items of unassigned orders carry no artist: 30 in 100 of them send
            // null, and the rest send no key.
            if (assigned && status != QLatin1String("pending"))
                item.insert(QStringLiteral("artist_id"), artistId);
            else if (rnd.chance(30))
                item.insert(QStringLiteral("artist_id"), QJsonValue::Null);
            // Ongoing items whose status became "completed" through artwork also get an end date.
            // It never lies after `end`, and 8 in 100 are empty text.
            if (kind == OrderKind::completed || status == QLatin1String("completed")) {
                const QDateTime done = std::min(end, start.addDays(rnd.between(3, 25)));
                item.insert(QStringLiteral("end_date"), rnd.chance(8) ? QString() : dateText(done, rnd.below(2)));
            } else if (kind == OrderKind::ongoing && rnd.chance(40)) {
                // An estimated finish 14–30 days after the start, not capped at `end`, so it can
                // lie after now.
                item.insert(QStringLiteral("end_date"), dateText(start.addDays(rnd.between(14, 30)), 0));
            }
            items.append(item);
        }

        QJsonObject order;
        // Counts down with i: the newest order (i = 0) gets 1320 and "QM-24320", the oldest gets
        // 1001 and "QM-24001".
        order.insert(QStringLiteral("ID"), 1000 + (orderCount - i));
        order.insert(QStringLiteral("Order_ID"), QStringLiteral("QM-%1").arg(24000 + (orderCount - i)));
        order.insert(QStringLiteral("items"), items);
        order.insert(QStringLiteral("start_date"), dateText(start, dateShape));
        // Finished orders end 2–28 days after the start, capped at now, in the order's date shape.
        // Open orders send null half the time and otherwise no end date.
        if (kind == OrderKind::completed || kind == OrderKind::cancelled) {
            const QDateTime finished = std::min(end, start.addDays(rnd.between(2, 28)));
            order.insert(QStringLiteral("end_date"), dateText(finished, dateShape));
        } else if (rnd.chance(50)) {
            order.insert(QStringLiteral("end_date"), QJsonValue::Null);
        }
        order.insert(QStringLiteral("User_ID"), userId);
        // The order-level artwork array built above; otherwise null in 25 of 100 orders, else no
        // key.
        if (orderLevelArtwork)
            order.insert(QStringLiteral("item_urls"), orderItemUrls);
        else if (rnd.chance(25))
            order.insert(QStringLiteral("item_urls"), QJsonValue::Null);
        // Always present, 0 when no artist is assigned.
        order.insert(QStringLiteral("Artist_ID"), artistId);
        order.insert(QStringLiteral("Status"), QLatin1String(orderStatusText(kind)));
        // Every order that is not cancelled has a payment intent; cancelled orders have one only
        // half the time. Its suffix is the low 40 bits of a draw, written as ten zero-padded hex
        // digits.
        if (kind != OrderKind::cancelled || rnd.chance(50))
            order.insert(QStringLiteral("payment_intent"),
                         QStringLiteral("pi_sample_%1").arg(rnd.next() & 0xFFFFFFFFFFULL, 10, 16, QLatin1Char('0')));
        orders.append(order);
    }
    return orders;
}

QJsonObject makeOrderListReply(const QJsonArray& orders) {
    return QJsonObject{{QStringLiteral("Orders"), orders}};
}

QStringList sampleOrderImagePaths() {
    QStringList paths;
    // Paths carry no `siteRoot`, so they match the request paths the service sees. They cover all
    // 40 + 12 + 2 × 36 = 124 files that links can name.
    for (int n = 1; n <= petPhotoCount; ++n)
        paths.append(petPhotoPath(n));
    for (int n = 1; n <= backgroundCount; ++n)
        paths.append(backgroundPath(n));
    for (int n = 1; n <= artworkCount; ++n) {
        paths.append(artworkImagePath(n));
        paths.append(artworkFilePath(n));
    }
    return paths;
}

QJsonArray repeatOrders(const QJsonArray& base, int count) {
    // Numbers start at 100000, above the 1001–1320 range of the built-in orders; repeatRecords
    // gives each copy its index over the whole result.
    return repeatRecords(base, count, [](QJsonObject& order, int i) {
        order.insert(QStringLiteral("ID"), 100000 + i);
        order.insert(QStringLiteral("Order_ID"), QStringLiteral("QM-%1").arg(100000 + i));
    });
}

}  // namespace quillmoor::sample
