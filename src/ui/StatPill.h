#pragma once
// Icon, value (one line, elided) and caption, sharing a row's width with its siblings.

#include <QWidget>

class QLabel;

namespace quillmoor::ui {

class SymbolLabel;
class WrappedText;

class StatPill final : public QWidget {
    Q_OBJECT
public:
    StatPill(const QString& value, const QString& label, const QString& icon, QWidget* parent = nullptr);
    QString value() const;
    QString label() const;
    QString icon() const;

private:
    SymbolLabel* m_icon;
    WrappedText* m_value;
    QLabel* m_label;
};

}  // namespace quillmoor::ui
