#pragma once
// The tables of the bytes at which the plain rules of the log's redaction rule begin or end a reading
// (LogRedactionPlain.cpp, LogRedactionWords.cpp). Within the rule's files only.

#include <array>
#include <cstdint>
#include <string_view>

namespace quillmoor::log::redaction {

constexpr std::array<bool, 256> byteSet(std::string_view bytes) {
    std::array<bool, 256> table{};
    for (const char c : bytes)
        table[std::uint8_t(c)] = true;
    return table;
}

}  // namespace quillmoor::log::redaction
