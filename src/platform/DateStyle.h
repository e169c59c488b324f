#pragma once
// Dates in the user's locale styles (ICU's default locale and the system time zone): the
// abbreviated date style ("Dec 10, 2026" in en_US) with or without the short time style
// ("Dec 10, 2026, 3:04 PM").

#include <QDateTime>
#include <QString>

namespace quillmoor::DateStyle {

QString abbreviatedDate(const QDateTime& instant);
QString abbreviatedDateTime(const QDateTime& instant);

}  // namespace quillmoor::DateStyle
