#pragma once
// The scaffold of a list screen (orders, print orders, catalogue), top to bottom:
// - where the screen has one, its toolbar row (a back button at the leading edge);
// - the header: the title over the count text, then the refresh button (a surface-filled circle
//   whose symbol turns in the accent while a refresh runs) and the screen's own buttons;
// - the search field, and the band of chips when the screen has chips;
// - the "Refreshing…" strip (while a load runs over rows already shown) and the error banner, each
//   coming in from the top edge while fading in and leaving the same way;
// - the content: exactly one of the first-load spinner, the empty state, the no-match state and
//   the list (ListContent), the list dimmed while a load runs;
// - behind it all the background with a glow of the accent at the top edge.
// The list is the screen's page for the keys: those that no control takes scroll its rows.
// The header, the search field and the chips come in one after another when the screen first
// appears (springs of 0.5 s, 0.8, after 0.02, 0.06 and 0.09 s), and the list's rows after them.
// The screen keeps only what is its own: its chips, texts, state pages, row painter and actions.

#include "ui/ChipsBand.h"
#include "ui/ListContent.h"
#include "ui/SearchField.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace quillmoor::ui {

class PaintedList;
class Presence;
class RefreshSpin;
class Reveal;
class SymbolButton;

class ListScreen : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString title;
        QColor accent;  // the refresh spin, the strip, the first-load spinner, the glow
        double glowOpacity = 0.08;
        double glowRadius = 360.0;
        int stripSpinner = 14;  // diameter of the strip's spinner
        int stripGap = 4;  // room under the strip
        Qt::Alignment headerButtons;  // how the refresh button and the screen's own sit in the header row
        bool bannerAboveStrip = false;
        QMargins bannerMargins{16, 0, 16, 8};
    };

    explicit ListScreen(const Look& look, QWidget* parent = nullptr);
    ~ListScreen() override;

    bool isRefreshing() const { return m_refreshing; }
    bool hasAppeared() const { return m_appeared; }
    ListContent content() const { return m_content; }
    QString countText() const;
    QAbstractButton* refreshButton() const;
    QLineEdit* searchField() const;
    QWidget* refreshingStrip() const { return m_strip; }
    QWidget* bannerHost() const { return m_bannerHost; }
    // The message the error banner shows last.
    QString errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    void refreshClicked();

protected:
    // Building, from the screen's constructor.
    // A button at the leading end of a toolbar row above the header.
    void addToolbarButton(QWidget* button);
    void addHeaderButton(QWidget* button);
    SearchField* addSearch(const SearchField::Look& look);
    ChipsBand* addChips(const ChipsBand::Look& look);
    // A widget between the chips and the banners (a divider).
    void addUnderChips(QWidget* widget);
    // The screen's own error banner with its setter; without one, a plain red banner shows the text.
    void setErrorBanner(QWidget* banner, std::function<void(const QString&)> setText);
    // The pages of the content (the same page may serve as empty and no-match state) and the list.
    void setContentPages(QWidget* empty, QWidget* noMatch, PaintedList* list);
    // A page of the content: `parts` in a column centred in the area, `spacing` apart; a wrapping
    // label spans the width (its lines centred), the rest are centred.
    QWidget* makeStatePage(int spacing, const QList<QWidget*>& parts);

    // State, from the screen's view model.
    void setCountText(const QString& text);
    void setContent(ListContent content);
    // A load runs (the strip over shown rows, the dimming); its end stops the refresh spin.
    void setLoading(bool loading, bool hasRows);
    void showError(const std::optional<QString>& message);
    void setRefreshing(bool refreshing);
    // One refresh of the screen's own at a time: false (nothing changes) while one runs; else the
    // refresh button turns until setRefreshing(false) or the end of a load.
    bool beginRefresh();
    // Runs `load`, the refresh button turning until it ends. `guarded`: not while a refresh runs.
    QCoro::Task<> runLoad(std::function<QCoro::Task<>()> load, bool guarded);

    // Each time the screen is put on screen (not when its window is merely shown again); `first`
    // the first time.
    virtual void appearing(bool first);
    // The background behind everything: the background colour and the glow of the accent.
    virtual void paintBackdrop(QPainter& painter);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    void keepBackdropAboveItsPlainPart();

    Look m_look;
    // paintBackdrop's picture at the screen's size, kept while the screen shows: down to where it
    // turns plain, the colour of the rest in m_backdropRest.
    QImage m_backdrop;
    std::optional<QRgb> m_backdropRest;
    QSize m_backdropPixels;
    qreal m_backdropRatio = 0;
    QRgb m_backdropBase = 0;
    bool m_refreshing = false;
    bool m_appeared = false;
    bool m_loading = false;
    bool m_loadBeganWithRows = false;
    ListContent m_content = ListContent::empty;

    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_toolbar = nullptr;
    QVBoxLayout* m_searchSlot = nullptr;
    QVBoxLayout* m_chipsSlot = nullptr;
    QLabel* m_count = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    SymbolButton* m_refresh = nullptr;
    RefreshSpin* m_spin = nullptr;
    SearchField* m_search = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_bannerHost = nullptr;
    QWidget* m_banner = nullptr;
    std::function<void(const QString&)> m_setBannerText;
    QString m_errorMessage;
    Presence* m_stripPresence = nullptr;
    Presence* m_bannerPresence = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_firstLoad = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_noMatch = nullptr;
    PaintedList* m_list = nullptr;
    Reveal* m_reveal = nullptr;
};

}  // namespace quillmoor::ui
