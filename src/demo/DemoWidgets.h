#pragma once
// The demo mode's own small widgets: the titled detail card, the labelled info row, the compact stat
// pill, the capsule filter chip, the circular close button, capsule badges, the hairline divider,
// a text that shrinks before it is cut short, the list tabs' header and search bar, the clickable
// row card, and the detail sheet (a window-modal dialog with a glow from its top edge, a title bar
// with the close button, and a scrolling column).

#include "records/Color.h"
#include "ui/Colors.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QScrollArea>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quillmoor::ui {
class AnimatedValue;
class DropShadow;
}  // namespace quillmoor::ui

namespace quillmoor::demo {

QColor qcolor(const Color& color, double opacity = 1.0);
QFont demoFont(double size, QFont::Weight weight = QFont::Normal);
QFont demoRoundedFont(double size, QFont::Weight weight);
QFont demoMonoFont(double size, QFont::Weight weight);
// A plain-text label in one font and colour.
QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// A hairline across the full width (or `height` high and 1 wide when vertical).
class DemoDivider final : public QWidget {
    Q_OBJECT
public:
    explicit DemoDivider(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal, int length = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One line of text that first shrinks (down to `minimumScale` of its size) and then is cut short.
class ShrinkText final : public QWidget {
    Q_OBJECT
public:
    ShrinkText(const QString& text, QFont font, QColor color, double minimumScale, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    // The point size used at the current width.
    double shownSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    double m_minimumScale;
};

// A symbol centred in a fixed square on a rounded tint of `tint`.
class DemoIconTile final : public QWidget {
    Q_OBJECT
public:
    DemoIconTile(const QString& icon, double pointSize, QColor color, int side, double radius, QColor tint,
                 QWidget* parent = nullptr);
    QString icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    double m_pointSize;
    QColor m_color;
    double m_radius;
    QColor m_tint;
};

// A rounded box on the surface colour with a hairline outline; put a layout in it.
class DemoSurfaceBox final : public QWidget {
    Q_OBJECT
public:
    explicit DemoSurfaceBox(double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};

// A capsule with an optional leading symbol or dot, a text and a tint behind (and optionally an
// outline around) them.
struct BadgeStyle {
    QString symbol;             // symbol name, or empty
    double symbolSize = 9;
    double dot = 0;             // diameter of a leading dot (instead of a symbol), 0 for none
    double textSize = 10;
    QFont::Weight weight = QFont::Bold;
    double spacing = 3;
    double hInset = 7;
    double vInset = 3;
    double fillOpacity = 0.12;
    double outlineOpacity = 0;  // 0: no outline
};

class DemoBadge final : public QWidget {
    Q_OBJECT
public:
    DemoBadge(const QString& text, QColor color, BadgeStyle style, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QString symbol() const { return m_style.symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    BadgeStyle m_style;
};

// A titled card: an icon tile and the upper-case title over a hairline, then the content with a
// margin of 14; with an empty title only the content, edge to edge. Surface fill, radius 16,
// hairline outline and a soft shadow.
class DemoDetailCard final : public QWidget {
    Q_OBJECT
public:
    DemoDetailCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QWidget* content() const { return m_content; }
    bool hasHeader() const { return !m_title.isEmpty(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_title;
    QWidget* m_content;
    ui::DropShadow* m_shadow = nullptr;
};

// Icon (20 wide), a caption in a 100-wide column, and the value at the trailing edge (two lines).
class DemoInfoRow final : public QWidget {
    Q_OBJECT
public:
    DemoInfoRow(const QString& icon, const QString& label, const QString& value, QColor color,
                QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QString value() const { return m_value; }

private:
    QString m_label;
    QString m_value;
};

// Symbol, figure (shrinks to 0.7 before it is cut) and caption, sharing the row's width.
class DemoStatPill final : public QWidget {
    Q_OBJECT
public:
    DemoStatPill(const QString& icon, const QString& label, const QString& value, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QString value() const { return m_value; }

private:
    QString m_label;
    QString m_value;
};

// A capsule toggle: symbol and title in the tertiary colour on the surface, or in its colour on a
// 15 % tint with a half-opaque outline while selected (the change fades over 0.15 s). A click emits
// clicked(); the owner decides what is selected.
class DemoFilterChip final : public QAbstractButton {
    Q_OBJECT
public:
    DemoFilterChip(const QString& title, const QString& icon, QColor color, QWidget* parent = nullptr);
    QString title() const { return text(); }
    QString icon() const { return m_icon; }
    QColor color() const { return m_color; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_selected = false;
    ui::AnimatedValue* m_selection;
};

// The circular close button of the detail sheets: "xmark" (11) on the surface in a 28 × 28 circle
// with a hairline ring.
QAbstractButton* demoCloseButton(QWidget* parent);

// Title (20 bold) over the count of the whole list (12).
class DemoListHeader final : public QWidget {
    Q_OBJECT
public:
    DemoListHeader(const QString& title, const QString& count, QWidget* parent = nullptr);
};

// The search bar: magnifier, borderless field with a placeholder, and a clear button shown only while
// there is text. textChanged reports every change (typing or clearing).
class DemoSearchBar final : public QWidget {
    Q_OBJECT
public:
    DemoSearchBar(const QString& placeholder, QColor tint, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QAbstractButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    QAbstractButton* m_clear;
};

// A clickable card of a list: surface fill, radius 16, hairline outline and shadow; its content is
// laid out by the owner and ignores the mouse, so a click anywhere emits clicked().
class DemoRowCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit DemoRowCard(QWidget* parent = nullptr);
    // Call once the content is built: its widgets stop taking mouse events.
    void finishContent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ui::DropShadow* m_shadow = nullptr;
};

// A detail sheet: window-modal over its parent, opened with open(); dark background with a radial
// glow of `glow` from the middle of the top edge; a title bar with the close button at the leading
// end, the title in the middle and an optional item at the trailing end; the content scrolls.
class DemoDetailSheet : public QDialog {
    Q_OBJECT
public:
    DemoDetailSheet(const QString& title, QColor glow, double glowRadius, QWidget* parent);
    QString title() const { return m_title; }
    QAbstractButton* closeButton() const { return m_close; }
    // The column that holds the content (spacing as set by the sheet).
    QVBoxLayout* column() const { return m_column; }
    QWidget* columnWidget() const { return m_columnWidget; }
    void setTrailingItem(QWidget* item);
    void setGlow(QColor glow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QColor m_glow;
    double m_glowRadius;
    QAbstractButton* m_close;
    QWidget* m_bar;
    QScrollArea* m_scroll;
    QWidget* m_columnWidget;
    QVBoxLayout* m_column;
};

// A vertical scroll area without scroll bars over a transparent background.
QScrollArea* makeScrollArea(QWidget* content, QWidget* parent);

// A horizontal band as high as its content, without scroll bars, that a vertical wheel scrolls
// sideways too; on the surface colour when `onSurface`, else transparent.
class DemoHorizontalBand final : public QScrollArea {
    Q_OBJECT
public:
    DemoHorizontalBand(QWidget* content, bool onSurface, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_onSurface;
};
// A column of rows with a hairline between neighbours (none after the last).
QWidget* rowsWithDividers(const QList<QWidget*>& rows);
// Wraps `inner` with margins (left, top, right, bottom).
QWidget* padded(QWidget* inner, int left, int top, int right, int bottom, QWidget* parent = nullptr);

}  // namespace quillmoor::demo
