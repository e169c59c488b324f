// The log's redaction rule: a text is read once (LogRedactionReader.h), its edits ordered and applied.
// The secret names are in LogRedactionNames.cpp, the plain rules in LogRedactionPlain.cpp and the
// JSON reader in LogRedactionJson.cpp.
#include "platform/LogRedaction.h"

#include "platform/LogRedactionReader.h"
#include "platform/LogRedactionValues.h"

#include <algorithm>
#include <deque>

namespace quillmoor::log {

namespace redaction {

void settle(Edits& edits) {
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.from != b.from ? a.from < b.from : a.to > b.to; });
    qsizetype end = 0;
    qsizetype kept = 0;
    for (Edit& edit : edits) {
        if (edit.from < end) {
            // Within the one before it: gone with it. Reaching past its end (a known value that
            // begins inside a hidden stretch): that one goes on to its end.
            if (edit.to > end)
                end = edits[size_t(kept - 1)].to = edit.to;
            continue;
        }
        end = edit.to;
        if (&edits[size_t(kept)] != &edit)
            edits[size_t(kept)] = std::move(edit);
        ++kept;
    }
    edits.resize(size_t(kept));
}

}  // namespace redaction

namespace {

// The edits of a text's shapes.
redaction::Edits shapeEditsOf(QByteArrayView text) {
    using namespace redaction;
    Edits edits;
    if (!text.isEmpty()) {
        Shared shared;
        Redactor(text, edits, shared, 0).run();
    }
    return edits;
}

// The edits a text needs: its shapes, and the values the program knows (`stream`: what the texts
// before it left open).
redaction::Edits editsOf(QByteArrayView text, redaction::StreamState* stream) {
    using namespace redaction;
    Edits edits = shapeEditsOf(text);
    if (const SecretValues* values = SecretValues::current())
        values->find(text, edits, stream);
    return edits;
}

// `text` with its edits made.
QByteArray edited(QByteArrayView text, redaction::Edits& edits) {
    using namespace redaction;
    settle(edits);
    QByteArray out;
    out.reserve(text.size() + qsizetype(edits.size()) * 12);
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        out.append(text.data() + copied, edit.from - copied);
        out.append(edit.with);
        copied = edit.to;
    }
    out.append(text.data() + copied, text.size() - copied);
    return out;
}

// The readings of what is left after the first, at most: a stretch hidden may change how the text
// around it reads (the end of an element it held, a quote, a line break, the start of a word after a
// known value: "…Xz/wkey=v" leaves "<redacted>key=v"; the end of a split value's rest before one:
// "…⏎mW5yH7tQ8zR2mW5yH7" leaves "mW5yH7<redacted>"), and what is written is what a reading of it,
// the known values' too, leaves as it is.
constexpr int kMostRereadings = 3;

// `text` with its edits made, read again as it then stands until a reading hides nothing more;
// nullopt when there are none. (A text that holds no secret is read once; one that held some, once
// more, mostly.)
std::optional<QByteArray> applied(QByteArrayView text, redaction::Edits& edits) {
    if (edits.empty())
        return std::nullopt;
    QByteArray out = edited(text, edits);
    for (int reading = 0; reading < kMostRereadings; ++reading) {
        redaction::Edits more = editsOf(out, nullptr);
        if (more.empty())
            break;
        out = edited(out, more);
    }
    return out;
}

}  // namespace

std::optional<QByteArray> redacted(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    redaction::Edits edits = editsOf(text, nullptr);
    return applied(text, edits);
}

QString redactedText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (std::optional<QByteArray> out = redacted(utf8))
        return QString::fromUtf8(*out);
    return text;
}

// The texts held back, each with its edits so far, numbered as the stream's reading numbers them.
struct LineJoin::State {
    struct Held {
        QByteArray text;
        redaction::Edits edits;
    };
    redaction::StreamState stream;
    std::deque<Held> held;  // held[i] is text number `firstHeld + i`
    std::uint64_t firstHeld = 0;
    qsizetype heldBytes = 0;
};

// Past this many bytes held back, the oldest texts are written as they stand.
constexpr qsizetype kMostHeldBytes = 16 * 1024 * 1024;

LineJoin::LineJoin() : m_state(std::make_unique<State>()) {}
LineJoin::~LineJoin() = default;

std::vector<QByteArray> LineJoin::add(const QByteArray& text) {
    const std::lock_guard lock(m_mutex);
    State& state = *m_state;
    redaction::Edits edits = editsOf(text, &state.stream);
    // The parts of earlier texts whose rest this one holds go where they stand (if still held).
    for (const redaction::SplitPart& part : state.stream.found)
        if (part.text >= state.firstHeld && part.text < state.firstHeld + state.held.size())
            state.held[size_t(part.text - state.firstHeld)].edits.push_back(
                redaction::Edit{part.from, part.to, QByteArray::fromRawData(redaction::kRedacted.data(), redaction::kRedacted.size())});
    state.stream.found.clear();
    state.held.push_back(State::Held{text, std::move(edits)});
    state.heldBytes += text.size();
    ++state.stream.text;
    return decided(state.heldBytes > kMostHeldBytes);
}

std::vector<QByteArray> LineJoin::release() {
    const std::lock_guard lock(m_mutex);
    return decided(true);
}

bool LineJoin::holds() const {
    const std::lock_guard lock(m_mutex);
    return !m_state->held.empty();
}

// The texts no part waiting for its rest stands in (or all): out of the hold, edited.
std::vector<QByteArray> LineJoin::decided(bool all) {
    State& state = *m_state;
    std::uint64_t waiting = state.stream.text;  // the first text a part waiting for its rest stands in
    if (!all)
        for (const redaction::OpenRest& open : state.stream.open)
            for (const redaction::SplitPart& part : open.parts)
                if (part.text >= state.firstHeld)  // (one written already waits for nothing)
                    waiting = std::min(waiting, part.text);
    std::vector<QByteArray> out;
    while (!state.held.empty() && state.firstHeld < waiting) {
        State::Held& held = state.held.front();
        std::optional<QByteArray> edited = applied(held.text, held.edits);
        state.heldBytes -= held.text.size();
        out.push_back(edited ? std::move(*edited) : std::move(held.text));
        state.held.pop_front();
        ++state.firstHeld;
    }
    return out;
}

}  // namespace quillmoor::log
