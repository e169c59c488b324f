// The rules for showing outside text (wire::bounded, wire::isolated).
//  - What is laid out is bounded: each stack of characters without a width of their own (marks,
//    format characters, controls) cut to its first wire::kShownStack, then, past the limit, the text
//    cut at the last grapheme cluster boundary within the limit (at the limit where no cluster ends
//    before it) with "…" after it; after more than `limit` characters dropped, the rest unread and "…"
//    in its place. Checked against a plain reading of that rule, with limits from 1 up.
//  - Isolating changes nothing but direction controls: without them, the shown text is the bounded text.
//  - No override is left, and every paragraph's controls are balanced: each closer closes what the
//    text opened (an embedding closer only an embedding with no isolate opened after it), and nothing
//    is open at a paragraph's end, so nothing reaches past the text.
//  - Every paragraph with anything in it is isolated whole (it begins with U+2068 and ends with U+2069).
//  - A text with nothing at or above U+0590 that the bound leaves whole comes back as it is, sharing its data.
#include "FuzzSupport.h"
#include "records/WireText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

bool isControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }
bool endsParagraph(char16_t c) {
    return c == 0x0A || c == 0x0D || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

QString withoutControls(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!isControl(c.unicode()))
            out.append(c);
    return out;
}

// Code point `i` of `text` and its length in code units.
char32_t pointAt(const QString& text, qsizetype i, qsizetype* units) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    *units = 1;
    return text.at(i).unicode();
}

bool withoutWidth(char32_t c) {
    if (c == u'\t' || c == 0x0B || c == 0x0C || (c <= 0xFFFF && endsParagraph(char16_t(c))))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control: return true;
    default: return false;
    }
}

// The bound read plainly: stacks cut first (reading stops after `limit` characters dropped), then
// what was read measured.
QString boundedByRule(const QString& text, qsizetype limit) {
    QString collapsed;
    int stack = 0;
    qsizetype dropped = 0;
    bool stopped = false;
    for (qsizetype i = 0, n = 0; i < text.size() && !stopped; i += n) {
        const char32_t c = pointAt(text, i, &n);
        stack = withoutWidth(c) ? stack + 1 : 0;
        if (stack <= quillmoor::wire::kShownStack)
            collapsed.append(QStringView(text).mid(i, n));
        else
            stopped = ++dropped > limit;
    }
    qsizetype points = 0, limitEnd = 0;
    for (qsizetype i = 0, n = 0; i < collapsed.size(); i += n, ++points) {
        pointAt(collapsed, i, &n);
        if (points == limit)
            break;
        limitEnd = i + n;
    }
    if (points <= limit && limitEnd == collapsed.size())
        return stopped ? collapsed + QChar(0x2026) : collapsed;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, collapsed);
    qsizetype cut = 0;
    for (qsizetype b = clusters.toNextBoundary(); b > 0 && b <= limitEnd; b = clusters.toNextBoundary())
        cut = b;
    if (cut == 0)
        cut = limitEnd;
    return collapsed.left(cut) + QChar(0x2026);
}

// Why `shown`'s controls are not balanced paragraph by paragraph, or an empty text when they are.
QString imbalance(const QString& shown) {
    std::vector<char16_t> open;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= shown.size(); ++i) {
        const bool end = i == shown.size() || endsParagraph(shown.at(i).unicode());
        if (end) {
            if (!open.empty())
                return QStringLiteral("open at the paragraph's end (%1)").arg(i);
            if (i > start && (shown.at(start) != QChar(0x2068) || shown.at(i - 1) != QChar(0x2069)))
                return QStringLiteral("paragraph %1…%2 not isolated whole").arg(start).arg(i);
            start = i + 1;
            continue;
        }
        const char16_t c = shown.at(i).unicode();
        switch (c) {
        case 0x202D:
        case 0x202E: return QStringLiteral("override left at %1").arg(i);
        case 0x202A:
        case 0x202B: open.push_back(0x202C); break;
        case 0x2066:
        case 0x2067:
        case 0x2068: open.push_back(0x2069); break;
        case 0x202C:
        case 0x2069:
            if (open.empty() || open.back() != c)
                return QStringLiteral("closer without its opener at %1").arg(i);
            open.pop_back();
            break;
        default: break;
        }
    }
    return QString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    if (size == 0)
        return 0;
    // The first byte picks a limit for the bound (1 to 64 code points); the rest is the text.
    const qsizetype limit = 1 + data[0] % 64;
    const QString text = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
    const QString laidOut = wire::bounded(text, limit);
    fuzz::require(laidOut == boundedByRule(text, limit), "bounded by the rule",
                  QString::number(limit) + u": " + text + u" -> " + laidOut);
    const QString whole = wire::bounded(text);
    fuzz::require(whole == boundedByRule(text, wire::kShownBlock), "bounded by the rule (a block)", text);
    if (whole == text)
        fuzz::require(whole.constData() == text.constData(), "whole text shared", text);

    const QString shown = wire::isolated(text);
    fuzz::require(withoutControls(shown) == withoutControls(whole), "only controls change", text);
    if (shown != whole) {
        const QString fault = imbalance(shown);
        fuzz::require(fault.isEmpty(), "balanced and isolated", fault + u": " + text);
    }
    const bool below = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0590; });
    if (below && whole == text)
        fuzz::require(shown.constData() == text.constData(), "plain text shared", text);
    return 0;
}
