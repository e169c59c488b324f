/*
 * Fills the Users list screen with one DemoUserRow for each entry of demoUsers, keyed by the
 * user's id. On each refilter, it filters demoUsers by the current search text with
 * filterDemoUsers and passes the matching ids to showOnly. makeSheet looks the id up again and
 * opens a DemoUserDetailView for it, or returns null for an unknown id.
 */
#include "demo/DemoUsersView.h"

#include "demo/DemoBadge.h"
#include "demo/DemoStyle.h"
#include "demo/DemoUserDetailView.h"
#include "demo/DemoUserMarks.h"
#include "records/Theme.h"
#include "ui/Symbols.h"
#include "viewmodels/DemoLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::demo {

DemoUserRow::DemoUserRow(const DemoUser& user, QWidget* parent) : DemoRowCard(parent), m_user(user) {
    setAccessibleName(user.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    // A 44 avatar with initial size 17 and no ring, so it stays 44 square.
    row->addWidget(new DemoAvatar(user, 44, 17, false, this));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(makeLabel(user.name, demoFont(14, QFont::DemiBold), qcolor(Theme::textPrimary()), this));
    first->addWidget(makeDemoRoleBadge(user, 7, 3, this));
    first->addStretch(1);
    lines->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(makeDemoStatusBadge(user, StatusBadgeSize::Row, this));
    // The restricted badge is added only for restricted users; the stretch after the badges keeps
    // them packed at the left.
    if (user.isRestricted)
        second->addWidget(makeDemoRestrictedBadge(this));
    second->addStretch(1);
    lines->addLayout(second);
    // Stretch 1 lets the text column take all the spare width, which keeps the chevron at the
    // right edge.
    row->addLayout(lines, 1);
    row->addWidget(new ui::SymbolLabel(u"chevron.right", 11, qcolor(Theme::textTertiary(), 0.5), this));
}

DemoUsersView::DemoUsersView(QWidget* parent)
    : DemoListScreen(QStringLiteral("Users"), demoCountText(demoUsers().size(), u"users"),
                     QStringLiteral("Search users\u2026"), qcolor(Theme::purple()), parent) {
    // Rows are created without a parent and handed to addRow together with the user's id.
    for (const DemoUser& user : demoUsers())
        addRow(new DemoUserRow(user), user.id);
}

void DemoUsersView::refilter() {
    QList<QUuid> ids;
    // Ids are collected in the order filterDemoUsers returns the users; an empty result passes an
    // empty list.
    for (const DemoUser& user : filterDemoUsers(demoUsers(), searchText()))
        ids.append(user.id);
    showOnly(ids);
}

QDialog* DemoUsersView::makeSheet(const QUuid& id) {
    for (const DemoUser& user : demoUsers()) {
        // The sheet is parented to the view; the lookup is a linear scan over the sample users.
        if (user.id == id)
            return new DemoUserDetailView(user, this);
    }
    return nullptr;
}

}  // namespace quillmoor::demo

#include "moc_DemoUsersView.cpp"
