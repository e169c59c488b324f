#pragma once
// The layout the demo's list tabs share: a header with the title over the count of the whole sample
// list, a search bar, optionally a band of status chips, a hairline, and a scrolling column of row
// cards 8 apart. The column keeps room for its first two cards, or for as much as the page around the
// demo shows at once: where the sheet is lower than that under the header, search and chips, the page
// scrolls and nothing is squeezed. Rows are made once for the whole sample list; a change of search or
// filter shows the matching rows at once. The first showing plays the entrance: header, search and
// chips fade in, then the cards fade in and rise 12 points one after another. A clicked row opens its
// detail sheet; closing the sheet clears the selection.

#include <QList>
#include <QStringList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "records/Color.h"

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace quillmoor::demo {

class DemoFilterChip;
class DemoRowCard;
class DemoSearchBar;

class DemoListScreen : public QWidget {
    Q_OBJECT
public:
    QLineEdit* searchField() const;
    QAbstractButton* clearSearchButton() const;
    QString countText() const { return m_count; }
    // The row cards in list order, and those shown now.
    const QList<DemoRowCard*>& rows() const { return m_rows; }
    QList<DemoRowCard*> shownRows() const;
    QList<DemoFilterChip*> chips() const { return m_chips; }
    // The sheet of the selected record while one is open.
    QDialog* openSheet() const { return m_sheet.data(); }
    std::optional<QUuid> selectedId() const { return m_selected; }

protected:
    DemoListScreen(const QString& title, const QString& count, const QString& placeholder, const QColor& tint,
                   QWidget* parent);

    QString searchText() const;
    // Adds the status chips below the search bar: "All" (square.stack, in `allColor`) and one chip
    // per status with its symbol and colour, on the surface colour when `onSurface`. Choosing a chip
    // sets the status filter (the selected status again returns to All) and refilters.
    void addStatusChips(const QColor& allColor, const QStringList& statuses, const std::function<Color(QStringView)>& color,
                        const std::function<QString(QStringView)>& icon, bool onSurface);
    const std::optional<QString>& statusFilter() const { return m_statusFilter; }
    // Appends a row for the record `id`; a click asks makeSheet for its detail sheet.
    void addRow(DemoRowCard* row, const QUuid& id);
    // Shows exactly the rows of these records, in list order.
    void showOnly(const QList<QUuid>& ids);

    virtual void refilter() = 0;
    virtual QDialog* makeSheet(const QUuid& id) = 0;

    void showEvent(QShowEvent* event) override;

private:
    static constexpr qsizetype kRowsAlwaysRoomFor = 2;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keepRoomForRows();
    void open(const QUuid& id);
    void setStatusFilter(const std::optional<QString>& status);

    QString m_count;
    QVBoxLayout* m_root;
    DemoSearchBar* m_search;
    QWidget* m_header;
    QWidget* m_searchBox;
    QWidget* m_chipBand = nullptr;
    QWidget* m_listWidget;
    QVBoxLayout* m_list;
    QScrollArea* m_listArea;
    QPointer<QWidget> m_pageView;
    QList<DemoRowCard*> m_rows;
    QList<QUuid> m_ids;
    QList<DemoFilterChip*> m_chips;
    QPointer<QDialog> m_sheet;
    std::optional<QUuid> m_selected;
    std::optional<QString> m_statusFilter;
    QStringList m_statuses;
    bool m_appeared = false;
};

}  // namespace quillmoor::demo
