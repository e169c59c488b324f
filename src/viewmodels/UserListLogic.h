#pragma once
// What the users sidebar shows, decided without any widget: the filtered users sorted by name and
// grouped into letter sections, the flat row list the list view draws (top anchor, section headers,
// user rows), the role chip labels and counts, the letter scrubber's hit mapping, the body state
// (loading rows, error, empty state, sections) and the filter actions on the view model.
//
// What a list needs once per load (folded keys, name order, sections: UserIndex) is made once, on
// the background worker for a fetched list (the view model's userIndex()); a change of the filters
// (a keystroke) is one scan of the folded keys and one linear pass over the users in name order, so
// 50,000 users re-filter well inside a frame.
//
// Name order: ascending by the lower-cased name (full Unicode lower-casing, not locale-aware),
// compared by code points of the canonically composed form; equal names keep the list's order.
// Section key of a name: its first user-perceived character upper-cased (ß gives "SS"), in
// composed form; "#" when the name is empty or that text does not start with a letter of any
// script. Sections are ordered by key in the same code point order, with "#" last.

#include "records/User.h"
#include "viewmodels/UserIndex.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmoor {

class UserListViewModel;

struct UserListFilter {
    QString searchText;
    UserType role = UserType::all;
    bool onlyActive = false;
    bool onlyRestricted = false;

    friend bool operator==(const UserListFilter&, const UserListFilter&) = default;
};

class UserListLogic {
public:
    enum class RowKind : std::uint8_t { Top, Header, User };
    struct Row {
        RowKind kind = RowKind::Top;
        int index = 0;    // Header: section index; User: index into users()
        int ordinal = 0;  // User: the row index (position among all user rows, see rowIndex)
        int section = 0;  // Header and User: the section index
    };
    struct Section {
        QString letter;
        int firstUser = 0;  // position of its first user in displayUsers()
        int count = 0;
    };

    // What the list body shows below the top anchor.
    enum class BodyState {
        LoadingRows,  // loading and nothing to show: eight skeleton rows
        Error,        // a failed fetch and no users ever loaded: the error with a retry button
        Empty,        // nothing matches (or nothing loaded): the empty state
        Sections,     // the sections
    };

    UserListLogic();

    // A new list (a fetch or a reset). Folds the search keys, sorts once, computes section keys,
    // then applies the current filter.
    void setUsers(const QList<User>& users);
    // A new list prepared already (never null); the one it replaces is freed on the worker.
    void setIndex(std::shared_ptr<const UserIndex> index);
    // Applies a filter; does nothing when it equals the current one. Returns whether it changed.
    bool setFilter(const UserListFilter& filter);
    const UserListFilter& filter() const { return m_filter; }
    // Reads the filter of `viewModel` and, when its list is not the one held, its list too.
    // Returns whether anything was recomputed.
    bool sync(const UserListViewModel& viewModel);

    const QList<User>& users() const { return m_index->users(); }

    // The filtered users in display order (section by section), as indices into users().
    const std::vector<int>& displayUsers() const { return m_display; }
    int filteredCount() const { return int(m_display.size()); }
    // The filtered users in the view model's order (no sorting), as indices into users().
    std::vector<int> filteredInListOrder() const;
    const std::vector<Section>& sections() const { return m_sections; }
    QStringList sectionLetters() const;
    // The flat list drawn: the top anchor, then per section its header and its users.
    const std::vector<Row>& rows() const { return m_rows; }
    // The row of a section's header, or -1.
    int headerRow(const QString& letter) const;
    // The row of the first user row with this id, or -1.
    int rowOfUser(qint64 id) const;
    // Row index of a user: the position, among all user rows laid end to end, of the first user
    // with this id; 0 when none matches.
    int rowIndex(qint64 id) const;

    // Users of `type` in the whole list (all: every user).
    int userCount(UserType type) const;
    // Label of a role chip: the role's chip title, and for the selected chip a blank and its count
    // unless the count is 0 ("Artists 12", "All 57", "Admins").
    QString roleChipLabel(UserType type) const;

    // The sort key (UTF-8 of the composed lower-cased name) and the section key of one name.
    static std::string sortKey(const QString& name) { return UserIndex::sortKey(name); }
    static QString sectionKey(const QString& name) { return UserIndex::sectionKey(name); }
    // Section order: "#" after everything else, the rest by code points.
    static bool sectionKeyLess(const QString& a, const QString& b) { return UserIndex::sectionKeyLess(a, b); }

    // The four role chips in their order (artist, user, admin, all) and their titles.
    static const QList<UserType>& roleChipTypes();
    static QString roleChipTitle(UserType type);
    // "1 user", "2 users", "0 users".
    static QString userCountText(int count);

    // Letter scrubber: cells of 18 points with 1 point spacing below a top padding of 8, while the strip
    // fits. The pitch (cell plus spacing) for `letterCount` letters in a strip at most `availableHeight`
    // tall: 19, or less so that every letter fits (the padding stays); never below 1.
    static double scrubberPitch(int letterCount, double availableHeight);
    // A letter's cell at a pitch: 18 points, or the pitch when that is smaller.
    static double scrubberCellHeight(double pitch);
    // The strip's height at a pitch: padding, the cells, padding.
    static double scrubberHeight(int letterCount, double pitch);
    // The index under a pointer at `y` (strip coordinates) among `letterCount` letters at `pitch`; -1
    // when there are none.
    static int scrubberIndex(double y, int letterCount, double pitch = kScrubberPitch);
    // The letter to report for a pointer at `y`, or nullopt when there are no letters or it is the
    // highlighted one already.
    static std::optional<QString> scrubberPick(double y, const QStringList& letters,
                                               const std::optional<QString>& highlighted,
                                               double pitch = kScrubberPitch);
    static constexpr double kScrubberPadding = 8.0;
    static constexpr double kScrubberPitch = 19.0;
    static constexpr double kScrubberCell = 18.0;

    static BodyState bodyState(bool isLoading, int filteredCount, bool hasError, bool anyUsersLoaded);
    // Empty state texts: by the search text alone.
    static QString emptySymbol(const QString& searchText);  // "person.3" / "magnifyingglass"
    static QString emptyTitle(const QString& searchText);   // "No users yet" / "No results"
    static bool showsClearFilters(const QString& searchText, bool onlyActive, bool onlyRestricted);

    // Status marks of a row, in order: "Active" or "Blocked", then "Restricted" (restricted artists
    // and administrators), then "Admin" (administrators).
    static QStringList statusMarks(const User& user);

    // Avatar address: the image address when it is a valid URL whose scheme, as written, begins
    // with "http" (case-sensitive) and is http or https; nullopt otherwise (the placeholder shows).
    static std::optional<QUrl> avatarAddress(const std::optional<QString>& imageURL);

    // Actions of the filter row and the empty state, on the view model.
    static void selectRole(UserListViewModel& viewModel, UserType type);
    // Flips "Active"; when it is now on, "Restricted" goes off.
    static void toggleActiveFilter(UserListViewModel& viewModel);
    // Flips "Restricted"; when it is now on, "Active" goes off.
    static void toggleRestrictedFilter(UserListViewModel& viewModel);
    // Empties the search and turns both status filters off; the role stays.
    static void clearFilters(UserListViewModel& viewModel);

private:
    void recompute();

    std::shared_ptr<const UserIndex> m_index;
    UserListFilter m_filter;

    std::vector<int> m_display;
    std::vector<Section> m_sections;
    std::vector<Row> m_rows;
    std::vector<int> m_scratchCounts;
};

}  // namespace quillmoor
