#pragma once
// One labelled value with a leading symbol, in muted colours: the symbol, then the caption above the
// value, both left-aligned to each other. A long value widens the chip. No actions, no state.

#include <QString>
#include <QWidget>

namespace quillmoor::ui {

class MetaChip final : public QWidget {
    Q_OBJECT
public:
    MetaChip(QString icon, QString label, QString value, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    void setLabel(const QString& label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kSpacing = 6;    // between the symbol and the texts
    static constexpr int kLineSpacing = 2;  // between the caption and the value

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QString m_label;
    QString m_value;
};

}  // namespace quillmoor::ui
