#pragma once
// The search bar: magnifier, borderless field with a placeholder, and a clear button shown only while
// there is text. textChanged reports every change (typing or clearing).

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace quillmoor::demo {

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

}  // namespace quillmoor::demo
