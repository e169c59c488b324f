/*
 * Serves as the base widget of the demo's list tabs. It builds the header, search bar, hairline
 * and a scrolling column, and hands rows and filtering to subclasses through addRow, showOnly,
 * refilter and makeSheet. Search edits and chip clicks both end in the subclass's refilter, which
 * is expected to call showOnly. Row clicks go through open to makeSheet. The first show finds any
 * enclosing scroll page, keeps the list tall enough for its first rows from then on, and plays the
 * entrance animations.
 */
#include "demo/DemoListScreen.h"

#include "demo/DemoFilterChip.h"
#include "demo/DemoHorizontalBand.h"
#include "demo/DemoListHeader.h"
#include "demo/DemoRowCard.h"
#include "demo/DemoSearchBar.h"
#include "demo/DemoStyle.h"
#include "records/Theme.h"
#include "ui/Hairline.h"
#include "ui/KeyboardFocus.h"
#include "ui/Reveal.h"
#include "viewmodels/DemoLogic.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::demo {

DemoListScreen::DemoListScreen(const QString& title, const QString& count, const QString& placeholder,
                               const QColor& tint, QWidget* parent)
    : QWidget(parent), m_count(count), m_root(new QVBoxLayout(this)) {
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    m_header = new DemoListHeader(title, count, this);
    m_root->addWidget(m_header);
    m_search = new DemoSearchBar(placeholder, tint);
    m_searchBox = padded(m_search, 16, 0, 16, 8, this);
    m_root->addWidget(m_searchBox);
    m_root->addWidget(new ui::Hairline(this));
    m_listWidget = new QWidget;
    m_list = new QVBoxLayout(m_listWidget);
    // The column ends in a stretch, so cards pack at the top; addRow inserts each card before that
    // stretch.
    m_list->setContentsMargins(16, 16, 16, 56);
    m_list->setSpacing(8);
    m_list->addStretch(1);
    m_listArea = makeScrollArea(m_listWidget, this);
    m_root->addWidget(m_listArea, 1);
    // The rows are this screen's page: the keys that no control takes (the search field's Up, Down and
    // page keys) move them, also where a page around the demo scrolls (a short sheet).
    ui::setKeyPage(this, m_listArea);
    // The connection fires only on later edits, after construction, when the subclass's refilter
    // is in place.
    connect(m_search, &DemoSearchBar::textChanged, this, [this] { refilter(); });
}

QLineEdit* DemoListScreen::searchField() const { return m_search->field(); }
QAbstractButton* DemoListScreen::clearSearchButton() const { return m_search->clearButton(); }
QString DemoListScreen::searchText() const { return m_search->field()->text(); }

// Chip order is fixed here: m_chips[0] is All and m_chips[i + 1] belongs to statuses[i].
// setStatusFilter relies on that pairing.
void DemoListScreen::addStatusChips(const QColor& allColor, const QStringList& statuses,
                                    const std::function<Color(QStringView)>& color,
                                    const std::function<QString(QStringView)>& icon, bool onSurface) {
    m_statuses = statuses;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(8);
    auto* all = new DemoFilterChip(QStringLiteral("All"), QStringLiteral("square.stack"), allColor, content);
    all->setSelected(true);
    connect(all, &QAbstractButton::clicked, this, [this] { setStatusFilter(std::nullopt); });
    m_chips.append(all);
    row->addWidget(all);
    for (const QString& status : statuses) {
        auto* chip = new DemoFilterChip(status, icon(status), qcolor(color(status)), content);
        connect(chip, &QAbstractButton::clicked, this,
                [this, status] { setStatusFilter(toggledDemoStatusFilter(m_statusFilter, status)); });
        m_chips.append(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
    m_chipBand = new DemoHorizontalBand(content, onSurface, this);
    // The band goes right after the search box, so it sits between the search bar and the
    // hairline.
    m_root->insertWidget(m_root->indexOf(m_searchBox) + 1, m_chipBand);
}

// For example, with statuses {"Open", "Done"} and status "Done", only m_chips[2] is selected; with
// nullopt, only All is. This is reached only from chip clicks, so the chips exist.
void DemoListScreen::setStatusFilter(const std::optional<QString>& status) {
    m_statusFilter = status;
    m_chips[0]->setSelected(!status);
    for (qsizetype i = 0; i < m_statuses.size(); ++i)
        m_chips[i + 1]->setSelected(status && *status == m_statuses[i]);
    refilter();
}

// m_rows and m_ids are parallel lists, appended together; showOnly pairs them by index. Only the
// first kRowsAlwaysRoomFor rows change the reserved height, so later rows skip the recalculation.
void DemoListScreen::addRow(DemoRowCard* row, const QUuid& id) {
    row->setParent(m_listWidget);
    row->finishContent();
    m_list->insertWidget(m_list->count() - 1, row);
    m_rows.append(row);
    m_ids.append(id);
    connect(row, &QAbstractButton::clicked, this, [this, id] { open(id); });
    if (m_rows.size() <= kRowsAlwaysRoomFor)
        keepRoomForRows();
}

// For example, a top margin of 16, rows of 70 and 80, and spacing 8 give 16 + 70 + 8 + 80 = 174. A
// page view 150 high lowers that to 150. The bottom margin is not counted.
void DemoListScreen::keepRoomForRows() {
    // The list fills what the header, search field and chips leave, but never less than its first two
    // rows: on a lower sheet the page around the demo scrolls instead (ui::pageWhereShort). Nor more
    // than that page shows at once, so the whole list can be brought into view.
    int least = m_list->contentsMargins().top();
    for (qsizetype i = 0; i < std::min(m_rows.size(), kRowsAlwaysRoomFor); ++i)
        least += m_rows[i]->sizeHint().height() + (i > 0 ? m_list->spacing() : 0);
    if (m_pageView)
        least = std::min(least, m_pageView->height());
    m_listArea->setMinimumHeight(least);
}

// The filter watches only the page viewport it was installed on, so a resized page recomputes the
// reserved height.
bool DemoListScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pageView && event->type() == QEvent::Resize)
        keepRoomForRows();
    return QWidget::eventFilter(watched, event);
}

// Rows are only hidden or shown, never moved, so list order stays. Each row does a linear search
// of ids.
void DemoListScreen::showOnly(const QList<QUuid>& ids) {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setVisible(ids.contains(m_ids[i]));
}

// isHidden reflects setVisible even before the screen is on screen, which isVisible would not.
QList<DemoRowCard*> DemoListScreen::shownRows() const {
    QList<DemoRowCard*> shown;
    for (DemoRowCard* row : m_rows) {
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

// Clicks while a sheet is showing are ignored. If makeSheet returns null, nothing is selected.
void DemoListScreen::open(const QUuid& id) {
    if (m_sheet && m_sheet->isVisible())
        return;
    QDialog* sheet = makeSheet(id);
    if (!sheet)
        return;
    m_selected = id;
    m_sheet = sheet;
    // The selection clears on any finish. m_sheet is cleared only if it still points at this
    // sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        m_selected.reset();
        if (m_sheet == sheet)
            m_sheet = nullptr;
    });
    sheet->open();
}

// m_appeared limits the page search and the entrance to the first show.
void DemoListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    // The view of the page around the demo, where there is one.
    for (QWidget* w = parentWidget(); w && !m_pageView; w = w->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(w); page && page->widget() && page->widget()->isAncestorOf(this)) {
            m_pageView = page->viewport();
            m_pageView->installEventFilter(this);
            keepRoomForRows();
        }
    auto* top = new ui::Reveal(this);
    for (QWidget* w : {m_header, m_searchBox, m_chipBand}) {
        if (w)
            top->add(w, {0.05, 0.0, 1.0});
    }
    top->start({0.55, 0.8});
    auto* cards = new ui::Reveal(this);
    int position = 0;
    // Only shown rows animate. Their first value grows by 0.04 per shown card (0.05, 0.09, 0.13,
    // …), so hidden rows leave no gap in the sequence.
    for (DemoRowCard* row : m_rows) {
        if (!row->isHidden())
            cards->add(row, {0.05 + 0.04 * position++, 12.0, 1.0});
    }
    cards->start({0.5, 0.8});
}

}  // namespace quillmoor::demo

#include "moc_DemoListScreen.cpp"
