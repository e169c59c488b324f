#pragma once
// Text laid out in lines of a width, at word boundaries (or anywhere inside a word too long for a line).

#include <QFont>
#include <QStringList>

namespace quillmoor::ui {

// The lines of `text` wrapped to `width` in `font`, at most `maxLines`, each trimmed; when the text
// does not fit, the last line ends with an ellipsis. An empty text gives one empty line.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines);

}  // namespace quillmoor::ui
