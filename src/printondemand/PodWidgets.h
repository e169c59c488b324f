#pragma once
// Small widgets shared by the print-on-demand screens: the section card of the sheets (header tile,
// upper-case title, optional "Required" badge, hairline, content) as AddCard and DetailCard, the
// hairline divider, the read-only detail row, the red error banner, a painted button (fill or
// gradient, symbol, text, spinner while busy), the item-type chip grid with its custom-type row, and
// the date formats of the screens.

#include "records/Color.h"
#include "records/PrintondemandItemType.h"
#include "ui/Labels.h"

#include <QAbstractButton>
#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QScrollArea;
class QLineEdit;
class QVBoxLayout;

namespace quillmoor::ui {
class SymbolButton;
class AnimatedValue;
class DropShadow;
class Spinner;
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

// A palette colour as QColor.
QColor themeColor(const Color& color);
// A plain-text label in a font and colour.
using ui::makeLabel;
// `inner` in a host widget with these margins.
QWidget* padded(QWidget* inner, QWidget* parent, int left, int top, int right, int bottom);
// The header of a section card: the symbol on a tinted tile, the upper-case title.
QWidget* makeCardHeader(const QString& title, const QString& icon, const QColor& color, ui::SymbolLabel** symbol,
                        QWidget* parent);

// The frame of a sheet: a toolbar with the round close button (it rejects the sheet) over a scroll
// area without scroll indicators, which the caller fills.
QScrollArea* buildSheetFrame(QDialog* sheet, int insetH, int closeSide, double closeSymbolSize);

// Dates of the screens in the user's locale and time zone: "Mar 5, 2025" and "Mar 5, 2025, 3:45 PM".
QString abbreviatedDate(const QDateTime& instant);
QString abbreviatedDateTime(const QDateTime& instant);

// A full-width hairline.
class HairlineDivider final : public QWidget {
    Q_OBJECT
public:
    explicit HairlineDivider(QWidget* parent = nullptr);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
using AddDivider = HairlineDivider;
using DetailDivider = HairlineDivider;

// The section card: surface fill, corner radius 24, outline (hairline, or red 1.5 points while the
// badge shows), a black shadow that deepens while the pointer is over the card. Hovering eases the
// card's surface to 0.3 % larger about its centre (the content stays put); the widget keeps
// `kHoverRoom` pixels around the painted card for that growth.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoverRoom = 2;

    SectionCard(const QString& title, const QString& icon, const QColor& color, QWidget* content,
                QWidget* parent = nullptr);

    QString title() const { return m_titleText; }
    void setColor(const QColor& color);
    void setShowRequiredBadge(bool show);
    bool showsRequiredBadge() const { return m_required; }
    QWidget* content() const { return m_content; }
    bool isHovering() const { return m_hovering; }
    // The eased hover amount (0 at rest, 1 hovering) that the shadow and the scale follow.
    double hoverAmount() const;
    // The painted card surface: the widget less its hover room, grown by the hover scale.
    QRectF surfaceRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateShadow();

    QString m_titleText;
    QColor m_color;
    bool m_required = false;
    bool m_hovering = false;
    ui::AnimatedValue* m_hover;
    ui::SymbolLabel* m_icon;
    QWidget* m_tile;
    QLabel* m_badge;
    HairlineDivider* m_divider;
    QWidget* m_content;
    ui::DropShadow* m_shadow = nullptr;
};

// The add-order form's card and the detail sheet's card share one look.
class AddCard final : public SectionCard {
    Q_OBJECT
public:
    using SectionCard::SectionCard;
};
class DetailCard final : public SectionCard {
    Q_OBJECT
public:
    using SectionCard::SectionCard;
};

// One read-only line: symbol, label, and the value against the trailing edge (wrapping).
class DetailRow final : public QWidget {
    Q_OBJECT
public:
    DetailRow(const QString& icon, const QColor& color, const QString& label, const QString& value,
              QWidget* parent = nullptr);
    void setValue(const QString& value);
    void setIcon(const QString& icon);
    QString label() const;
    QString value() const;

private:
    ui::SymbolLabel* m_icon;
    QLabel* m_label;
    QLabel* m_value;
};

// The red banner of a failed operation: symbol, the message verbatim (wrapping), dismiss "xmark".
class ErrorBanner final : public QWidget {
    Q_OBJECT
public:
    explicit ErrorBanner(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QAbstractButton* dismissButton() const;

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    ui::SymbolButton* m_dismiss;
};

// A painted button: a colour fill or a leading-to-trailing gradient, optional outline, a symbol and
// a text centred (or full-width), and a spinner in place of the symbol while busy.
class PodButton final : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        QColor fillFrom;
        QColor fillTo;  // invalid: plain fill
        QColor stroke = Qt::transparent;
        QColor foreground = Qt::white;
        double cornerRadius = 16;
        int verticalPadding = 13;
        int horizontalPadding = 16;
        double iconSize = 13;
        int textSize = 14;
        QFont::Weight textWeight = QFont::DemiBold;
        std::optional<QColor> shadow;  // coloured shadow under the button
    };
    PodButton(const QString& icon, const QString& text, const Style& style, QWidget* parent = nullptr);

    void setStyle(const Style& style);
    const Style& buttonStyle() const { return m_style; }
    void setIcon(const QString& icon);
    void setLabel(const QString& text);
    QString label() const { return text(); }
    // Spinner instead of the symbol.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeSpinner();
    QFont textFont() const;

    QString m_icon;
    Style m_style;
    bool m_busy = false;
    ui::Spinner* m_spinner;
    ui::DropShadow* m_shadow = nullptr;
};

// A plain text button ("Edit", "Cancel", "Clear filters").
class TextButton final : public QAbstractButton {
    Q_OBJECT
public:
    TextButton(const QString& text, const QColor& color, int pixelSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_pixelSize;
};

// One chip of the item-type grid: the type's symbol over its label.
class ItemTypeChip final : public QAbstractButton {
    Q_OBJECT
public:
    ItemTypeChip(PrintondemandItemType type, const QColor& accentColor, double symbolSize, QWidget* parent = nullptr);
    PrintondemandItemType type() const { return m_type; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PrintondemandItemType m_type;
    QColor m_accent;
    double m_symbolSize;
    bool m_selected = false;
    bool m_hovering = false;
};

// The grid of the ten item types (as many columns of at least 90 points as fit, 8 apart) and,
// while Custom is chosen, the custom-type row. Choosing a chip selects it; the custom text is kept
// when another type is chosen.
class ItemTypePickerSection final : public QWidget {
    Q_OBJECT
public:
    explicit ItemTypePickerSection(double symbolSize = 16, QWidget* parent = nullptr);

    PrintondemandItemType selected() const { return m_selected; }
    void setSelected(PrintondemandItemType type);
    QString customText() const;
    void setCustomText(const QString& text);
    void setShowCustomError(bool show);
    bool showsCustomError() const { return m_customError; }
    QLineEdit* customField() const { return m_customField; }
    QWidget* customRow() const { return m_customRow; }
    const QList<ItemTypeChip*>& chips() const { return m_chips; }
    // Columns for a width (tests of the layout).
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(PrintondemandItemType type);
    void customTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChips();
    int gridHeight(int width) const;
    void updateCustomRow();

    PrintondemandItemType m_selected = PrintondemandItemType::canvas;
    bool m_customError = false;
    QList<ItemTypeChip*> m_chips;
    QWidget* m_grid;
    QWidget* m_customRow;
    ui::SymbolLabel* m_pencil;
    ui::SymbolLabel* m_customErrorMark;
    QLineEdit* m_customField;
};

// Styles a line edit the way the sheets' fields look (13 points, primary text, purple caret and
// selection, no frame).
void styleField(QLineEdit* field, const QString& placeholder);

}  // namespace quillmoor::printondemand
