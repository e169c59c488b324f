// The rule for showing outside text (wire::isolated).
//  - Nothing but direction controls changes: without them, the shown text is the text.
//  - No override is left, and every paragraph's controls are balanced: each closer closes what the
//    text opened (an embedding closer only an embedding with no isolate opened after it), and nothing
//    is open at a paragraph's end, so nothing reaches past the text.
//  - Every paragraph with anything in it is isolated whole (it begins with U+2068 and ends with U+2069).
//  - A text with nothing at or above U+0590 comes back as it is, sharing its data.
#include "FuzzSupport.h"
#include "records/WireText.h"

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
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QString shown = wire::isolated(text);
    fuzz::require(withoutControls(shown) == withoutControls(text), "only controls change", text);
    if (shown != text) {
        const QString fault = imbalance(shown);
        fuzz::require(fault.isEmpty(), "balanced and isolated", fault + u": " + text);
    }
    const bool below = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0590; });
    if (below)
        fuzz::require(shown.constData() == text.constData(), "plain text shared", text);
    return 0;
}
