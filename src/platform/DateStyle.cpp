/*
 * Formats instants in ICU's default locale with the medium date style, alone or with the short
 * time style, using a new ICU formatter on each call.
 */
#include "platform/DateStyle.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillmoor::DateStyle {

namespace {

QString format(const QDateTime& instant, icu::DateFormat::EStyle timeStyle) {
    if (!instant.isValid())
        return QString();
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, timeStyle, icu::Locale::getDefault()));
    if (!formatter)
        return instant.toLocalTime().toString(Qt::ISODate);
    icu::UnicodeString out;
    formatter->format(UDate(instant.toMSecsSinceEpoch()), out);
    // ICU's UnicodeString holds UTF-16 code units, as QChar does, so its buffer is copied into the
    // QString as it is.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace

QString abbreviatedDate(const QDateTime& instant) { return format(instant, icu::DateFormat::kNone); }
QString abbreviatedDateTime(const QDateTime& instant) { return format(instant, icu::DateFormat::kShort); }

}  // namespace quillmoor::DateStyle
