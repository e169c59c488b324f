#include "viewmodels/UserIndex.h"

#include "records/WireText.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace quillmoor {

namespace {

const QString kOtherKey = QStringLiteral("#");

bool isAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Code point order of two texts (UTF-16 order differs above the surrogates).
int compareCodePoints(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Surrogates (D800–DFFF) encode code points above FFFF: they sort after E000–FFFF.
        const bool xs = x >= 0xD800 && x <= 0xDFFF;
        const bool ys = y >= 0xD800 && y <= 0xDFFF;
        if (xs != ys)
            return xs ? 1 : -1;
        return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

constexpr size_t npos = std::u16string_view::npos;

// The first occurrence of `needle` (not empty, no NUL) in text[from, size), or npos. The first code
// unit is looked for with memchr on one of its bytes (the one that is not 0), so the scan runs at
// memchr's speed and stops only where that byte occurs.
size_t find(const char16_t* text, size_t size, std::u16string_view needle, size_t from) {
    if (needle.size() > size)
        return npos;
    const size_t lastStart = size - needle.size();
    const char16_t first = needle.front();
    // Code unit k is bytes 2k and 2k + 1 (the low one first on a little-endian machine).
    const bool byLow = (first & 0xff) != 0;
    const unsigned char probe = byLow ? (first & 0xff) : (first >> 8);
    constexpr size_t kLowByte = std::endian::native == std::endian::little ? 0 : 1;
    const size_t parity = byLow ? kLowByte : 1 - kLowByte;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t end = 2 * (lastStart + 1);
    size_t b = 2 * from + parity;
    while (b < end) {
        const void* hit = std::memchr(bytes + b, probe, end - b);
        if (!hit)
            return npos;
        const size_t at = size_t(static_cast<const unsigned char*>(hit) - bytes);
        if ((at & 1) != parity) {
            b = at + 1;
            continue;
        }
        const size_t k = at / 2;
        if (text[k] == first &&
            std::memcmp(text + k + 1, needle.data() + 1, (needle.size() - 1) * sizeof(char16_t)) == 0)
            return k;
        b = at + 2;
    }
    return npos;
}

}  // namespace

std::string UserIndex::sortKey(const QString& name) {
    if (isAscii(name)) {
        std::string key(size_t(name.size()), '\0');
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char c = char(name[i].unicode());
            key[size_t(i)] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
        return key;
    }
    // UTF-8 byte order is code point order.
    return name.toLower().normalized(QString::NormalizationForm_C).toStdString();
}

QString UserIndex::sectionKey(const QString& name) {
    if (name.isEmpty())
        return kOtherKey;
    qsizetype graphemeEnd = 1;
    const char16_t first = name[0].unicode();
    const bool simple = first < 0x80 && (name.size() == 1 || (name[1].unicode() < 0x80 && !(first == '\r' && name[1] == u'\n')));
    if (!simple) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
        graphemeEnd = finder.toNextBoundary();
        if (graphemeEnd <= 0)
            graphemeEnd = name.size();
    }
    if (simple) {
        if (first >= 'a' && first <= 'z')
            return QString(QChar(char16_t(first - 'a' + 'A')));
        if (first >= 'A' && first <= 'Z')
            return QString(QChar(first));
        return kOtherKey;
    }
    // The first grapheme as far as it is shown (a letter with at most a stack's worth of marks on it):
    // a name of one letter and 300,000 marks is one grapheme, and its letter is drawn on every paint.
    qsizetype shownEnd = 0;
    for (int points = 0; shownEnd < graphemeEnd && points <= wire::kShownStack; ++points)
        shownEnd += name[shownEnd].isHighSurrogate() && shownEnd + 1 < graphemeEnd && name[shownEnd + 1].isLowSurrogate() ? 2 : 1;
    const QString upper = name.left(shownEnd).toUpper();
    if (upper.isEmpty())
        return kOtherKey;
    const char32_t lead = QStringView(upper).toUcs4().value(0);
    if (!u_hasBinaryProperty(UChar32(lead), UCHAR_ALPHABETIC))
        return kOtherKey;
    return upper.normalized(QString::NormalizationForm_C);
}

bool UserIndex::sectionKeyLess(const QString& a, const QString& b) {
    const bool aOther = a == kOtherKey;
    const bool bOther = b == kOtherKey;
    if (aOther || bOther)
        return !aOther && bOther;
    return compareCodePoints(a, b) < 0;
}

UserIndex::UserIndex(QList<User> users) : m_users(std::move(users)) {
    const qsizetype n = m_users.size();
    m_sectionOf.assign(size_t(n), 0);
    m_keyStart.clear();
    m_keyStart.reserve(size_t(2 * n + 1));
    std::vector<std::string> sortKeys(static_cast<size_t>(n));
    QHash<QString, int> keyIds;
    QStringList distinct;
    QSet<qint64> ids;
    ids.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const User& user = m_users.at(i);
        for (const QString* key : {&user.name, &user.email}) {
            m_keyStart.push_back(std::uint32_t(m_keys.size()));
            m_keys += view(key->toCaseFolded());
            m_keys += u'\0';
        }
        sortKeys[size_t(i)] = sortKey(user.name);
        const QString section = sectionKey(user.name);
        auto it = keyIds.constFind(section);
        if (it == keyIds.constEnd()) {
            it = keyIds.insert(section, int(distinct.size()));
            distinct.append(section);
        }
        m_sectionOf[size_t(i)] = it.value();
        ++m_typeCounts[size_t(user.type)];
        if (m_uniqueIds) {
            const qsizetype before = ids.size();
            ids.insert(user.id);
            m_uniqueIds = ids.size() != before;
        }
    }
    m_keyStart.push_back(std::uint32_t(m_keys.size()));

    m_byName.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        m_byName[size_t(i)] = int(i);
    std::stable_sort(m_byName.begin(), m_byName.end(),
                     [&sortKeys](int a, int b) { return sortKeys[size_t(a)] < sortKeys[size_t(b)]; });

    // Number the sections in their display order.
    std::vector<int> order(static_cast<size_t>(distinct.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&distinct](int a, int b) { return sectionKeyLess(distinct[a], distinct[b]); });
    std::vector<int> rank(order.size());
    for (size_t r = 0; r < order.size(); ++r) {
        rank[size_t(order[r])] = int(r);
        m_sectionKeys.append(distinct[order[r]]);
    }
    for (int& s : m_sectionOf)
        s = rank[size_t(s)];
}

std::vector<char> UserIndex::matching(const QString& searchText) const {
    const size_t users = size_t(m_users.size());
    if (searchText.isEmpty())
        return std::vector<char>(users, 1);
    std::vector<char> result(users, 0);
    const QString folded = searchText.toCaseFolded();
    const std::u16string_view needle = view(folded);
    const char16_t* text = m_keys.data();

    if (needle.find(u'\0') != npos) {
        // A NUL in the text typed could match across the ends of two keys: key by key.
        for (size_t key = 0; key + 1 < m_keyStart.size(); ++key) {
            const std::u16string_view one(text + m_keyStart[key], m_keyStart[key + 1] - m_keyStart[key] - 1);
            if (one.find(needle) != npos)
                result[key / 2] = 1;
        }
        return result;
    }

    // One scan over every key; after a match the scan goes on at the next user's keys.
    size_t from = 0;
    while (true) {
        const size_t at = find(text, m_keys.size(), needle, from);
        if (at == npos)
            break;
        const size_t key = size_t(std::upper_bound(m_keyStart.begin(), m_keyStart.end(), std::uint32_t(at)) -
                                  m_keyStart.begin()) - 1;
        const size_t user = key / 2;
        result[user] = 1;
        from = m_keyStart[2 * user + 2];
    }
    return result;
}

}  // namespace quillmoor
