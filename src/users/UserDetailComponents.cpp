#include "users/UserDetailComponents.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/DropShadow.h"
#include "ui/Presence.h"
#include "ui/Switch.h"
#include "ui/Symbols.h"
#include "users/UserStyle.h"
#include "ui/Labels.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

using ui::makeLabel;

double mix(double a, double b, double t) { return a + (b - a) * t; }
QColor mixColor(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)),
                            float(mix(a.blueF(), b.blueF(), t)), float(mix(a.alphaF(), b.alphaF(), t)));
}

// The card's shadow at hover amount 0 … 1: from (black 0.2, radius 12, y 5) to (black 0.35, radius 24, y 10).
// The radius moves in whole points so that the blurred silhouettes stay few.
ui::ShadowSpec cardShadow(double hover) {
    const double h = std::clamp(hover, 0.0, 1.0);
    return {ui::black(0.2 + 0.15 * h), std::round(12.0 + 12.0 * h), QPointF(0, 5.0 + 5.0 * h)};
}

// Room around the painted card for its hover growth (1.005 about the centre adds a little over a point
// per side at the screen's widest cards).
constexpr int kHoverRoom = 2;

}  // namespace

// WrappedText -------------------------------------------------------------------------------------

WrappedText::WrappedText(const QString& text, QFont font, QColor color, int maxLines, Qt::Alignment alignment,
                         QWidget* parent)
    : QWidget(parent), m_text(text), m_font(std::move(font)), m_color(std::move(color)), m_maxLines(maxLines),
      m_alignment(alignment) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QStringList WrappedText::linesFor(int width) const {
    const QFontMetricsF metrics(m_font);
    const double w = std::max(1, width);
    if (m_maxLines == 1)
        return {metrics.elidedText(m_text, Qt::ElideRight, w)};
    QStringList lines;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    while (m_maxLines <= 0 || lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(w);
        lines.append(m_text.mid(line.textStart(), line.textLength()));
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < m_text.size() && !lines.isEmpty())
        lines.last() = metrics.elidedText(lines.last() + m_text.mid(consumed), Qt::ElideRight, w);
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QChar::LineSeparator) || line.endsWith(QLatin1Char('\n')))
            line.chop(1);
    }
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

int WrappedText::heightForWidth(int width) const {
    const double lineHeight = QFontMetricsF(m_font).height();
    const qsizetype n = linesFor(width).size();
    return int(std::ceil(n * lineHeight + (n - 1) * m_lineSpacing));
}

QSize WrappedText::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    double widest = 0.0;
    for (const QString& part : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    const int w = int(std::ceil(widest)) + 1;
    return {w, heightForWidth(w)};
}

QSize WrappedText::minimumSizeHint() const {
    return {m_maxLines == 1 ? 10 : 40, int(std::ceil(QFontMetricsF(m_font).height()))};
}

void WrappedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_font);
    p.setPen(m_color);
    const double lineHeight = QFontMetricsF(m_font).height();
    const QStringList shown = linesFor(width());
    const double total = shown.size() * lineHeight + (shown.size() - 1) * m_lineSpacing;
    double y = (m_alignment & Qt::AlignVCenter) ? (height() - total) / 2.0 : 0.0;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString& line : shown) {
        p.drawText(QRectF(0, y, width(), lineHeight), int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        y += lineHeight + m_lineSpacing;
    }
}

// ProCard -----------------------------------------------------------------------------------------

ProCard::ProCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(title), m_content(content), m_hover(new ui::AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, [this](double value) {
        if (m_shadow)
            m_shadow->setSpec(cardShadow(value));
        update();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kHoverRoom, kHoverRoom, kHoverRoom, kHoverRoom);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* tile = new ui::SymbolLabel(icon, 12, purple(), header);
    tile->setFixedSize(28, 28);
    tile->setObjectName(QStringLiteral("cardIconTile"));
    row->addWidget(tile);
    QFont titleFont = typeface(13, QFont::Bold);
    titleFont.setCapitalization(QFont::AllUppercase);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    row->addWidget(makeLabel(title, titleFont, textSecondary(), header));
    row->addStretch(1);
    column->addWidget(header);
    auto* divider = new RowDivider(this);
    column->addWidget(divider);
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 0, 16, 16);
    bodyLayout->setSpacing(0);
    content->setParent(body);
    bodyLayout->addWidget(content);
    column->addWidget(body);
}

void ProCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        delete m_shadow;
        m_shadow = nullptr;
        if (parentWidget())
            m_shadow = ui::DropShadow::attach(this, cardShadow(m_hover->value()), 24.0);
    }
    QWidget::changeEvent(event);
}

void ProCard::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover->animateTo(hovering ? 1.0 : 0.0, 0.2, ui::easeInOut());
}

void ProCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void ProCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void ProCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Hovering lifts the card: it grows by half a percent about its centre (its content stays put).
    const QRectF card = QRectF(rect()).adjusted(kHoverRoom, kHoverRoom, -kHoverRoom, -kHoverRoom);
    const double scale = 1.0 + 0.005 * std::clamp(m_hover->value(), 0.0, 1.0);
    const QSizeF grown = card.size() * scale;
    fillRounded(p, QRectF(card.center() - QPointF(grown.width(), grown.height()) / 2, grown), 24.0, surface(),
                hairline());
    // The icon tile behind the header symbol.
    if (auto* tile = findChild<QWidget*>(QStringLiteral("cardIconTile"))) {
        const QRectF r(tile->mapTo(this, QPoint(0, 0)), QSizeF(tile->size()));
        fillRounded(p, r, 10.0, purple(0.12));
    }
}

// ProInfoRow --------------------------------------------------------------------------------------

ProInfoRow::ProInfoRow(const QString& icon, const QString& label, const QString& value, QColor color, QWidget* parent)
    : QWidget(parent),
      m_label(makeLabel(label, typeface(13, QFont::Medium), textTertiary(), this)),
      m_value(new WrappedText(value, typeface(13), textPrimary(), 2, Qt::AlignRight | Qt::AlignVCenter, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(16);
    auto* symbol = new ui::SymbolLabel(icon, 13, color, this);
    symbol->setFixedWidth(20);
    row->addWidget(symbol);
    m_label->setFixedWidth(72);
    row->addWidget(m_label);
    row->addStretch(1);
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_value, 100);
}

void ProInfoRow::setValue(const QString& value) { m_value->setText(value); }
QString ProInfoRow::label() const { return m_label->text(); }
QString ProInfoRow::value() const { return m_value->text(); }

// ProToggleRow ------------------------------------------------------------------------------------

ProToggleRow::ProToggleRow(const QString& icon, const QString& label, QColor activeColor, QWidget* parent)
    : QWidget(parent),
      m_activeColor(std::move(activeColor)),
      m_tile(new QWidget(this)),
      m_icon(icon),
      m_tileOn(new ui::AnimatedValue(0.0, this)),
      m_label(makeLabel(label, typeface(14, QFont::DemiBold), textPrimary(), this)),
      m_description(makeLabel(QString(), typeface(11), textTertiary(), this)),
      m_switch(new ui::Switch(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(16);
    m_tile->setFixedSize(34, 34);
    m_tile->installEventFilter(this);
    row->addWidget(m_tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_label);
    texts->addWidget(m_description);
    row->addLayout(texts);
    row->addStretch(1);
    m_switch->setTint(m_activeColor);
    m_switch->setAccessibleName(label);
    row->addWidget(m_switch);
    connect(m_tileOn, &ui::AnimatedValue::valueChanged, m_tile, qOverload<>(&QWidget::update));
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool wanted) {
        if (m_onChange)
            m_onChange(wanted);
        // Whatever the owner made of it, the switch shows the owner's state.
        if (m_readBack)
            m_switch->setChecked(m_readBack());
    });
}

void ProToggleRow::setState(bool isOn, const QString& description, bool isDisabled) {
    // Only clicks report a change (`clicked`), so setting the state here reports nothing.
    if (m_switch->isChecked() != isOn)
        m_switch->setChecked(isOn);
    m_tileOn->animateTo(isOn ? 1.0 : 0.0, 0.2);
    m_description->setText(description);
    m_switch->setEnabled(!isDisabled);
}

bool ProToggleRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tile && event->type() == QEvent::Paint) {
        QPainter p(m_tile);
        const QColor color = mixColor(textTertiary(), m_activeColor, std::clamp(m_tileOn->value(), 0.0, 1.0));
        fillRounded(p, m_tile->rect(), 10.0, ui::withOpacity(color, 0.1));
        QFont f = ui::Symbols::font(14);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(color);
        p.drawText(m_tile->rect(), Qt::AlignCenter, ui::Symbols::text(m_icon));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString ProToggleRow::label() const { return m_label->text(); }
QString ProToggleRow::description() const { return m_description->text(); }
bool ProToggleRow::isOn() const { return m_switch->isChecked(); }

// StatPill ----------------------------------------------------------------------------------------

StatPill::StatPill(const QString& value, const QString& label, const QString& icon, QWidget* parent)
    : QWidget(parent),
      m_icon(new ui::SymbolLabel(icon, 11, textTertiary(), this)),
      m_value(new WrappedText(value, typeface(13, QFont::DemiBold), textPrimary(), 1, Qt::AlignHCenter | Qt::AlignVCenter, this)),
      m_label(makeLabel(label, typeface(10), textTertiary(), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_value->setFixedHeight(int(std::ceil(QFontMetricsF(typeface(13, QFont::DemiBold)).height())));
    column->addWidget(m_value);
    m_label->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString StatPill::value() const { return m_value->text(); }
QString StatPill::label() const { return m_label->text(); }
QString StatPill::icon() const { return m_icon->name(); }

// FeedbackBanner ----------------------------------------------------------------------------------

FeedbackBanner::FeedbackBanner(bool isError, QWidget* parent)
    : QWidget(parent),
      m_isError(isError),
      m_message(makeLabel(QString(), typeface(12), isError ? red() : green(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    m_presence = new ui::Presence(this, ui::PresenceLook{true, 1.0, 0.35, ui::easeInOut()});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* symbol = new ui::SymbolLabel(isError ? u"exclamationmark.circle" : u"checkmark.circle", 13,
                                       isError ? red() : green(), this);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
}

void FeedbackBanner::setMessage(const QString& message) { m_message->setText(message); }
QString FeedbackBanner::message() const { return m_message->text(); }
void FeedbackBanner::setShown(bool shown) { m_presence->setShown(shown); }
bool FeedbackBanner::isShown() const { return m_presence->isShown(); }

void FeedbackBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor accent = m_isError ? red() : green();
    fillRounded(p, rect(), 10.0, ui::withOpacity(accent, 0.1), ui::withOpacity(accent, 0.25));
}

// RowDivider --------------------------------------------------------------------------------------

RowDivider::RowDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), hairline());
    p.fillRect(rect(), ui::white(0.06));
}

// RoleBadge ---------------------------------------------------------------------------------------

RoleBadge::RoleBadge(UserType type, QWidget* parent) : QWidget(parent), m_type(type) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString RoleBadge::label() const { return roleLook(m_type).label; }

QSize RoleBadge::sizeHint() const {
    const QSizeF s = roleBadgeSize(m_type);
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void RoleBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRoleBadge(p, QPointF(0, 0), m_type);
}

}  // namespace quillmoor::users
