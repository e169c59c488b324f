#pragma once
// The demo's Users tab: the eight sample users as cards (avatar, name, role, account state and the
// restricted mark), searched by name or e-mail address; a card opens the user's read-only profile.

#include "demo/DemoListScreen.h"
#include "demo/DemoRowCard.h"
#include "viewmodels/DemoData.h"

namespace quillmoor::demo {

class DemoUserRow final : public DemoRowCard {
    Q_OBJECT
public:
    explicit DemoUserRow(const DemoUser& user, QWidget* parent = nullptr);
    const DemoUser& user() const { return m_user; }

private:
    DemoUser m_user;
};

class DemoUsersView final : public DemoListScreen {
    Q_OBJECT
public:
    explicit DemoUsersView(QWidget* parent = nullptr);

protected:
    void refilter() override;
    QDialog* makeSheet(const QUuid& id) override;
};

}  // namespace quillmoor::demo
