#include "engine/assets/SoundFile.h"

#include "tests/support/TempFolder.h"
#include "tests/support/WavBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace lantern;
using namespace lantern::test;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(LANTERN_SOURCE_DIR) / "tests/fixtures/sounds";
const std::filesystem::path kToneOgg = kSounds / "tone.ogg";

std::string fmtChunk(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    return riffChunk("fmt ", wavFormat(encoding, channels, rate, bits));
}

// The 'fmt ' chunk of an extensible file: the 16 plain bytes, then the sub-format's code and GUID.
std::string extensibleFmt(std::uint16_t code, std::uint8_t guidByte = 0x00) {
    const std::string guidTail = std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    std::string body =
        wavFormat(0xFFFE, 2, 44100, 16) + le16(22) + le16(16) + le32(0x3) + le16(code) + guidTail;
    body[26] = static_cast<char>(guidByte);
    return riffChunk("fmt ", body);
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
    const char* name;
    std::string bytes;
    const char* expected; // error text, or "" for a length
    float seconds = 0.0f;
};

TEST(SoundFile, WavLengthsComeFromTheFormatAndTheDataSize) {
    const std::string pcm16 = fmtChunk(1, 1, 8000, 16);
    const Case cases[] = {
        {"16-bit mono", wavFile(pcm16 + riffChunk("data", std::string(8000, '\0'))), "", 0.5f},
        // An odd-sized chunk before the format is padded; read without the pad, 'fmt ' is lost.
        {"odd chunk padded",
         wavFile(riffChunk("LIST", "abc") + fmtChunk(1, 2, 11025, 8) +
                 riffChunk("data", std::string(22050, '\0'))),
         "", 1.0f},
        {"data before format",
         wavFile(riffChunk("data", std::string(96000, '\0')) + fmtChunk(3, 2, 48000, 32)), "", 0.25f},
        {"24-bit stereo", wavFile(fmtChunk(1, 2, 44100, 24) + riffChunk("data", std::string(6 * 4410, '\0'))),
         "", 0.1f},
        {"extensible PCM", wavFile(extensibleFmt(1) + riffChunk("data", std::string(4 * 4410, '\0'))), "",
         0.1f},
        // A partial frame at the end is not heard; bytes after the RIFF size are not read.
        {"partial frame, trailing bytes",
         wavFile(pcm16 + riffChunk("data", std::string(8001, '\0'))) + "junk", "", 0.5f},
        {"8-bit at 1 Hz, at the cap",
         wavFile(fmtChunk(1, 1, 1, 8) + riffChunk("data", std::string(600, '\0'))), "", 600.0f},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        std::string error;
        const std::optional<float> seconds = soundFileLength(dir.write("clip.wav", c.bytes), error);
        ASSERT_TRUE(seconds) << c.name << ": " << error;
        EXPECT_FLOAT_EQ(*seconds, c.seconds) << c.name;
    }
}

TEST(SoundFile, AnOggVorbisLengthIsItsLastSamplePosition) {
    std::string error;
    const std::optional<float> seconds = soundFileLength(kToneOgg, error);
    ASSERT_TRUE(seconds) << error;
    EXPECT_FLOAT_EQ(*seconds, 33075.0f / 22050.0f); // as the generator wrote it
}

TEST(SoundFile, BrokenFilesOfEachKindAreRefusedWithWhatIsWrong) {
    const std::string pcm16 = fmtChunk(1, 1, 8000, 16);
    const std::string data = riffChunk("data", std::string(16, '\0'));
    const std::string ogg = bytesOf(kToneOgg);
    std::string shortFmt = fmtChunk(1, 1, 8000, 16).substr(0, 8 + 14);
    shortFmt[4] = 14;
    std::string badAlign = fmtChunk(1, 2, 8000, 16);
    badAlign[8 + 12] = 3;
    const std::string wholeData = riffChunk("data", std::string(100, '\0'));
    // A comment header whose vendor name claims 2 GB: the decoder would allocate and fill it.
    std::string hugeVendor = ogg;
    hugeVendor[hugeVendor.find("\x03vorbis") + 10] = '\x7F';
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"text", "hello, world", "is neither a WAV nor an Ogg Vorbis file"},
        {"another RIFF kind", "RIFF" + le32(4) + "AVI ", "is neither a WAV nor an Ogg Vorbis file"},
        {"data cut short", wavFile(pcm16 + wholeData).substr(0, 80),
         "is a WAV file whose 'data' chunk (100 bytes) runs past the end of the file"},
        {"chunk size past the end", wavFile(std::string("\x01") + "jnk" + le32(0xFFFFFFF0u) + pcm16 + data),
         "is a WAV file whose '?jnk' chunk (4294967280 bytes) runs past the end of the file"},
        {"no format", wavFile(data), "is a WAV file with no 'fmt ' chunk"},
        {"no data", wavFile(pcm16 + riffChunk("LIST", "info")), "is a WAV file with no 'data' chunk"},
        {"short format", wavFile(shortFmt + data),
         "is a WAV file whose 'fmt ' chunk is too short (14 bytes)"},
        {"ADPCM", wavFile(fmtChunk(2, 1, 8000, 4) + data),
         "is a WAV file in encoding 0x0002; only PCM and IEEE float samples are read"},
        {"12-bit PCM", wavFile(fmtChunk(1, 1, 8000, 12) + data),
         "is a WAV file of 12-bit PCM samples; 8, 16, 24 or 32 bits are read"},
        {"64-bit float", wavFile(fmtChunk(3, 1, 8000, 64) + data),
         "is a WAV file of 64-bit float samples; 32 bits are read"},
        {"no channels", wavFile(fmtChunk(1, 0, 8000, 16) + data),
         "is a WAV file with 0 channels; 1 to 8 are read"},
        {"nine channels", wavFile(fmtChunk(1, 9, 8000, 16) + data),
         "is a WAV file with 9 channels; 1 to 8 are read"},
        {"no sample rate", wavFile(fmtChunk(1, 1, 0, 16) + data), "is a WAV file with a sample rate of 0 Hz"},
        {"frame size", wavFile(badAlign + data),
         "is a WAV file whose header gives 3-byte frames where 2 channels of 16 bits take 4"},
        {"extensible, unknown GUID", wavFile(extensibleFmt(1, 0x7F) + data),
         "is an extensible WAV file with no sub-format that can be read"},
        {"over the length cap", wavFile(fmtChunk(1, 1, 1, 8) + riffChunk("data", std::string(601, '\0'))),
         "lasts 601.0 s; a clip may last at most 600 s"},
        {"Ogg page of zeros", "OggS" + std::string(60, '\0'),
         "is an Ogg file that cannot be read as Ogg Vorbis (its first pages are damaged)"},
        {"Ogg cut inside its first page", ogg.substr(0, 40),
         "is an Ogg file that cannot be read as Ogg Vorbis (it ends early)"},
        {"Ogg of a page only", ogg.substr(0, 58),
         "is an Ogg file that cannot be read as Ogg Vorbis (it ends early)"},
        {"Ogg first page's identification header damaged", ogg.substr(0, 30) + "x" + ogg.substr(31),
         "is an Ogg file that cannot be read as Ogg Vorbis (its first page holds no Vorbis stream)"},
        {"Ogg cut inside its headers", ogg.substr(0, 200),
         "is an Ogg file that cannot be read as Ogg Vorbis (its Vorbis headers are damaged)"},
        // Found by fuzzing; unchecked, the decoder converted 2 to the power 128 (infinity) to an int.
        {"Ogg value codebook of 128 dimensions",
         bytesOf(std::filesystem::path(LANTERN_SOURCE_DIR) /
                 "tests/fuzz-regressions/asset/ogg-value-codebook-of-many-dimensions.bin"),
         "is an Ogg file that cannot be read as Ogg Vorbis (its setup header has a codebook of too many "
         "dimensions)"},
        // Found by fuzzing; unchecked, the decoder read its list of comments through a null pointer.
        // The comment header goes on in a page of another stream, cut short:
        {"Ogg comment list on a stray page", bytesOf(kSounds / "comment-list-on-a-stray-page.ogg"),
         "is an Ogg file that cannot be read as Ogg Vorbis (its comment header is damaged or too large)"},
        // An empty page, which the decoder reads through the first page's segments:
        {"Ogg empty page before the comments", bytesOf(kSounds / "empty-page-before-the-comments.ogg"),
         "is an Ogg file that cannot be read as Ogg Vorbis (its first pages are damaged)"},
        {"Ogg comment header too long", hugeVendor,
         "is an Ogg file that cannot be read as Ogg Vorbis (its comment header is damaged or too large)"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(soundFileLength(dir.write("clip.snd", c.bytes), error)) << c.name;
        EXPECT_EQ(error, c.expected) << c.name;
        // The window reads a file's bytes once and asks the same of them.
        error.clear();
        EXPECT_FALSE(soundLength(c.bytes, error)) << c.name;
        EXPECT_EQ(error, c.expected) << c.name;
    }
    // Found by fuzzing: a first page whose lacing values lie past the end of the bytes was read
    // past them (held in a buffer of their exact size, so the sanitizer build sees any such read).
    std::vector<char> cut(ogg.begin(), ogg.begin() + 27);
    cut[26] = 3;
    std::string error;
    EXPECT_FALSE(soundLength(std::string_view(cut.data(), cut.size()), error));
    EXPECT_EQ(error, "is an Ogg file that cannot be read as Ogg Vorbis (it ends early)");
}

TEST(SoundFile, FilesThatCannotBeOpenedOrAreTooLargeAreRefusedUnread) {
    TempFolder dir;
    const auto clip = dir.write("P/clip.wav", wavFile(fmtChunk(1, 1, 8000, 16)));
    // Sparse: a size over the cap takes no room on the disk.
    const auto big = dir.write("P/big.wav", wavFile(fmtChunk(1, 1, 8000, 16)));
    std::filesystem::resize_file(big, kMaxSoundFileBytes + (1u << 20));
    const struct {
        std::filesystem::path root, file;
        const char* expected;
    } cases[] = {
        {dir.path(), dir.path() / "missing.wav", "is not found"},
        {dir.path(), dir.path() / "P", "is not a regular file"},
        {dir.path() / "P" / "sub", clip, "resolves outside the project folder"},
        {dir.path(), big, "is 129.0 MiB, over the limit of 128.0 MiB"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(soundFileLength(c.root, c.file, error)) << c.file;
        EXPECT_EQ(error, c.expected) << c.file;
    }
    std::string error;
    EXPECT_FALSE(soundLength(std::string(kMaxSoundFileBytes + 1, '\0'), error));
    EXPECT_EQ(error, "is 128.0 MiB, over the limit of 128.0 MiB");
}

} // namespace
