#include "ui/WrappedText.h"

#include "records/WireText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

QStringList wrapLines(const QString& whole, const QFont& font, double width, int maxLines) {
    const QString text = wire::bounded(whole, maxLines == 1 ? wire::kShownLine : wire::kShownBlock);
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(font).elidedText(lines.last() + text.mid(consumed), Qt::ElideRight, width);
    return lines;
}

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

QString WrappedText::laidOut() const {
    return wire::bounded(m_text, m_maxLines == 1 ? wire::kShownLine : wire::kShownBlock);
}

QStringList WrappedText::linesFor(int width) const {
    const QFontMetricsF metrics(m_font);
    const double w = std::max(1, width);
    const QString text = laidOut();
    if (m_maxLines == 1)
        return {metrics.elidedText(text, Qt::ElideRight, w)};
    QStringList lines;
    QTextLayout layout(text, m_font);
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
        lines.append(text.mid(line.textStart(), line.textLength()));
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = metrics.elidedText(lines.last() + text.mid(consumed), Qt::ElideRight, w);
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
    for (const QString& part : laidOut().split(QLatin1Char('\n')))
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
        p.drawText(QRectF(0, y, width(), lineHeight), int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine,
                   wire::isolated(line));
        y += lineHeight + m_lineSpacing;
    }
}

}  // namespace quillmoor::ui
