/*
 * Turns a UserIndex and the list filter into what the users list draws: the matching users grouped
 * by letter section in name order, the non-empty sections, and one flat row list (a top row, then
 * each section's header followed by its users). Every change of index or filter reruns recompute,
 * which rebuilds all of these, and the readers only look at its results. sync pulls the filter and
 * index from a UserListViewModel, and the toggles write back into it. The static members are pure
 * helpers for the role chips, the letter scrubber, the empty state, status marks and avatar
 * addresses.
 */
#include "viewmodels/UserListLogic.h"

#include "platform/BackgroundWorker.h"
#include "viewmodels/UserListViewModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quillmoor {

// Starts with an empty index, so the row list already holds its top row before any users arrive.
UserListLogic::UserListLogic() : m_index(std::make_shared<const UserIndex>()) { recompute(); }

void UserListLogic::setUsers(const QList<User>& users) {
    // Builds the index on the calling thread; setIndex takes an index built elsewhere.
    setIndex(std::make_shared<const UserIndex>(users));
}

void UserListLogic::setIndex(std::shared_ptr<const UserIndex> index) {
    // The replaced index is handed to background::disposeLater instead of being released here.
    background::disposeLater(std::exchange(m_index, std::move(index)));
    recompute();
}

bool UserListLogic::setFilter(const UserListFilter& filter) {
    // An unchanged filter skips the recompute and returns false, telling the caller that nothing
    // moved.
    if (filter == m_filter)
        return false;
    m_filter = filter;
    recompute();
    return true;
}

bool UserListLogic::sync(const UserListViewModel& viewModel) {
    const UserListFilter filter{viewModel.searchText(), viewModel.selectedUserType(), viewModel.showOnlyActive(),
                                viewModel.showOnlyRestricted()};
    // Indexes are compared by pointer. When the index changed, the new filter is stored first so
    // that setIndex's single recompute uses both, and the call counts as a change even if the
    // filter is equal.
    if (viewModel.userIndex() != m_index) {
        m_filter = filter;
        setIndex(viewModel.userIndex());
        return true;
    }
    return setFilter(filter);
}

void UserListLogic::recompute() {
    const UserIndex& index = *m_index;
    const QList<User>& users = index.users();
    const QStringList& sectionKeys = index.sectionKeys();
    const size_t sectionCount = size_t(sectionKeys.size());
    m_scratchCounts.assign(sectionCount, 0);

    // Pass 1: the matching users in name order, counted per section.
    const std::vector<char> found = index.matching(m_filter.searchText);
    std::vector<int> matching;
    matching.reserve(index.byName().size());
    // Walking byName keeps `matching` in name order, which the placement in pass 2 relies on.
    for (int i : index.byName()) {
        const User& user = users.at(i);
        if (m_filter.role != UserType::all && user.type != m_filter.role)
            continue;
        if (m_filter.onlyActive && !user.isActive)
            continue;
        if (m_filter.onlyRestricted && !user.isRestricted)
            continue;
        if (!found[size_t(i)])
            continue;
        matching.push_back(i);
        ++m_scratchCounts[size_t(index.sectionOf(i))];
    }

    // Pass 2: place them section by section, keeping name order inside each (a stable bucket sort).
    m_sections.clear();
    // start[s] is the first display position of section s, a running sum of the counts. For
    // example, counts 3, 0, 2 give starts 0, 3, 3; only sections 0 and 2 are listed, at positions
    // 0 and 3.
    std::vector<int> start(sectionCount, 0);
    int position = 0;
    for (size_t s = 0; s < sectionCount; ++s) {
        start[s] = position;
        if (m_scratchCounts[s] > 0)
            m_sections.push_back(Section{sectionKeys[qsizetype(s)], position, m_scratchCounts[s]});
        position += m_scratchCounts[s];
    }
    // Each user goes to its section's next free slot, advancing start. Because `matching` is in
    // name order, each section stays in name order.
    m_display.assign(matching.size(), 0);
    for (int i : matching)
        m_display[size_t(start[size_t(index.sectionOf(i))]++)] = i;

    // The flat rows.
    m_rows.clear();
    m_rows.reserve(1 + m_sections.size() + m_display.size());
    // Row 0 is always the top row, so the first header is row 1 (see headerRow).
    m_rows.push_back(Row{RowKind::Top, 0, 0, 0});
    QHash<qint64, int> firstOrdinal;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        // A header row carries its section's position in m_sections as both its index and its
        // section.
        m_rows.push_back(Row{RowKind::Header, int(s), 0, int(s)});
        for (int k = section.firstUser; k < section.firstUser + section.count; ++k) {
            const int user = m_display[size_t(k)];
            int ordinal = k;
            // When the index has duplicate ids, every row of an id gets the display position of
            // the id's first occurrence as its ordinal. For example, id 7 at positions 2 and 5
            // gives ordinal 2 twice. With unique ids, the ordinal is the position itself.
            if (!index.uniqueIds()) {
                const auto it = firstOrdinal.constFind(users.at(user).id);
                if (it == firstOrdinal.constEnd())
                    firstOrdinal.insert(users.at(user).id, k);
                else
                    ordinal = it.value();
            }
            m_rows.push_back(Row{RowKind::User, user, ordinal, int(s)});
        }
    }
}

std::vector<int> UserListLogic::filteredInListOrder() const {
    // The display order sorted by index is the service's list order.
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
    // Each section takes one header row plus its users. For example, section A with 3 users and
    // section B with 2 put B's header at row 1 + 4 = 5. A letter with no shown section gives -1.
    int row = 1;
    for (const Section& section : m_sections) {
        if (section.letter == letter)
            return row;
        row += 1 + section.count;
    }
    return -1;
}

int UserListLogic::rowOfUser(qint64 id) const {
    // A linear scan of the rows. With duplicate ids the first user row wins; an id with no shown
    // row gives -1.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].kind == RowKind::User && users()[m_rows[r].index].id == id)
            return int(r);
    }
    return -1;
}

int UserListLogic::rowIndex(qint64 id) const {
    // Returns the position in display order; a user that is not shown also gives 0, the first
    // position.
    for (size_t k = 0; k < m_display.size(); ++k) {
        if (users()[m_display[k]].id == id)
            return int(k);
    }
    return 0;
}

int UserListLogic::userCount(UserType type) const {
    // Counts come from the whole index, not from the filtered rows, so they do not change with the
    // search text or the toggles.
    if (type == UserType::all)
        return int(m_index->size());
    return m_index->typeCount(type);
}

QString UserListLogic::roleChipLabel(UserType type) const {
    const QString title = roleChipTitle(type);
    const int count = userCount(type);
    // Only the selected chip shows its count, and never a 0: for example "Artists 12" while
    // artists are selected, and "Artists" otherwise.
    if (m_filter.role != type || count == 0)
        return title;
    return title + QLatin1Char(' ') + QString::fromLatin1(std::to_string(count));
}

const QList<UserType>& UserListLogic::roleChipTypes() {
    // Built once on first use, from allCases<UserType>() in its order, with every case except
    // unknown.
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
    // Reached only for a value outside the enumerators.
    return QString();
}

QString UserListLogic::userCountText(int count) {
    // For example, 1 gives "1 user", while 0 and 5 give "0 users" and "5 users".
    return QString::fromLatin1(std::to_string(count)) +
           (count == 1 ? QStringLiteral(" user") : QStringLiteral(" users"));
}

double UserListLogic::scrubberPitch(int letterCount, double availableHeight) {
    // The default pitch is kept whenever the scrubber at that pitch is not taller than the
    // available height.
    if (letterCount <= 0 || !(scrubberHeight(letterCount, kScrubberPitch) > availableHeight))
        return kScrubberPitch;  // also a NaN height
    // n cells at pitch p span (n − 1)·p + cell points, the cell shrinking with the pitch below 18.
    const double room = availableHeight - 2 * kScrubberPadding;
    // Solves (n − 1)·p + cell = room for p with a full-size cell; a single letter gets the whole
    // room.
    double pitch = letterCount > 1 ? (room - kScrubberCell) / (letterCount - 1) : room;
    // Below the cell size the cell is itself p tall, so the span becomes n·p = room.
    if (pitch < kScrubberCell)
        pitch = room / letterCount;
    // The clamp keeps at least one point per letter and never goes above the default pitch.
    return std::clamp(pitch, 1.0, kScrubberPitch);
}

double UserListLogic::scrubberCellHeight(double pitch) { return std::min(kScrubberCell, pitch); }

double UserListLogic::scrubberHeight(int letterCount, double pitch) {
    // With no letters, the height is only the padding.
    if (letterCount <= 0)
        return 2 * kScrubberPadding;
    return 2 * kScrubberPadding + (letterCount - 1) * pitch + scrubberCellHeight(pitch);
}

int UserListLogic::scrubberIndex(double y, int letterCount, double pitch) {
    if (letterCount <= 0)
        return -1;
    // A zero, negative or NaN pitch falls back to the default, so the division below always has a
    // positive divisor.
    if (!(pitch > 0.0))
        pitch = kScrubberPitch;
    // For example, y at padding + 2.5 pitches gives 2. Points above the first cell give 0, and
    // points past the last cell give the last index.
    const double quotient = std::trunc((y - kScrubberPadding) / pitch);
    if (!(quotient > 0.0))  // also NaN
        return 0;
    // Clamping before the int conversion keeps a huge y out of that conversion.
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
    // Returns nothing while the pick is already the highlighted letter, so a drag reports each new
    // letter only once.
    if (highlighted && *highlighted == letter)
        return std::nullopt;
    return letter;
}

UserListLogic::BodyState UserListLogic::bodyState(bool isLoading, int filteredCount, bool hasError,
                                                  bool anyUsersLoaded) {
    // Matching rows win over everything: a reload, or an error while rows are still shown, keeps
    // the sections.
    if (filteredCount > 0)
        return BodyState::Sections;
    if (isLoading)
        return BodyState::LoadingRows;
    // An error is shown only when no users were ever loaded; otherwise the result is the empty
    // state.
    if (hasError && !anyUsersLoaded)
        return BodyState::Error;
    return BodyState::Empty;
}

QString UserListLogic::emptySymbol(const QString& searchText) {
    // The search text decides between the no-users and the no-results variants of the symbol and
    // the title.
    return searchText.isEmpty() ? QStringLiteral("person.3") : QStringLiteral("magnifyingglass");
}

QString UserListLogic::emptyTitle(const QString& searchText) {
    return searchText.isEmpty() ? QStringLiteral("No users yet") : QStringLiteral("No results");
}

bool UserListLogic::showsClearFilters(const QString& searchText, bool onlyActive, bool onlyRestricted) {
    // The role is not counted, matching clearFilters, which leaves the role as it is.
    return !searchText.isEmpty() || onlyActive || onlyRestricted;
}

QStringList UserListLogic::statusMarks(const User& user) {
    QStringList marks;
    marks.append(user.isActive ? QStringLiteral("Active") : QStringLiteral("Blocked"));
    // "Restricted" shows only for artists and admins, whatever the flag says for other roles.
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

// Turning one toggle on turns the other off, so at most one is on; turning one off leaves the
// other alone.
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
