#pragma once
// The value rule of the log's redaction rule (platform/LogRedaction): the secrets the program knows
// (platform/KnownSecrets.h) are hidden by their value, whatever surrounds them. Within the rule's
// files and the registry only.
//
// A known value is found in the text as it stands and in each of its decoded views: the text as one
// stage of the decoder leaves it, then as the next stage leaves that, for as long as a stage reads
// something, kMostStages at most. A stage reads one level of every encoding wherever it stands:
// percent-encoding ("%2F", "%2f"; "%252F" whole, as two stages would), JSON escapes ("\/", "\"",
// "\u00e9", a surrogate pair, "\\"), HTML character references (numeric, "&#90;", "&#x5A;", without
// ";" too and in runs, "&#90&#X71&#55", or named by HTML's list, "&amp;", "&excl;", "&auml;",
// "&auml"; a line break within one, "&ex⏎cl;", stays in the view after its character, so that a value
// split there is read as split) and byte escapes as Python and C print bytes ("\xc3\xa4"); "+" stands
// for a blank in every view. So any mix of them is read, one within
// another too ("%26excl%3B" is "&excl;" in the first view and "!" in the second, "\u0026excl;"
// likewise), up to kMostStages deep. What a view holds is placed back in the text where what gave
// it stands, whole encodings only. A value is found
//  - in any of these views (as it is, encoded, encoded within encodings); a value that holds
//    encodings of its own ("Tr&ck%20er9", "Zz\u00e9%3Dk4") is read by a stage together with what a
//    writer wrote over its other characters ("Tr&amp;ck%20er9" is "Tr&ck er9" after one stage), so it
//    is looked for as the stages leave it too (the value itself read by them, stage after stage);
//  - base64-encoded, standard or URL-safe, with or without padding, inside a longer base64 text too:
//    there the value lies at one of three offsets from the encoding's groups, and the characters
//    that encode its bytes alone (those its neighbours do not share) are hidden at each;
//  - split over lines, in the last view (so its parts as any mix of encodings writes them, and its
//    lines broken by an encoded line break too, "%0A"): a line that ends in the value's first
//    kShortestFragment bytes or more, lines that each hold nothing but the parts after it (after
//    their blanks), and a word that begins with the rest of the value (at a line's start, after a
//    label, a blank or a sign; ending where the value ends, not within a longer word) on one of the
//    kLinesOpen lines after the last of them. Every part goes once the rest is met, and none before:
//    a line that only ends as a value begins ("Sort by portrait", the password being "portrait1")
//    stays. A rest shorter than kShortestFragment is looked for on the next line only: it would stand
//    in too many words. The lines may be those of the texts written after it to the same stream (a
//    reply logged in two or three parts, other lines between them): the rests still open at a text's
//    end are handed on (StreamState), and the stream holds back a text whose parts wait for their
//    rest (LineJoin). A first part shorter than kShortestFragment is left: too short to be told from
//    ordinary text, and too short to tell much of the value.
//
// Cost: a pass over each view (kMostStages + 1 at most, each about as long as the text at most; a
// view is made only when the stage before it read something), and a line's end matched against the
// values whose first parts end in its last two bytes, over no more of the line than the longest of
// them. What is found in a later view is placed back through the views before it, made again (only
// for a value found under three encodings or more).

#include "platform/LogRedaction.h"
#include "platform/LogRedactionReader.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillmoor::log::redaction {

constexpr qsizetype kShortestFragment = 4;
constexpr int kMostStages = 4;  // the decoder's stages: encodings within encodings this deep are read
using PairSet = std::array<std::uint64_t, 1024>;  // a set of pairs of bytes
constexpr int kLinesOpen = 64;
constexpr size_t kMostOpen = 32;  // rests open at once: the newest are kept

// A part of a split value met before its rest: the text of the stream it stands in (numbered from
// the stream's first) and its bytes there.
struct SplitPart {
    std::uint64_t text;
    qsizetype from;
    qsizetype to;
};

// The rest of a known value whose first part (and the parts after it) ended lines, looked for at the
// words of the lines after them.
struct OpenRest {
    QByteArray rest;
    int linesLeft;
    bool endsWord;  // the value ends in a letter or a digit: its rest ends a word
    std::vector<SplitPart> parts;
};

// What the reading of a stream of texts carries from one text to the next.
struct StreamState {
    std::uint64_t text = 0;  // the number of the text being read
    std::vector<OpenRest> open;
    std::vector<SplitPart> found;  // parts of earlier texts whose rest came: to hide where they stand
};

class SecretValues {
public:
    explicit SecretValues(const QList<QByteArray>& values);

    bool isEmpty() const { return m_values.empty(); }
    // Adds to `edits` what of `text` holds a known value. `stream` (when given): what the texts
    // before it left open, and what it leaves open for the texts after it.
    void find(QByteArrayView text, Edits& edits, StreamState* stream) const;

    // The values the registry holds now (null when none), valid on the calling thread until its
    // next call.
    static const SecretValues* current();

private:
    struct Value {
        QByteArray bytes;
        std::vector<std::uint32_t> borders;  // for each length, its longest proper prefix that ends it too
    };
    // A line's end where a first part may end, and where the line begins.
    struct LineEnd {
        qsizetype at;
        qsizetype lineStart;
    };
    void needles(const char* s, qsizetype n, Edits& found) const;
    void lineEnds(const char* s, qsizetype n, std::vector<LineEnd>& ends, qsizetype& lastLineStart) const;
    qsizetype longestFirstPart(const Value& value, const char* s, qsizetype lineStart, qsizetype end) const;
    void fragments(const char* s, qsizetype n, Edits& edits, StreamState& stream, const std::vector<LineEnd>& ends,
                   qsizetype lastLineStart) const;

    std::vector<Value> m_values;
    std::vector<QByteArray> m_needles;  // the values, and the base64 texts of their bytes alone
    std::array<std::vector<std::uint16_t>, 256> m_byFirst;  // needles by their first byte
    // Bit (a | b << 8): a needle holds bytes a, b at its start or one byte on (a blank as "+" too).
    std::unique_ptr<PairSet> m_pairs;
    std::unique_ptr<PairSet> m_firstPartEnds;  // the same for the last two bytes of a first part
    // (a | b << 8) << 16 | the value's index, sorted: the values a first part of which ends in a, b.
    std::vector<std::uint32_t> m_partEnds;
};

}  // namespace quillmoor::log::redaction
