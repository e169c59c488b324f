#pragma once
// The flat model the users list draws: the top anchor row, then either eight loading rows or, per
// section, its header and its users (from UserListLogic). One reset per change of the filters or of
// the users: a linear rebuild with no per-row objects.

#include "viewmodels/UserListLogic.h"

#include <QAbstractListModel>

namespace quillmoor::users {

class UserListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // int(Kind)
        UserIdRole,                   // qint64, user rows
        SectionLetterRole,            // QString, header and user rows
        SectionCountRole,             // int, header rows
        RowIndexRole,                 // int, user rows: the row index (entrance delay)
    };
    enum class Kind { Top, Header, User, Skeleton };

    static constexpr int kSkeletonRows = 8;

    explicit UserListModel(const UserListLogic& logic, QObject* parent = nullptr);

    // Loading rows instead of the sections (true while loading with nothing to show); without
    // either, only the top anchor.
    enum class Content { TopOnly, Skeleton, Sections };
    void setContent(Content content);
    Content content() const { return m_content; }
    // Re-reads the logic's rows (after a change of the filters or the users).
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only user rows are acted on: the top anchor, section headers and loading rows are neither
    // enabled nor selectable (the keyboard passes over them).
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Kind kind(int row) const;
    // The user of a user row, or nullptr.
    const User* user(int row) const;
    const UserListLogic::Row* logicRow(int row) const;
    const UserListLogic& logic() const { return m_logic; }

private:
    const UserListLogic& m_logic;
    Content m_content = Content::TopOnly;
};

}  // namespace quillmoor::users
