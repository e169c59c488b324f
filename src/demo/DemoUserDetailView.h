#pragma once
// The read-only profile of a demo user, in a sheet: ringed avatar, name, role and status badges and
// a strip of location, role and e-mail handle; the contact card; the artist card (artists with a
// style: style, skills and bio); and the account card whose block switch only shows the state.

#include "demo/DemoDetailSheet.h"
#include "viewmodels/DemoData.h"

namespace quillmoor::ui {
class Switch;
}

namespace quillmoor::demo {

class DemoUserDetailView final : public DemoDetailSheet {
    Q_OBJECT
public:
    DemoUserDetailView(const DemoUser& user, QWidget* parent);
    const DemoUser& user() const { return m_user; }
    ui::Switch* blockSwitch() const { return m_switch; }

private:
    QWidget* makeHeader();
    QWidget* makeContactCard();
    QWidget* makeArtistCard();
    QWidget* makeAccountCard();

    DemoUser m_user;
    ui::Switch* m_switch = nullptr;
};

}  // namespace quillmoor::demo
