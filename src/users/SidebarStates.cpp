/*
 * Implements the header's user count pill, a capsule text button, and the empty and failed-fetch
 * views of the users list. CountPill keeps the previous and current counts and an animated value
 * running from 0 to 1. Both its size hint and its painting read that value, so the pill's width
 * eases between the two numbers while the old number fades out and the new one fades in. Each
 * state view stacks a symbol, a text and a CapsuleTextButton in a column pinned to the top, and
 * re-emits the button's click as its own signal (clearFilters or retry).
 */
#include "users/SidebarStates.h"

#include "ui/AnimatedValue.h"
#include "ui/Cursor.h"
#include "ui/Symbols.h"
#include "users/UserStyle.h"
#include "viewmodels/UserListLogic.h"
#include "ui/Labels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

namespace quillmoor::users {

namespace {

using ui::makeLabel;

}  // namespace

// CountPill ---------------------------------------------------------------------------------------

namespace {
// std::to_string gives only ASCII digits and an optional minus sign, so the Latin-1 conversion is
// exact.
QString countString(int count) { return QString::fromLatin1(std::to_string(count)); }
}  // namespace

// Starting at 1.0 means a pill that has never changed paints only the current count at full
// opacity.
CountPill::CountPill(QWidget* parent) : QWidget(parent), m_change(new ui::AnimatedValue(1.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each animation step changes the size hint, so updateGeometry makes the layout ask for the
    // width again; update alone would repaint at the old width.
    connect(m_change, &ui::AnimatedValue::valueChanged, this, [this] {
        updateGeometry();
        update();
    });
}

QString CountPill::text() const { return countString(m_count); }

void CountPill::setCount(int count) {
    // An unchanged count returns early, so the animation does not restart and cross-fade a number
    // into itself.
    if (count == m_count)
        return;
    m_previousCount = m_count;
    m_count = count;
    // The pill eases to its new width while the numbers cross-fade.
    m_change->setValue(0.0);
    // Resetting to 0 first makes the blend start fully on m_previousCount. A change that arrives
    // mid-animation therefore restarts from the count that was current, not from the blended look.
    m_change->animateTo(1.0, 0.2);
    updateGeometry();
    update();
}

// Left padding 10, the glyph, a gap of 5, the number, then right padding 10. This must match the
// offsets paintEvent uses. For example, a glyph of 13 and a number 20 wide give 58.
double CountPill::widthFor(int count) const {
    const double glyph = ui::Symbols::glyphPixelSize(11);
    return 10 + glyph + 5 + textWidth(roundedFont(14, QFont::Bold), countString(count)) + 10;
}

QSize CountPill::sizeHint() const {
    const QFont number = roundedFont(14, QFont::Bold);
    const double glyph = ui::Symbols::glyphPixelSize(11);
    const double p = std::clamp(m_change->value(), 0.0, 1.0);
    // Linear blend of the two widths: 58 before, 66 after and p = 0.5 give 62. The clamp keeps the
    // width between the two.
    const double w = widthFor(m_previousCount) + (widthFor(m_count) - widthFor(m_previousCount)) * p;
    // The taller of the glyph and the number's line, plus 6 above and 6 below.
    const double h = std::max(glyph, QFontMetricsF(number).height()) + 12;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void CountPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    fillRounded(p, r, capsuleRadius(r), purple(0.12), purple(0.3));
    const double glyph = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(p, QRectF(10, 0, glyph, r.height()), u"person.2.fill", purple(), 11);
    // Starts at the same x that widthFor counts, so the number falls inside the width reserved for
    // it.
    const QRectF numberRect(10 + glyph + 5, 0, r.width(), r.height());
    const double change = std::clamp(m_change->value(), 0.0, 1.0);
    // At rest (change 1) the old number is skipped. During the fade the two opacities add up to 1.
    if (change < 1.0) {
        p.setOpacity(1.0 - change);
        paintLine(p, numberRect, countString(m_previousCount), roundedFont(14, QFont::Bold), textPrimary());
    }
    p.setOpacity(change);
    paintLine(p, numberRect, text(), roundedFont(14, QFont::Bold), textPrimary());
}

// CapsuleTextButton -------------------------------------------------------------------------------

CapsuleTextButton::CapsuleTextButton(const QString& text, QColor color, QWidget* parent)
    : QAbstractButton(parent), m_color(std::move(color)) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

QSize CapsuleTextButton::sizeHint() const {
    const QFont f = typeface(13, QFont::DemiBold);
    // 16 on each side of the text and 8 above and below its line.
    return {int(std::ceil(textWidth(f, text()) + 32)), int(std::ceil(QFontMetricsF(f).height() + 16))};
}

void CapsuleTextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The tint deepens from 0.1 to 0.18 while the button is held down.
    fillRounded(p, r, capsuleRadius(r), ui::withOpacity(m_color, isDown() ? 0.18 : 0.1), ui::withOpacity(m_color, 0.3));
    paintLine(p, r, text(), typeface(13, QFont::DemiBold), m_color, Qt::AlignCenter);
}

// EmptyStateView ----------------------------------------------------------------------------------

EmptyStateView::EmptyStateView(QWidget* parent)
    : QWidget(parent),
      m_symbol(new ui::SymbolLabel(u"person.3", 40, textTertiary(0.5), this)),
      m_title(makeLabel(QStringLiteral("No users yet"), typeface(16, QFont::DemiBold), textTertiary(), this)),
      m_clear(new CapsuleTextButton(QStringLiteral("Clear filters"), purple(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    // The fixed top margin and the trailing stretch keep the three parts near the top instead of
    // centred in a tall body.
    layout->setContentsMargins(0, 60, 0, 60);
    layout->setSpacing(16);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_clear, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The view clears nothing itself; the owner handles clearFilters.
    connect(m_clear, &QAbstractButton::clicked, this, &EmptyStateView::clearFilters);
}

// The symbol and the title both come from UserListLogic given the search text. Whether "Clear
// filters" shows is left to the caller.
void EmptyStateView::setState(const QString& searchText, bool showClear) {
    m_symbol->setName(UserListLogic::emptySymbol(searchText));
    m_title->setText(UserListLogic::emptyTitle(searchText));
    m_clear->setVisible(showClear);
}

QString EmptyStateView::title() const { return m_title->text(); }
QString EmptyStateView::symbol() const { return m_symbol->name(); }
// Returned top to bottom, in layout order.
QList<QWidget*> EmptyStateView::revealParts() const { return {m_symbol, m_title, m_clear}; }

// ErrorStateView ----------------------------------------------------------------------------------

ErrorStateView::ErrorStateView(QWidget* parent)
    : QWidget(parent),
      m_message(makeLabel(QString(), typeface(13), textSecondary(), this)),
      m_retry(new CapsuleTextButton(QStringLiteral("Retry"), purple(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* symbol = new ui::SymbolLabel(u"exclamationmark.triangle", 40, red(0.7), this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The fixed width gives the wrapped label a known width, which setMessage needs to measure its
    // height.
    m_message->setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 60, 16, 60);
    layout->setSpacing(16);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_retry, &QAbstractButton::clicked, this, &ErrorStateView::retry);
}

void ErrorStateView::setMessage(const QString& message) {
    m_message->setText(message);
    // Fixing the height to what the wrapped text needs at the fixed 260 width makes the layout
    // reserve every line of a long message.
    m_message->setFixedHeight(m_message->heightForWidth(m_message->width()));
}
QString ErrorStateView::message() const { return m_message->text(); }

}  // namespace quillmoor::users
