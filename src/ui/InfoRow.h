#pragma once
// One labelled line of a detail card: the symbol in a fixed column, the label, flexible space, and the
// value against the trailing edge, wrapping onto further lines (right-aligned), inside a word where a
// word alone is wider than its room: however long the value, the row is never wider than its card.
// Each screen gives its own look: insets, spacing, fonts, the label's column and how many lines the
// value may take.

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QWidget>

class QLabel;

namespace quillmoor::ui {

class SymbolLabel;
class WrappedText;

struct InfoRowLook {
    QMargins margins{16, 10, 16, 10};
    int spacing = 16;
    double symbolSize = 13;
    int symbolWidth = 20;
    QFont labelFont;
    // 0: the label takes its own width; otherwise a column this wide.
    int labelWidth = 0;
    bool labelWraps = false;
    QFont valueFont;
    // 0: the value wraps onto as many lines as it needs; otherwise at most this many, the last elided.
    int valueLines = 0;
    // The value's share of the free width against the flexible space (1 each by default).
    int valueStretch = 1;
    // The mouse selects the value (and Copy copies it).
    bool valueSelectable = false;

    // The sheets' rows: inset 16 and 10, a 12-point label, a 13-point medium value without line limit.
    static InfoRowLook sheet();
};

class InfoRow : public QWidget {
    Q_OBJECT
public:
    InfoRow(const QString& icon, const QColor& color, const QString& label, const QString& value,
            const InfoRowLook& look, QWidget* parent = nullptr);

    QString label() const;
    // The value as given (it shows isolated: it may come from the service).
    QString value() const;
    void setValue(const QString& value);
    void setIcon(const QString& icon);
    // The value's widget.
    WrappedText* valueWidget() const { return m_value; }

private:
    SymbolLabel* m_icon;
    QLabel* m_label;
    WrappedText* m_value;
};

}  // namespace quillmoor::ui
