/*
 * Presents UserListLogic's prepared rows as a flat Qt list model in one of three modes: only the
 * top anchor, the anchor plus loading rows, or every row of the logic. No rows are copied; each
 * call reads the logic through the stored reference, so any change in the logic must be followed
 * by reload(), a full reset, before views read again.
 */
#include "users/UserListModel.h"

namespace quillmoor::users {

UserListModel::UserListModel(const UserListLogic& logic, QObject* parent) : QAbstractListModel(parent), m_logic(logic) {}

void UserListModel::setContent(Content content) {
    // An unchanged mode returns early, sparing attached views a reset.
    if (content == m_content)
        return;
    beginResetModel();
    m_content = content;
    endResetModel();
}

void UserListModel::reload() {
    // A reset with nothing between begin and end makes attached views drop what they cached and
    // query rowCount and data again against the logic's current rows.
    beginResetModel();
    endResetModel();
}

int UserListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    switch (m_content) {
    case Content::TopOnly: return 1;
    // With kSkeletonRows at 8 this is 9 rows: the anchor at row 0, then eight loading rows.
    case Content::Skeleton: return 1 + kSkeletonRows;
    case Content::Sections: return int(m_logic.rows().size());
    }
    return 1;
}

UserListModel::Kind UserListModel::kind(int row) const {
    // Row 0 and any negative row count as the anchor in every mode without consulting the logic;
    // in Sections mode rows past the logic's end also fall back to Top.
    if (row <= 0)
        return Kind::Top;
    switch (m_content) {
    case Content::TopOnly: return Kind::Top;
    case Content::Skeleton: return Kind::Skeleton;
    case Content::Sections: break;
    }
    if (size_t(row) >= m_logic.rows().size())
        return Kind::Top;
    switch (m_logic.rows()[size_t(row)].kind) {
    case UserListLogic::RowKind::Header: return Kind::Header;
    case UserListLogic::RowKind::User: return Kind::User;
    case UserListLogic::RowKind::Top: break;
    }
    return Kind::Top;
}

const UserListLogic::Row* UserListModel::logicRow(int row) const {
    if (m_content != Content::Sections || row < 0 || size_t(row) >= m_logic.rows().size())
        return nullptr;
    return &m_logic.rows()[size_t(row)];
}

const User* UserListModel::user(int row) const {
    const UserListLogic::Row* r = logicRow(row);
    if (!r || r->kind != UserListLogic::RowKind::User)
        return nullptr;
    // The row's index points into the logic's users list, not into the model's rows.
    return &m_logic.users().at(r->index);
}

Qt::ItemFlags UserListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || kind(index.row()) != Kind::User)
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const Kind k = kind(row);
    if (role == KindRole)
        return int(k);
    const UserListLogic::Row* r = logicRow(row);
    // Apart from KindRole, which is answered for every row, the anchor and every row outside
    // Sections mode give no data.
    if (!r || k == Kind::Top)
        return {};
    const auto& section = m_logic.sections()[size_t(r->section)];
    switch (role) {
    case Qt::DisplayRole:
        if (k == Kind::Header)
            return section.letter;
        return m_logic.users().at(r->index).name;
    case UserIdRole:
        if (k == Kind::User)
            return m_logic.users().at(r->index).id;
        return {};
    case SectionLetterRole: return section.letter;
    case SectionCountRole: return section.count;
    // User rows carry the logic's ordinal; header rows give an empty value.
    case RowIndexRole: return k == Kind::User ? QVariant(r->ordinal) : QVariant();
    default: return {};
    }
}

}  // namespace quillmoor::users

#include "moc_UserListModel.cpp"
