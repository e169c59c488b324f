#pragma once
// The section card of the detail sheets: a header with the symbol on a tinted tile and the upper-case
// title, a hairline, then the section's content (a card with an empty title has neither header nor
// hairline). It lifts under the pointer (LiftedCard) and keeps `look.lift.room` points around the
// painted card for that growth. Each screen gives its own look: header insets, tile, title size, the
// content's margins, the divider's tint and the lift.

#include "ui/LiftedCard.h"

#include <QMargins>

class QHBoxLayout;

namespace quillmoor::ui {

class Hairline;
class SymbolLabel;

struct SectionCardLook {
    LiftLook lift;
    QMargins headerMargins{16, 16, 16, 8};
    double tileRadius = 10;
    double titleSize = 12;
    // A long title wraps onto further lines instead of running past the card.
    bool titleWraps = false;
    // Inset of the content inside the card, under the hairline.
    QMargins bodyMargins;
    // Drawn over the hairline under the header (the platform divider's own grey, where a screen has it).
    QColor dividerTint = Qt::transparent;
    // The surface and the ring share one outline half the ring's width inside the card's edge (the ring's
    // outer half over what lies behind); otherwise the surface reaches the edge and the ring lies inside.
    bool insetOutline = false;

    // The room around the painted card that every section card keeps for its hover growth.
    static constexpr int kHoverRoom = 2;
    // The sheets' cards: 12-point title, content edge to edge, lift from (black 0.14, blur 8, drop 3)
    // to (0.28, 16, 6) and 0.3 % larger over 0.18 s.
    static SectionCardLook sheet();
};

class SectionCard : public LiftedCard {
    Q_OBJECT
public:
    static constexpr int kHoverRoom = SectionCardLook::kHoverRoom;

    // `content` (may be null: lay the content out in body()) goes under the header, inset by the look's
    // body margins.
    SectionCard(const QString& title, const QString& icon, const QColor& accent, const SectionCardLook& look,
                QWidget* content = nullptr, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool hasHeader() const { return !m_title.isEmpty(); }
    QWidget* content() const { return m_content; }
    // The widget that holds the content (the content itself when it has no margins).
    QWidget* body() const { return m_body; }
    QColor color() const { return m_accent; }
    void setColor(const QColor& color);

protected:
    // For cards that flag a state of their own: a widget at the header's trailing end, the colour of
    // the divider, the ring's colour and width.
    void addHeaderItem(QWidget* item);
    void setDividerColor(const QColor& color);
    void setOutline(const QColor& color, double width);

    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QColor m_accent;
    double m_tileRadius;
    bool m_insetOutline;
    double m_outlineWidth = 1.0;
    SymbolLabel* m_tile = nullptr;
    QHBoxLayout* m_header = nullptr;
    Hairline* m_divider = nullptr;
    QWidget* m_body;
    QWidget* m_content;
};

}  // namespace quillmoor::ui
