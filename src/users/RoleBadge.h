/*
 * Declares a fixed-size widget that shows the role capsule of one UserType.
 */
#pragma once

#include "records/UserType.h"

#include <QWidget>

namespace quillmoor::users {

// The role capsule as a widget.
class RoleBadge final : public QWidget {
    Q_OBJECT
public:
    explicit RoleBadge(UserType type, QWidget* parent = nullptr);
    UserType type() const { return m_type; }
    QString label() const;
    QSize sizeHint() const override;
    // Minimum equals the hint, so a layout never shrinks the badge.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Set at construction; nothing changes it afterwards.
    UserType m_type;
};

}  // namespace quillmoor::users
