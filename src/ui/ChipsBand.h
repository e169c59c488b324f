#pragma once
// The band of filter chips under a list screen's search: the chips in a row that scrolls sideways
// when it is wider than the screen (no scroll bars; an up-and-down wheel scrolls it sideways too), on
// an optional fill.

#include <QColor>
#include <QMargins>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace quillmoor::ui {

class ChipsBand final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QMargins outer;  // around the scrolling band
        QMargins inner;  // around the chips, inside the band
        int spacing = 8;
        QColor fill = Qt::transparent;  // the band's background
        bool wheelScrollsSideways = true;  // an up-and-down wheel scrolls the row too
    };
    explicit ChipsBand(const Look& look, QWidget* parent = nullptr);

    // Adds a chip (or a separator) at the end of the row.
    void add(QWidget* widget, Qt::Alignment alignment = {});
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* row() const { return m_row; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();

    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_chips;
};

}  // namespace quillmoor::ui
