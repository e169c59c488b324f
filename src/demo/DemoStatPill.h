#pragma once
// Symbol, figure (shrinks to 0.7 before it is cut) and caption, sharing the row's width.

#include <QWidget>

namespace quillmoor::demo {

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

}  // namespace quillmoor::demo
