#pragma once
// Text rules shared by the wire records, the services and the screens. Each rule lives here once.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace quillmoor::wire {

// RFC 3339 internet date-time: first with fractional seconds, then without. A zone ("Z" or
// ±hh:mm, at most 14 hours from UTC) is required; a date alone, or any other shape, gives nullopt.
// So does a date whose UTC instant falls outside the years 1…9999 (e.g. "0001-01-01T00:30:00+01:00"):
// every date read can be written back by isoUtcString and read again. The result is in UTC.
std::optional<QDateTime> parseRfc3339(QStringView text);
// The same rule giving the instant as milliseconds since the epoch, read straight from the fields
// (no time zone is built); the second form reads UTF-8 bytes.
std::optional<qint64> parseRfc3339Msecs(QStringView text);
std::optional<qint64> parseRfc3339Msecs(std::string_view utf8);

// ISO 8601 in UTC with whole seconds and "Z", e.g. "2026-03-04T05:06:07Z". Empty for an invalid date
// or one outside the years 1…9999 in UTC (four digits), which parseRfc3339 would refuse.
QString isoUtcString(const QDateTime& dateTime);

// The shortest decimal text that reads back as the same double; whole numbers keep ".0"
// (30 -> "30.0", 29.99 -> "29.99", 100000 -> "100000.0"). Magnitudes below 1e-4, and above 2^54,
// are written in exponential form ("1e-05", "1e+21"). Non-finite values give "nan"/"inf"/"-inf".
QString shortestDecimal(double value);

// printf "%.<precision>f": fixed notation, round-half-even on the exact binary value as the C
// library does, C locale, independent of the process locale.
QString fixed(double value, int precision);
// "$" + fixed(value, precision): "$%.0f" and "$%.2f".
QString dollars(double value, int precision);

// The whole-text number rule: the C locale's strtod over the whole text, nothing left over, no
// leading blank, and a finite result ("inf", "nan", "1e400" are not numbers).
std::optional<double> parseNumber(QStringView text);
// A money amount (or percentage) typed into a form: a number by the rule above whose size is at most
// `limit` either way, so that every amount a form accepts can be laid out (1e308 cannot).
inline constexpr double kMaxAmount = 10'000'000.0;
inline constexpr double kMaxPercentage = 1000.0;
std::optional<double> parseAmount(QStringView text, double limit = kMaxAmount);

// Trims tabs and Unicode space separators (category Zs) at both ends; line breaks stay.
QString trimBlanks(QStringView text);
// Trims every white space and line break at both ends (spaces, tabs, Zs, CR, LF, and the other
// Unicode line and paragraph separators).
QString trimWhitespace(QStringView text);

// How much of one text from outside is laid out when it is shown, in code points: a line (a row's
// name, a title, a chip; elided to its width from at most this much) and a block (a label, a message,
// a note wrapped over lines). Laying a text out costs in proportion to its length, and one frame has
// room for a few thousand characters, whatever the service sends.
inline constexpr qsizetype kShownLine = 1000;
inline constexpr qsizetype kShownBlock = 4000;
// Of the characters that stand on one base (or at a text's start) without a width of their own, the
// combining marks, the format characters (direction controls, joiners, tags, …) and the other controls,
// at most this many are laid out (as many as Unicode's stream-safe text format lets follow a base).
inline constexpr int kShownStack = 30;

// What of `text` is laid out when it is shown: each stack of characters without a width of their own
// (see kShownStack) cut to its first kShownStack, then at most `limit` code points, cut at the end of a
// grapheme cluster (at a code point only where one cluster is longer than the limit, never inside a
// surrogate pair) and followed by "…" (U+2026). Once more than `limit` characters were dropped from
// stacks, the rest is not read: the text is cut there, with "…". So a name of 300,000 direction controls
// lays out 30 of them and the ellipsis, and one of 300,000 letters `limit` of them and the ellipsis.
// A text within the limit with no longer stack comes back as it is, sharing `text`'s data. Reads at
// most about twice `limit` code points of the text, however long it is. Only for showing: the records,
// edit fields and requests keep the text as it came.
QString bounded(const QString& text, qsizetype limit = kShownBlock);

// The direction controls: the embeddings and overrides (U+202A–U+202E) and the isolates and their
// closer (U+2066–U+2069). They show nothing; what isolated() keeps of them or adds orders the text.
bool isDirectionControl(char32_t c);

// Text from outside (the service, a reply, an address) as it is shown on screen or in a desktop notice,
// next to other text: inside a first-strong isolate (U+2068 … U+2069), so that its direction, its
// right-to-left letters and numbers and any control it carries end where it ends and cannot reorder
// what stands around it. Inside, the direction overrides (U+202D, U+202E) are dropped, so it can never
// be made to read backwards ("RTL" stays R, T, L); the embeddings and isolates it opens (U+202A,
// U+202B, U+2066–U+2068) are closed at its end, and closers it did not open (U+202C, U+2069) are
// dropped. Each paragraph (a line break of bidi class B: LF, CR, U+001C–U+001E, U+0085, U+2029) is
// isolated on its own, as the bidi algorithm ends every isolate at a paragraph's end. Right-to-left
// text keeps its own direction (a Hebrew or Arabic name reads right to left inside the isolate).
// Text that nothing of this concerns (no right-to-left letter or mark, no Arabic digit, no direction
// control; in particular anything below U+0590) and that bounded() leaves whole comes back as it is,
// sharing `text`'s data.
// The text is bounded first (bounded(text, limit)): a shown text never lays out more than that.
// Only for showing: the records, edit fields and requests keep the text as it came.
QString isolated(const QString& text, qsizetype limit = kShownBlock);

}  // namespace quillmoor::wire
