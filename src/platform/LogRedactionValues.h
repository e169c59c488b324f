#pragma once
// The value rule of the log's redaction rule (platform/LogRedaction): the secrets the program knows
// (platform/KnownSecrets.h) are hidden by their value, whatever surrounds them. Within the rule's
// files and the registry only.
//
// A known value is found
//  - as it is, and percent-encoded or JSON-escaped (any mix: "%2F", "%2f", "+" for a space, "\/",
//    "\"", "\u00e9", a surrogate pair; escaped once or twice, "\\\"");
//  - base64-encoded, standard or URL-safe, with or without padding, inside a longer base64 text too:
//    there the value lies at one of three offsets from the encoding's groups, and the characters
//    that encode its bytes alone (those its neighbours do not share) are hidden at each;
//  - split over lines: a line that ends in the value's first kShortestFragment bytes or more hides
//    them, and a word that begins with the rest of the value (at a line's start, after a label, a
//    blank or a sign) on one of the kLinesOpen lines after it hides it (a rest shorter than
//    kShortestFragment only on the next line: it would stand in too many words). The lines may be
//    those of the texts written after it to the same stream (a reply logged in two parts, other
//    lines between them): the rests still open at a text's end are handed on (LineJoin). A first
//    part shorter than kShortestFragment is left: too short to be told from ordinary text, and too
//    short to tell much of the value; so is one that is a word of letters alone and less than half
//    the value ("portrait" of "portrait-admin-2026", which ends many an ordinary line), though its
//    rest is still looked for.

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
using PairSet = std::array<std::uint64_t, 1024>;  // a set of pairs of bytes
constexpr int kLinesOpen = 64;

class SecretValues {
public:
    explicit SecretValues(const QList<QByteArray>& values);

    bool isEmpty() const { return m_values.empty(); }
    // Adds to `edits` what of `text` holds a known value. `rests` (when given): the rests of the
    // values whose first parts ended the text before, replaced by those the text ends with.
    void find(QByteArrayView text, Edits& edits, std::vector<OpenRest>* rests) const;

    // The values the registry holds now (null when none), valid on the calling thread until its
    // next call.
    static const SecretValues* current();

private:
    qsizetype matchAt(const char* s, qsizetype n, qsizetype p, QByteArrayView needle) const;
    void fragments(const char* s, qsizetype n, Edits& edits, std::vector<OpenRest>* rests,
                   const std::vector<qsizetype>& lineBreaks) const;

    std::vector<QByteArray> m_values;
    std::vector<QByteArray> m_needles;  // the values, and the base64 texts of their bytes alone
    std::array<std::vector<std::uint16_t>, 256> m_byFirst;  // needles by their first byte
    // Bit (a | b << 8): a needle holds bytes a, b at its start or one byte on, or they hold an
    // encoding's or a line break's first byte.
    std::unique_ptr<PairSet> m_pairs;
    std::unique_ptr<PairSet> m_firstPartEnds;  // the same for the last two bytes of a first part
};

}  // namespace quillmoor::log::redaction
