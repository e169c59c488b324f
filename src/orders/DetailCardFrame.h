#pragma once
// The frame of the order detail screen's painted cards: surface, a 1-point ring and a shadow that lifts
// while hovered (the kit's lifted card). A card paints its content for its width; cards that show
// statuses cross-fade to a new look over 0.2 s when their statuses change.

#include "orders/OrderStyle.h"
#include "ui/LiftedCard.h"

#include <QList>
#include <QPixmap>

namespace quillmoor::orders {

class DetailCardFrame : public ui::LiftedCard {
    Q_OBJECT
public:
    DetailCardFrame(CardFrameLook look, double hoverSeconds, QWidget* parent = nullptr);
    bool isHovered() const { return isHovering(); }
    // Takes the height its content needs at the current width.
    void syncHeight();
    // Progress of the cross-fade that follows a change of the statuses shown (1 at rest).
    double statusEase() const;

protected:
    // Cards that show statuses cross-fade to a new look over 0.2 s when `statusKey` changes between
    // two paints (colours, counts and badges ease instead of switching).
    void setEasesStatusChanges(bool eases) { m_easesStatus = eases; }
    virtual QList<int> statusKey() const { return {}; }
    // The next change is no status change (another item is shown): it does not cross-fade.
    void forgetShownStatus() { m_hasPainted = false; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Painted cards: the height for a width (0: the layout decides) and the content.
    virtual int heightFor(int width) const;
    virtual void paintContent(QPainter& painter);

private:
    bool m_easesStatus = false;
    bool m_hasPainted = false;
    QList<int> m_paintedKey;
    QPixmap m_lastPicture;
    QPixmap m_fadeFrom;
    QColor m_paintedBorder;
    QColor m_borderFrom;
    ui::AnimatedValue* m_statusFade;
};

}  // namespace quillmoor::orders
