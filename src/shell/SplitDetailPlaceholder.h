#pragma once
// The detail column while nothing is chosen: a question-mark symbol, "Select a user or tool" and a
// hint, arriving one after another each time the placeholder is shown.

#include <QWidget>

namespace quillmoor {

class SplitDetailPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit SplitDetailPlaceholder(QWidget* parent = nullptr);

    bool hasAppeared() const { return m_appeared; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_appeared = false;
    QWidget* m_symbol;
    QWidget* m_title;
    QWidget* m_subtitle;
};

}  // namespace quillmoor
