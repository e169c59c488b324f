#pragma once
// The users of one list, prepared once for the search and the users sidebar: made on the background
// worker for a fetched list, then only read (by any thread). It holds
//  - the users themselves, in the service's order;
//  - every user's name and e-mail case-folded, in one block of text, for the search: a keystroke is
//    one scan of that block (tens of thousands of users in a few milliseconds) instead of a search
//    call per key;
//  - the name order, each user's letter section and the sections in display order (the rules are
//    UserListLogic's, told there);
//  - the number of users of each role, and whether any id occurs twice.

#include "records/User.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillmoor {

class UserIndex {
public:
    UserIndex() = default;
    explicit UserIndex(QList<User> users);

    const QList<User>& users() const { return m_users; }
    qsizetype size() const { return m_users.size(); }

    // For each user in list order, 1 when its name or e-mail contains `searchText` ignoring case
    // (both case-folded; the text is taken as typed, not trimmed), else 0. All 1 for an empty text.
    std::vector<char> matching(const QString& searchText) const;

    // Users (indices into users()) in name order.
    const std::vector<int>& byName() const { return m_byName; }
    // The section of a user: an index into sectionKeys().
    int sectionOf(int user) const { return m_sectionOf[size_t(user)]; }
    // The distinct section keys in display order.
    const QStringList& sectionKeys() const { return m_sectionKeys; }
    // Users of a role (not `all`).
    int typeCount(UserType type) const { return m_typeCounts[size_t(type)]; }
    bool uniqueIds() const { return m_uniqueIds; }

    // The sort key (UTF-8 of the composed lower-cased name) and the section key of one name, and the
    // section order ("#" after everything else, the rest by code points).
    static std::string sortKey(const QString& name);
    static QString sectionKey(const QString& name);
    static bool sectionKeyLess(const QString& a, const QString& b);

private:
    QList<User> m_users;
    // Every user's folded name and e-mail, each ended by a NUL: user i's from m_keyStart[i] up to
    // m_keyStart[i + 1].
    std::u16string m_keys;
    std::vector<std::uint32_t> m_keyStart{0};
    std::vector<int> m_byName;
    std::vector<int> m_sectionOf;
    QStringList m_sectionKeys;
    std::array<int, 5> m_typeCounts{};
    bool m_uniqueIds = true;
};

}  // namespace quillmoor
