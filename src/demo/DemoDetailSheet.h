#pragma once
// A detail sheet: window-modal over its parent, opened with open(); dark background with a radial
// glow of `glow` from the middle of the top edge; a title bar with the close button at the leading
// end, the title in the middle and an optional item at the trailing end; the content scrolls.

#include <QColor>
#include <QDialog>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace quillmoor::demo {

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

}  // namespace quillmoor::demo
