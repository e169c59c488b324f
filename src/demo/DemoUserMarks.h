#pragma once
// The marks of a demo user shared by the users list and the user detail: the initial avatar on a
// purple-to-pink gradient (optionally inside a gradient ring), the role badge and the status badge.

#include "viewmodels/DemoData.h"

#include <QWidget>

namespace quillmoor::demo {

class DemoBadge;

class DemoAvatar final : public QWidget {
    Q_OBJECT
public:
    // `ring`: a 2-point gradient ring 112 across around an avatar of `diameter`.
    DemoAvatar(const DemoUser& user, double diameter, double initialSize, bool ring = false, QWidget* parent = nullptr);
    QString initial() const { return m_initial; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
    double m_diameter;
    double m_initialSize;
    bool m_ring;
};

// Role icon and text in the role colour on a 12 % tint.
DemoBadge* makeDemoRoleBadge(const DemoUser& user, double hInset, double vInset, QWidget* parent = nullptr);

// Dot and "Active"/"Blocked" in the status colour; the row and header sizes.
enum class StatusBadgeSize { Row, Header };
DemoBadge* makeDemoStatusBadge(const DemoUser& user, StatusBadgeSize size, QWidget* parent = nullptr);

// The amber "Restricted" badge of the users list.
DemoBadge* makeDemoRestrictedBadge(QWidget* parent = nullptr);

}  // namespace quillmoor::demo
