/*
 * Lays out in one row a symbol, the wrapping message and, where the look has a close frame, a
 * close button, and paints the rounded tint and ring behind them. The close button's click is
 * forwarded as dismissed(), and setText only replaces the text widget's contents.
 */
#include "ui/MessageBanner.h"

#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quillmoor::ui {

MessageBanner::MessageBanner(const MessageBannerLook& look, QWidget* parent) : QWidget(parent), m_look(look) {
    // The banner paints only its rounded shape, so no background is filled in first and what lies
    // outside that shape shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.margins);
    row->setSpacing(8);
    row->addWidget(new SymbolLabel(look.symbol, look.symbolSize, look.accent, this), 0, Qt::AlignVCenter);
    // An invalid textColor falls back to the accent, as the close button's colour does below.
    m_text = new WrappedText(QString(), typeface(12), look.textColor.isValid() ? look.textColor : look.accent, 0,
                             Qt::AlignLeft | Qt::AlignVCenter, this);
    m_text->setSelectable(look.selectable);
    // This is the only stretching item: the text takes all spare width, and the symbol and close
    // button keep their own.
    row->addWidget(m_text, 1);
    // With an empty closeFrame no button is made, so m_close stays null and closeButton() returns
    // null.
    if (!look.closeFrame.isEmpty()) {
        m_close = new SymbolButton(QStringLiteral("xmark"), look.closeSize,
                                   look.closeColor.isValid() ? look.closeColor : look.accent, look.closeFrame, this);
        m_close->setAccessibleName(look.closeName);
        // Clearing the button's cursor makes it inherit its parent's cursor instead.
        if (!look.closePointingHand)
            m_close->unsetCursor();
        row->addWidget(m_close, 0, Qt::AlignVCenter);
        connect(m_close, &QAbstractButton::clicked, this, &MessageBanner::dismissed);
    }
}

void MessageBanner::setText(const QString& text) {
    m_text->setText(text);
}
QString MessageBanner::text() const { return m_text->text(); }
QAbstractButton* MessageBanner::closeButton() const { return m_close; }

void MessageBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The tint is always the accent at 10 %; only the ring's opacity comes from the look.
    const QColor fill = withOpacity(m_look.accent, 0.1);
    const QColor ring = withOpacity(m_look.accent, m_look.ringOpacity);
    if (m_look.insetOutline)
        fillOutlined(p, QRectF(rect()), m_look.radius, fill, ring);
    else
        fillRounded(p, QRectF(rect()), m_look.radius, fill, ring);
}

}  // namespace quillmoor::ui

#include "moc_MessageBanner.cpp"
