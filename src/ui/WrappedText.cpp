/*
 * Shows a text wrapped to the widget's width in at most m_maxLines lines (no limit at zero or
 * less), the part that does not fit elided at the end of the last line. linesFor breaks the text
 * with a QTextLayout. The result is cached at two widths: m_shown is the current contents width,
 * with one laid-out QTextLayout per line for painting and hit tests, and m_measured is whatever
 * other width a layout last asked heightForWidth about. A selection is two Spots (line, position
 * in that line's layout text) set by the mouse; anything that lays the text out again clears it.
 * wrapLines does the same wrapping into plain strings for callers without a widget.
 */
#include "ui/WrappedText.h"

#include "records/WireText.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

// The characters that end a line of text (those wire::isolated ends a paragraph at, and the other
// line and paragraph separators).
bool isLineBreak(char16_t c) {
    // Newline, carriage return, vertical tab, form feed, the three information separators U+001C
    // to U+001E, NEL, and the Unicode line and paragraph separators.
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E) || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// `text` with every line break as the one a text layout breaks at (U+2028), or as a space when the
// text shows on one line; a CR LF pair is one break.
QString withLayoutBreaks(QString text, bool oneLine) {
    // A text without breaks is returned as it came, with nothing replaced.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isLineBreak(c.unicode()); }))
        return text;
    // Done before the per-character pass so that "a\r\nb" gives one separator ("a", "b") rather
    // than two, which would leave an empty line between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : text)
        if (isLineBreak(c.unicode()))
            c = oneLine ? QChar(u' ') : QChar(QChar::LineSeparator);
    return text;
}

// A shown text without its direction controls: what isolation adds or keeps of them shows nothing and
// is left out of a copy.
QString withoutDirectionControls(QString text) {
    text.removeIf([](QChar c) { return wire::isDirectionControl(c.unicode()); });
    return text;
}

}  // namespace

// Bounded to the shown length first, like laidOut. Each line is trimmed; what the layout did not
// reach is appended to the last line and elided to `width`. A maxLines of zero or less makes no
// lines, since the loop never runs.
QStringList wrapLines(const QString& whole, const QFont& font, double width, int maxLines) {
    const QString text = wire::bounded(whole, maxLines == 1 ? wire::kShownLine : wire::kShownBlock);
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // At least 1, so that a zero or negative width still gives lines that advance through the
        // text.
        line.setLineWidth(std::max(1.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // For example, with maxLines 2 and a text needing three lines, the second line becomes its own
    // text plus the third, elided with an ellipsis.
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(font).elidedText(lines.last() + text.mid(consumed), Qt::ElideRight, width);
    return lines;
}

// Height-for-width, so layouts ask heightForWidth for the height that a given width wraps to.
WrappedText::WrappedText(const QString& text, QFont font, QColor color, int maxLines, Qt::Alignment alignment,
                         QWidget* parent)
    : QWidget(parent), m_text(text), m_font(std::move(font)), m_color(std::move(color)), m_maxLines(maxLines),
      m_alignment(alignment) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappedText::~WrappedText() = default;

// The same text returns early, keeping the caches and any selection.
void WrappedText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    laidOutAgain();
}

// Spacing changes no line breaks, so the cached lines stay; only the height and the painting
// change.
void WrappedText::setLineSpacing(double extra) {
    m_lineSpacing = extra;
    updateGeometry();
    update();
}

void WrappedText::setTextFont(const QFont& font) {
    m_font = font;
    laidOutAgain();
}

// Drops both caches, and -1 makes sizeHint measure its preferred width again; a selection would
// point into the old lines, so it goes too.
void WrappedText::laidOutAgain() {
    m_shown = Shown{};
    m_measured = Shown{};
    m_preferredWidth = -1;
    clearSelection();
    updateGeometry();
    update();
}

// In one-line mode the text is bounded to the shorter shown length and its breaks become spaces.
QString WrappedText::laidOut() const {
    return withLayoutBreaks(wire::bounded(m_text, m_maxLines == 1 ? wire::kShownLine : wire::kShownBlock),
                            m_maxLines == 1);
}

// In one-line mode the whole text is elided to the width with no wrapping. Otherwise each Line
// keeps its text without trailing whitespace, and that whitespace in `after`, with separators back
// as '\n'. This lets selectedText put back the spaces and breaks that wrapping took from between
// lines.
std::vector<WrappedText::Line> WrappedText::linesFor(int width) const {
    const QFontMetricsF metrics(m_font);
    const double w = std::max(1, width);
    const QString text = laidOut();
    if (m_maxLines == 1)
        return {Line{metrics.elidedText(text, Qt::ElideRight, w), QString()}};
    std::vector<Line> lines;
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    while (m_maxLines <= 0 || int(lines.size()) < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(w);
        const QString piece = text.mid(line.textStart(), line.textLength());
        qsizetype end = piece.size();
        // For example, a piece "hello " gives text "hello" and after " ".
        while (end > 0 && piece.at(end - 1).isSpace())
            --end;
        QString after = piece.mid(end);
        after.replace(QChar::LineSeparator, u'\n');
        lines.push_back(Line{piece.left(end), after});
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The last line takes the rest of the text, breaks as spaces, elided to the width; nothing
    // follows an elided line, so its `after` is emptied.
    if (consumed < text.size() && !lines.empty()) {
        Line& last = lines.back();
        QString rest = last.text + last.after + text.mid(consumed);
        rest.replace(QChar::LineSeparator, u' ');
        last.text = metrics.elidedText(rest, Qt::ElideRight, w);
        last.after.clear();
    }
    // When no line was made, one empty Line stands in, so the height is one line and spotAt,
    // selectAll and paintEvent have a layout to work on.
    if (lines.empty())
        lines.push_back(Line{});
    return lines;
}

// m_shown is tried first, so a query at the current width never lays out again; any other width
// lands in m_measured. As a result, heightForWidth at a trial width leaves the painted lines
// alone.
const std::vector<WrappedText::Line>& WrappedText::linesAt(int width) const {
    if (m_shown.width == width)
        return m_shown.lines;
    if (m_measured.width != width) {
        m_measured.lines = linesFor(width);
        m_measured.width = width;
    }
    return m_measured.lines;
}

// Rebuilt only when the contents width differs from the cached one. Each line gets its own
// unwrapped layout with a left-to-right base direction and the horizontal alignment, one QTextLine
// as wide as the contents, so the alignment works within that width.
const WrappedText::Shown& WrappedText::shownNow() const {
    const int w = contentsRect().width();
    if (m_shown.width == w)
        return m_shown;
    // m_shown.width still differs here, so this takes m_measured's lines or lays them out.
    m_shown.lines = linesAt(w);
    m_shown.width = w;
    m_shown.layouts.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(m_alignment & Qt::AlignHorizontal_Mask);
    for (const Line& line : m_shown.lines) {
        // Spot positions index this isolated text, not line.text, so selectedText removes
        // direction controls from what it copies.
        auto layout = std::make_unique<QTextLayout>(wire::isolated(line.text), m_font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine shown = layout->createLine();
        if (shown.isValid()) {
            shown.setLineWidth(std::max(1, w));
            shown.setPosition(QPointF(0, 0));
        }
        layout->endLayout();
        m_shown.layouts.push_back(std::move(layout));
    }
    return m_shown;
}

QStringList WrappedText::lines() const {
    QStringList shown;
    for (const Line& line : linesAt(contentsRect().width()))
        shown.append(line.text);
    return shown;
}

double WrappedText::lineHeight() const { return QFontMetricsF(m_font).height(); }

double WrappedText::firstLineTop(qsizetype lines) const {
    const double total = double(lines) * lineHeight() + double(lines - 1) * m_lineSpacing;
    const QRect room = contentsRect();
    if (m_alignment & Qt::AlignVCenter)
        return room.top() + (room.height() - total) / 2.0;
    if (m_alignment & Qt::AlignBottom)
        return room.bottom() + 1 - total;
    return room.top();
}

int WrappedText::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const qsizetype n = qsizetype(linesAt(width - margins.left() - margins.right()).size());
    return int(std::ceil(double(n) * lineHeight() + double(n - 1) * m_lineSpacing)) + margins.top() +
           margins.bottom();
}

// Measured once and kept until the text, font or margins change; the extra pixel covers rounding
// the advance up.
QSize WrappedText::sizeHint() const {
    if (m_preferredWidth < 0) {
        // The text on one line (its widest line where it has breaks), but no wider than about 80
        // characters, as a wrapping label prefers: a long text asks for no more than a long sentence.
        const QFontMetricsF metrics(m_font);
        double widest = 0.0;
        for (const QString& part : laidOut().split(QChar::LineSeparator))
            widest = std::max(widest, metrics.horizontalAdvance(part));
        const QMargins margins = contentsMargins();
        m_preferredWidth = int(std::ceil(std::min(widest, 80 * metrics.averageCharWidth()))) + 1 + margins.left() +
                           margins.right();
    }
    return {m_preferredWidth, heightForWidth(m_preferredWidth)};
}

// Narrow enough to elide a single line, a little wider for wrapping text; one line high.
QSize WrappedText::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {(m_maxLines == 1 ? 10 : 40) + margins.left() + margins.right(),
            int(std::ceil(lineHeight())) + margins.top() + margins.bottom()};
}

void WrappedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    const Shown& shown = shownNow();
    const double step = lineHeight() + m_lineSpacing;
    // Ordered, so highlighting runs forward whichever way the pointer was dragged.
    const Spot from = std::min(m_anchor, m_cursor);
    const Spot to = std::max(m_anchor, m_cursor);
    double y = firstLineTop(qsizetype(shown.lines.size()));
    for (int i = 0; i < int(shown.layouts.size()); ++i, y += step) {
        const QTextLayout& layout = *shown.layouts[std::size_t(i)];
        if (layout.lineCount() == 0)
            continue;
        QList<QTextLayout::FormatRange> selection;
        // Only the lines between the ends are highlighted: the first from its start spot, the last
        // to its end spot, the rest whole.
        if (hasSelection() && i >= from.line && i <= to.line) {
            const int start = i == from.line ? from.position : 0;
            const int end = i == to.line ? to.position : int(layout.text().size());
            if (end > start) {
                QTextLayout::FormatRange range;
                range.start = start;
                range.length = end - start;
                range.format.setBackground(palette().brush(QPalette::Highlight));
                range.format.setForeground(palette().brush(QPalette::HighlightedText));
                selection.append(range);
            }
        }
        // Each line in the middle of its line's height, as one line of text is drawn.
        const double inset = (lineHeight() - layout.lineAt(0).height()) / 2.0;
        layout.draw(&p, QPointF(contentsRect().left(), y + inset), selection);
    }
}

WrappedText::Spot WrappedText::spotAt(const QPointF& point) const {
    const Shown& shown = shownNow();
    const int count = int(shown.layouts.size());
    const double top = firstLineTop(count);
    const double step = lineHeight() + m_lineSpacing;
    if (point.y() < top)
        return Spot{0, 0};
    const int line = int(std::floor((point.y() - top) / step));
    if (line >= count)
        return Spot{count - 1, int(shown.layouts.back()->text().size())};
    const QTextLayout& layout = *shown.layouts[std::size_t(line)];
    if (layout.lineCount() == 0)
        return Spot{line, 0};
    return Spot{line, layout.lineAt(0).xToCursor(point.x() - contentsRect().left())};
}

void WrappedText::setSelectable(bool selectable) {
    m_selectable = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (selectable)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    clearSelection();
}

QString WrappedText::selectedText() const {
    if (!hasSelection())
        return QString();
    const Shown& shown = shownNow();
    const Spot from = std::min(m_anchor, m_cursor);
    const Spot to = std::max(m_anchor, m_cursor);
    QString text;
    // Stops at the last layout.
    for (int i = from.line; i <= to.line && i < int(shown.layouts.size()); ++i) {
        const QString& line = shown.layouts[std::size_t(i)]->text();
        const int start = i == from.line ? from.position : 0;
        const int end = i == to.line ? to.position : int(line.size());
        text += withoutDirectionControls(line.mid(start, end - start));
        // The whitespace or break that wrapping removed after this line.
        if (i < to.line)
            text += shown.lines[std::size_t(i)].after;
    }
    return text;
}

void WrappedText::selectAll() {
    const Shown& shown = shownNow();
    m_anchor = Spot{0, 0};
    // From the start of the first line to the end of the last one's layout text.
    m_cursor = Spot{int(shown.layouts.size()) - 1, int(shown.layouts.back()->text().size())};
    update();
}

void WrappedText::clearSelection() {
    if (!hasSelection())
        return;
    m_anchor = m_cursor = Spot{};
    update();
}

void WrappedText::copySelection() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void WrappedText::mousePressEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press starts a new selection at the pointer; dragging then moves only m_cursor.
    m_anchor = m_cursor = spotAt(event->position());
    update();
}

void WrappedText::mouseMoveEvent(QMouseEvent* event) {
    if (!m_selectable || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const Spot spot = spotAt(event->position());
    // No repaint while the pointer stays on the same spot.
    if (spot == m_cursor)
        return;
    m_cursor = spot;
    update();
}

void WrappedText::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // As a label does on X11: what is selected is also the primary selection.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void WrappedText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_selectable || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer.
    const Spot spot = spotAt(event->position());
    // Goes back to the previous word boundary unless already at a word's start, and forward to the
    // next one. For example, in "foo bar" a click at position 5 selects from 4 to 7.
    const QString& line = shownNow().layouts[std::size_t(spot.line)]->text();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(spot.position);
    qsizetype start = spot.position;
    if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        start = words.toPreviousBoundary();
    words.setPosition(spot.position);
    qsizetype end = words.toNextBoundary();
    // A boundary search that finds none (-1) becomes the line's start or its end.
    m_anchor = Spot{spot.line, int(std::max<qsizetype>(0, start))};
    m_cursor = Spot{spot.line, int(end < 0 ? line.size() : end)};
    update();
}

void WrappedText::keyPressEvent(QKeyEvent* event) {
    if (m_selectable && event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (m_selectable && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WrappedText::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_selectable) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Parented to the widget and deleted when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copy is shown but disabled while nothing is selected.
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, [this] { copySelection(); });
    copy->setEnabled(hasSelection());
    menu->addAction(QStringLiteral("Select All"), this, &WrappedText::selectAll);
    menu->popup(event->globalPos());
}

void WrappedText::focusOutEvent(QFocusEvent* event) {
    // A click elsewhere ends the selection; a menu or another window does not.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        clearSelection();
    QWidget::focusOutEvent(event);
}

void WrappedText::changeEvent(QEvent* event) {
    // The preferred width includes the margins, so it is measured again.
    if (event->type() == QEvent::ContentsRectChange) {
        m_preferredWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void WrappedText::resizeEvent(QResizeEvent* event) {
    // A selection marks places in lines that a new width lays out again.
    if (event->size().width() != event->oldSize().width())
        clearSelection();
    QWidget::resizeEvent(event);
}

}  // namespace quillmoor::ui

#include "moc_WrappedText.cpp"
