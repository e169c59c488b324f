#include "viewmodels/UserListLogic.h"

#include "viewmodels/UserListViewModel.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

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

int typeSlot(UserType type) { return int(type); }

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

}  // namespace

UserListLogic::UserListLogic() { recompute(); }

std::string UserListLogic::sortKey(const QString& name) {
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

QString UserListLogic::sectionKey(const QString& name) {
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
    const QString upper = name.left(graphemeEnd).toUpper();
    if (upper.isEmpty())
        return kOtherKey;
    const char32_t lead = QStringView(upper).toUcs4().value(0);
    if (!u_hasBinaryProperty(UChar32(lead), UCHAR_ALPHABETIC))
        return kOtherKey;
    return upper.normalized(QString::NormalizationForm_C);
}

bool UserListLogic::sectionKeyLess(const QString& a, const QString& b) {
    const bool aOther = a == kOtherKey;
    const bool bOther = b == kOtherKey;
    if (aOther || bOther)
        return !aOther && bOther;
    return compareCodePoints(a, b) < 0;
}

void UserListLogic::setUsers(const QList<User>& users) {
    m_users = users;
    const qsizetype n = m_users.size();
    m_foldedName.assign(size_t(n), QString());
    m_foldedEmail.assign(size_t(n), QString());
    m_sectionOf.assign(size_t(n), 0);
    std::fill(std::begin(m_typeCounts), std::end(m_typeCounts), 0);

    std::vector<std::string> keys(static_cast<size_t>(n));
    QHash<QString, int> keyIds;
    QStringList distinct;
    QSet<qint64> ids;
    ids.reserve(n);
    m_uniqueIds = true;
    for (qsizetype i = 0; i < n; ++i) {
        const User& user = m_users.at(i);
        m_foldedName[size_t(i)] = user.name.toCaseFolded();
        m_foldedEmail[size_t(i)] = user.email.toCaseFolded();
        keys[size_t(i)] = sortKey(user.name);
        const QString section = sectionKey(user.name);
        auto it = keyIds.constFind(section);
        if (it == keyIds.constEnd()) {
            it = keyIds.insert(section, int(distinct.size()));
            distinct.append(section);
        }
        m_sectionOf[size_t(i)] = it.value();
        ++m_typeCounts[typeSlot(user.type)];
        if (m_uniqueIds) {
            const qsizetype before = ids.size();
            ids.insert(user.id);
            m_uniqueIds = ids.size() != before;
        }
    }

    m_byName.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        m_byName[size_t(i)] = int(i);
    std::stable_sort(m_byName.begin(), m_byName.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });

    // Renumber the sections in their display order.
    std::vector<int> order(static_cast<size_t>(distinct.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&distinct](int a, int b) { return sectionKeyLess(distinct[a], distinct[b]); });
    std::vector<int> rank(order.size());
    m_sectionKeys.clear();
    for (size_t r = 0; r < order.size(); ++r) {
        rank[size_t(order[r])] = int(r);
        m_sectionKeys.append(distinct[order[r]]);
    }
    for (int& s : m_sectionOf)
        s = rank[size_t(s)];

    recompute();
}

bool UserListLogic::setFilter(const UserListFilter& filter) {
    if (filter == m_filter)
        return false;
    m_filter = filter;
    recompute();
    return true;
}

bool UserListLogic::sync(const UserListViewModel& viewModel) {
    const UserListFilter filter{viewModel.searchText(), viewModel.selectedUserType(), viewModel.showOnlyActive(),
                                viewModel.showOnlyRestricted()};
    const QList<User>& users = viewModel.users();
    if (users.constData() != m_users.constData() || users.size() != m_users.size()) {
        m_filter = filter;
        setUsers(users);
        return true;
    }
    return setFilter(filter);
}

void UserListLogic::recompute() {
    const QString needle = m_filter.searchText.toCaseFolded();
    const size_t sectionCount = size_t(m_sectionKeys.size());
    m_scratchCounts.assign(sectionCount, 0);

    // Pass 1: the matching users in name order, counted per section.
    std::vector<int> matching;
    matching.reserve(m_byName.size());
    for (int i : m_byName) {
        const User& user = m_users.at(i);
        if (m_filter.role != UserType::all && user.type != m_filter.role)
            continue;
        if (m_filter.onlyActive && !user.isActive)
            continue;
        if (m_filter.onlyRestricted && !user.isRestricted)
            continue;
        if (!needle.isEmpty() && !m_foldedName[size_t(i)].contains(needle) && !m_foldedEmail[size_t(i)].contains(needle))
            continue;
        matching.push_back(i);
        ++m_scratchCounts[size_t(m_sectionOf[size_t(i)])];
    }

    // Pass 2: place them section by section, keeping name order inside each (a stable bucket sort).
    m_sections.clear();
    std::vector<int> start(sectionCount, 0);
    int position = 0;
    for (size_t s = 0; s < sectionCount; ++s) {
        start[s] = position;
        if (m_scratchCounts[s] > 0)
            m_sections.push_back(Section{m_sectionKeys[qsizetype(s)], position, m_scratchCounts[s]});
        position += m_scratchCounts[s];
    }
    m_display.assign(matching.size(), 0);
    for (int i : matching)
        m_display[size_t(start[size_t(m_sectionOf[size_t(i)])]++)] = i;

    // The flat rows.
    m_rows.clear();
    m_rows.reserve(1 + m_sections.size() + m_display.size());
    m_rows.push_back(Row{RowKind::Top, 0, 0, 0});
    QHash<qint64, int> firstOrdinal;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        m_rows.push_back(Row{RowKind::Header, int(s), 0, int(s)});
        for (int k = section.firstUser; k < section.firstUser + section.count; ++k) {
            const int user = m_display[size_t(k)];
            int ordinal = k;
            if (!m_uniqueIds) {
                const auto it = firstOrdinal.constFind(m_users.at(user).id);
                if (it == firstOrdinal.constEnd())
                    firstOrdinal.insert(m_users.at(user).id, k);
                else
                    ordinal = it.value();
            }
            m_rows.push_back(Row{RowKind::User, user, ordinal, int(s)});
        }
    }
}

std::vector<int> UserListLogic::filteredInListOrder() const {
    std::vector<int> result = m_display;
    std::sort(result.begin(), result.end());
    return result;
}

QStringList UserListLogic::sectionLetters() const {
    QStringList letters;
    letters.reserve(qsizetype(m_sections.size()));
    for (const Section& section : m_sections)
        letters.append(section.letter);
    return letters;
}

int UserListLogic::headerRow(const QString& letter) const {
    int row = 1;
    for (const Section& section : m_sections) {
        if (section.letter == letter)
            return row;
        row += 1 + section.count;
    }
    return -1;
}

int UserListLogic::rowOfUser(qint64 id) const {
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].kind == RowKind::User && m_users[m_rows[r].index].id == id)
            return int(r);
    }
    return -1;
}

int UserListLogic::rowIndex(qint64 id) const {
    for (size_t k = 0; k < m_display.size(); ++k) {
        if (m_users[m_display[k]].id == id)
            return int(k);
    }
    return 0;
}

int UserListLogic::userCount(UserType type) const {
    if (type == UserType::all)
        return int(m_users.size());
    return m_typeCounts[typeSlot(type)];
}

QString UserListLogic::roleChipLabel(UserType type) const {
    const QString title = roleChipTitle(type);
    const int count = userCount(type);
    if (m_filter.role != type || count == 0)
        return title;
    return title + QLatin1Char(' ') + QString::fromLatin1(std::to_string(count));
}

const QList<UserType>& UserListLogic::roleChipTypes() {
    static const QList<UserType> types = [] {
        QList<UserType> list;
        for (UserType type : allCases<UserType>()) {
            if (type != UserType::unknown)
                list.append(type);
        }
        return list;
    }();
    return types;
}

QString UserListLogic::roleChipTitle(UserType type) {
    switch (type) {
    case UserType::artist: return QStringLiteral("Artists");
    case UserType::user: return QStringLiteral("Customers");
    case UserType::admin: return QStringLiteral("Admins");
    case UserType::all: return QStringLiteral("All");
    case UserType::unknown: return QStringLiteral("Unknown");
    }
    return QString();
}

QString UserListLogic::userCountText(int count) {
    return QString::fromLatin1(std::to_string(count)) +
           (count == 1 ? QStringLiteral(" user") : QStringLiteral(" users"));
}

double UserListLogic::scrubberPitch(int letterCount, double availableHeight) {
    if (letterCount <= 0 || !(scrubberHeight(letterCount, kScrubberPitch) > availableHeight))
        return kScrubberPitch;  // also a NaN height
    // n cells at pitch p span (n − 1)·p + cell points, the cell shrinking with the pitch below 18.
    const double room = availableHeight - 2 * kScrubberPadding;
    double pitch = letterCount > 1 ? (room - kScrubberCell) / (letterCount - 1) : room;
    if (pitch < kScrubberCell)
        pitch = room / letterCount;
    return std::clamp(pitch, 1.0, kScrubberPitch);
}

double UserListLogic::scrubberCellHeight(double pitch) { return std::min(kScrubberCell, pitch); }

double UserListLogic::scrubberHeight(int letterCount, double pitch) {
    if (letterCount <= 0)
        return 2 * kScrubberPadding;
    return 2 * kScrubberPadding + (letterCount - 1) * pitch + scrubberCellHeight(pitch);
}

int UserListLogic::scrubberIndex(double y, int letterCount, double pitch) {
    if (letterCount <= 0)
        return -1;
    if (!(pitch > 0.0))
        pitch = kScrubberPitch;
    const double quotient = std::trunc((y - kScrubberPadding) / pitch);
    if (!(quotient > 0.0))  // also NaN
        return 0;
    if (quotient >= double(letterCount - 1))
        return letterCount - 1;
    return int(quotient);
}

std::optional<QString> UserListLogic::scrubberPick(double y, const QStringList& letters,
                                                   const std::optional<QString>& highlighted, double pitch) {
    const int index = scrubberIndex(y, int(letters.size()), pitch);
    if (index < 0)
        return std::nullopt;
    const QString& letter = letters[index];
    if (highlighted && *highlighted == letter)
        return std::nullopt;
    return letter;
}

UserListLogic::BodyState UserListLogic::bodyState(bool isLoading, int filteredCount, bool hasError,
                                                  bool anyUsersLoaded) {
    if (filteredCount > 0)
        return BodyState::Sections;
    if (isLoading)
        return BodyState::LoadingRows;
    if (hasError && !anyUsersLoaded)
        return BodyState::Error;
    return BodyState::Empty;
}

QString UserListLogic::emptySymbol(const QString& searchText) {
    return searchText.isEmpty() ? QStringLiteral("person.3") : QStringLiteral("magnifyingglass");
}

QString UserListLogic::emptyTitle(const QString& searchText) {
    return searchText.isEmpty() ? QStringLiteral("No users yet") : QStringLiteral("No results");
}

bool UserListLogic::showsClearFilters(const QString& searchText, bool onlyActive, bool onlyRestricted) {
    return !searchText.isEmpty() || onlyActive || onlyRestricted;
}

QStringList UserListLogic::statusMarks(const User& user) {
    QStringList marks;
    marks.append(user.isActive ? QStringLiteral("Active") : QStringLiteral("Blocked"));
    if (user.isRestricted && (user.type == UserType::artist || user.type == UserType::admin))
        marks.append(QStringLiteral("Restricted"));
    if (user.type == UserType::admin)
        marks.append(QStringLiteral("Admin"));
    return marks;
}

std::optional<QUrl> UserListLogic::avatarAddress(const std::optional<QString>& imageURL) {
    if (!imageURL)
        return std::nullopt;
    const QString& text = *imageURL;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0 || !text.left(colon).startsWith(QLatin1String("http")))
        return std::nullopt;
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

void UserListLogic::selectRole(UserListViewModel& viewModel, UserType type) { viewModel.setSelectedUserType(type); }

void UserListLogic::toggleActiveFilter(UserListViewModel& viewModel) {
    viewModel.setShowOnlyActive(!viewModel.showOnlyActive());
    if (viewModel.showOnlyActive())
        viewModel.setShowOnlyRestricted(false);
}

void UserListLogic::toggleRestrictedFilter(UserListViewModel& viewModel) {
    viewModel.setShowOnlyRestricted(!viewModel.showOnlyRestricted());
    if (viewModel.showOnlyRestricted())
        viewModel.setShowOnlyActive(false);
}

void UserListLogic::clearFilters(UserListViewModel& viewModel) {
    viewModel.setSearchText(QString());
    viewModel.setShowOnlyActive(false);
    viewModel.setShowOnlyRestricted(false);
}

}  // namespace quillmoor
