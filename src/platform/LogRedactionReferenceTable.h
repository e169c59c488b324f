#pragma once
// The HTML character reference names the log's redaction rule knows (LogRedactionReferences.cpp reads
// them): HTML's whole list, each name without its semicolon.

#include <QtGlobal>

#include <string_view>

namespace quillmoor::log::redaction {

struct NamedReference {
    std::string_view name;
    std::string_view utf8;  // the one or two characters it names
    bool withoutSemicolon;  // HTML reads it without its ";" too ("&auml", "&amp")
};

// The longest name, and the longest of those HTML reads without a semicolon.
constexpr qsizetype kLongestReferenceName = 31;
constexpr qsizetype kLongestReferenceWithoutSemicolon = 6;

// The reference called `name` (without its ";"), or null.
const NamedReference* namedReference(std::string_view name);

}  // namespace quillmoor::log::redaction
