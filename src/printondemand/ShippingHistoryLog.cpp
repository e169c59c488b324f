/*
 * Lists the order's progress on a rounded surface card: a fixed title, then one row for each step
 * from the first up to the order's current status in m_steps, each with a colour dot, the step
 * text and the order's last-update time. setOrder swaps in the new order and rebuild() deletes the
 * old rows before adding new ones, so rows never pile up; rowTitles returns the texts of the rows
 * built.
 */
#include "printondemand/ShippingHistoryLog.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::printondemand {

ShippingHistoryLog::ShippingHistoryLog(const PrintondemandOrder& order, QList<PrintondemandOrderStatus> steps,
                                       QWidget* parent)
    : QWidget(parent), m_order(order), m_steps(std::move(steps)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Shipping History"), this);
    title->setFont(ui::Fonts::font(ui::TextStyle::Headline, QFont::DemiBold));
    m_column->addWidget(title);
    rebuild();
}

void ShippingHistoryLog::setOrder(const PrintondemandOrder& order) {
    m_order = order;
    rebuild();
}

QStringList ShippingHistoryLog::rowTitles() const { return m_titles; }

void ShippingHistoryLog::rebuild() {
    // Only the rows are deleted; the title is not in m_rowWidgets and stays first in the column.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_titles.clear();
    // With no steps, only the title shows.
    if (m_steps.isEmpty())
        return;
    // Rows up to and including the current step, capped at the step count: a current status at
    // index 2 gives 3 rows. A result below 0 leaves the loop empty.
    const int shown = std::min<int>(stepIndex(m_steps, m_order.status) + 1, int(m_steps.size()));
    // The same time is shown on every row, since only the order's last update is known here.
    const QString time = abbreviatedDateTime(m_order.updatedAt);
    for (int i = 0; i < shown; ++i) {
        const PrintondemandOrderStatus step = m_steps[i];
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* dot = new QLabel(row);
        dot->setFixedSize(8, 8);
        // An 8 x 8 label with a 4 px radius draws as a filled circle in the step's colour.
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(statusColor(step).name()));
        layout->addWidget(dot);
        auto* text = new QLabel(rawValue(step), row);
        text->setFont(ui::Fonts::font(ui::TextStyle::Subheadline));
        layout->addWidget(text);
        layout->addStretch(1);
        auto* when = new QLabel(time, row);
        when->setFont(ui::Fonts::font(ui::TextStyle::Caption2));
        QPalette pal = when->palette();
        pal.setColor(QPalette::WindowText, themeColor(Theme::textTertiary()));
        when->setPalette(pal);
        layout->addWidget(when);
        m_column->addWidget(row);
        m_rowWidgets.append(row);
        m_titles.append(rawValue(step));
    }
}

void ShippingHistoryLog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Paints the 24 px rounded surface behind the child rows.
    p.fillPath(ui::roundedRectPath(rect(), 24), themeColor(Theme::surface()));
}

}  // namespace quillmoor::printondemand

#include "moc_ShippingHistoryLog.cpp"
