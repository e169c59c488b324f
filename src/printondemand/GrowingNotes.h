#pragma once
// The notes field of the print-on-demand forms: plain text over several lines that grows with its
// text between a least and a most number of lines (beyond that it scrolls; up to the most, every line
// shows and no scroll bar appears). 13 points, primary text,
// purple selection, no frame; Tab moves on to the next field.

#include <QPlainTextEdit>

namespace quillmoor::printondemand {

class GrowingNotes final : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingNotes(const QString& placeholder, int minLines, int maxLines, QWidget* parent = nullptr);

    // The lines its text takes at the field's width (at least one).
    int textLines() const;
    // The lines shown now: textLines() kept between the least and the most.
    int shownLines() const;
    // The height one line adds.
    int lineHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Measure {
        int lines = 0;
        double height = 0;
    };
    Measure measure() const;
    void fitHeight();

    int m_minLines;
    int m_maxLines;
};

}  // namespace quillmoor::printondemand
