/*
 * Builds the window-modal detail sheet. A title-bar grid holds the close button, the centred title
 * and a trailing slot. Below it, a scroll area wraps the column that callers fill through
 * column(). paintEvent fills the theme background, then lays the radial glow over it. The sheet
 * deletes itself on close.
 */
#include "demo/DemoDetailSheet.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Palette.h"
#include "ui/SheetFit.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::demo {

DemoDetailSheet::DemoDetailSheet(const QString& title, QColor glow, double glowRadius, QWidget* parent)
    : QDialog(parent), m_title(title), m_glow(std::move(glow)), m_glowRadius(glowRadius) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qcolor(Theme::background()));
    setPalette(pal);
    setMinimumSize(360, 420);
    // The size comes from the parent's window less 20, clamped to 360–460 wide and 420–720 high. A
    // 1000 × 600 window gives 460 × 580. Without a parent the room is 480 × 680, which gives 460 ×
    // 660.
    const QSize room = parent && parent->window() ? parent->window()->size() : QSize(480, 680);
    ui::fitToScreen(this, QSize(std::min(460, std::max(360, room.width() - 20)), std::min(720, std::max(420, room.height() - 20))));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QWidget(this);
    auto* bar = new QGridLayout(m_bar);
    bar->setContentsMargins(14, 12, 14, 8);
    // Columns 0 and 2 stretch equally, so the title in column 1 stays centred however wide the
    // close button and the trailing item are.
    bar->setColumnStretch(0, 1);
    bar->setColumnStretch(2, 1);
    m_close = demoCloseButton(m_bar);
    bar->addWidget(m_close, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* titleLabel = makeLabel(title, demoFont(13, QFont::DemiBold), qcolor(Theme::textPrimary()), m_bar);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    bar->addWidget(titleLabel, 0, 1, Qt::AlignCenter);
    column->addWidget(m_bar);

    m_columnWidget = new QWidget;
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_scroll = makeScrollArea(m_columnWidget, this);
    column->addWidget(m_scroll, 1);
    // The close button rejects the dialog, which closes it and, through WA_DeleteOnClose, deletes
    // it.
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // Opens with no control focused (the sheet itself holds the focus): a Space scrolls the page
    // rather than closing the sheet unseen, and Tab starts at the close button, with its ring.
    setFocus(Qt::OtherFocusReason);
}

void DemoDetailSheet::setTrailingItem(QWidget* item) {
    // The item is reparented into the bar and placed in the right-hand stretching column, against
    // its trailing edge.
    item->setParent(m_bar);
    static_cast<QGridLayout*>(m_bar->layout())->addWidget(item, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
}

void DemoDetailSheet::setGlow(QColor glow) {
    m_glow = std::move(glow);
    update();
}

void DemoDetailSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qcolor(Theme::background()));
    // The glow is centred on the middle of the top edge and fades to transparent at m_glowRadius;
    // beyond that the plain background shows.
    QRadialGradient gradient(QPointF(width() / 2.0, 0.0), m_glowRadius);
    gradient.setColorAt(0.0, m_glow);
    gradient.setColorAt(1.0, ui::withOpacity(m_glow, 0.0));
    p.fillRect(rect(), gradient);
}

}  // namespace quillmoor::demo

#include "moc_DemoDetailSheet.cpp"
