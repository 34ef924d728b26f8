#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lantern::test {

// WAV files built byte by byte, so a test can damage any field of one.

inline std::string le16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

inline std::string le32(std::uint32_t v) {
    return le16(static_cast<std::uint16_t>(v & 0xFFFF)) + le16(static_cast<std::uint16_t>(v >> 16));
}

// A chunk with its id, size and body, padded to an even length as RIFF wants.
inline std::string riffChunk(std::string_view id, const std::string& body) {
    std::string chunk = std::string(id) + le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

// The 16 bytes of a 'fmt ' chunk; the frame size (block align) follows from channels and bits.
inline std::string wavFormat(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                             std::uint16_t bits) {
    const auto frame = static_cast<std::uint16_t>(channels * bits / 8);
    return le16(encoding) + le16(channels) + le32(rate) + le32(rate * frame) + le16(frame) + le16(bits);
}

// "RIFF", its size, "WAVE", then the chunks.
inline std::string wavFile(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// 8-bit mono PCM: a 500 Hz square wave at half scale (an 8-bit sample's silence is 128).
inline std::string squareWav(std::uint32_t rate, std::uint32_t frames) {
    std::string samples(frames, '\0');
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<char>((i * 1000 / rate) % 2 == 0 ? 192 : 64);
    return wavFile(riffChunk("fmt ", wavFormat(1, 1, rate, 8)) + riffChunk("data", samples));
}

} // namespace lantern::test
