#include "engine/assets/SoundFile.h"

#include "engine/assets/AssetFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>
#ifdef __linux__
#include <alloca.h>
#endif

namespace lantern {

namespace {

// stb_vorbis allocates what a file's headers ask for, and on some damaged files returns without
// freeing what it took. Its allocations come here instead: an opening may take kVorbisBudget in
// all (a real file's headers need well under 1 MiB), and what is left when it ends is freed.
constexpr std::size_t kVorbisBudget = 32u << 20; // bytes

struct VorbisHeap {
    std::unordered_map<void*, std::size_t> blocks;
    std::size_t used = 0;
};
thread_local VorbisHeap vorbisHeap;

void* vorbisAllocate(std::size_t size) {
    if (size == 0 || size > kVorbisBudget - vorbisHeap.used)
        return nullptr;                 // the decoder reports it as out of memory
    void* block = std::calloc(1, size); // zeroed: on some damaged files it frees slots it never set
    if (block) {
        vorbisHeap.blocks.emplace(block, size);
        vorbisHeap.used += size;
    }
    return block;
}

void vorbisFree(void* block) {
    const auto it = vorbisHeap.blocks.find(block);
    if (it == vorbisHeap.blocks.end())
        return;
    vorbisHeap.used -= it->second;
    vorbisHeap.blocks.erase(it);
    std::free(block);
}

// Only its whole-file decoding, which the engine does not call, reallocates.
void* vorbisReallocate(void* block, std::size_t size) {
    const auto it = vorbisHeap.blocks.find(block);
    const std::size_t had = it == vorbisHeap.blocks.end() ? 0 : it->second;
    void* moved = vorbisAllocate(size);
    if (moved && had > 0) {
        std::memcpy(moved, block, std::min(size, had));
        vorbisFree(block);
    }
    return moved;
}

// Frees what the decoder left behind, at the end of every opening.
struct VorbisOpening {
    ~VorbisOpening() {
        for (const auto& [block, size] : vorbisHeap.blocks)
            std::free(block);
        vorbisHeap = VorbisHeap{};
    }
};

} // namespace

} // namespace lantern

// The whole decoder, compiled here only (the engine reads lengths with it; the window's mixer
// decodes for playback on its own), its allocations through the functions above. The C library
// headers it includes are already in, so the names below are replaced in its own code only.
#define malloc(size) ::lantern::vorbisAllocate(size)
#define free(block) ::lantern::vorbisFree(block)
#define realloc(block, size) ::lantern::vorbisReallocate(block, size)
#include <stb_vorbis.h>
#undef malloc
#undef free
#undef realloc

namespace lantern {

namespace {

constexpr std::size_t kMaxChunks = 1024; // a WAV file has a handful; bounds a walk over junk
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000; // Hz

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The 14 bytes that follow the format code in an extensible WAV's sub-format GUID.
constexpr std::array<unsigned char, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A chunk id as text; bytes that are not printable show as '?', so junk makes a readable line.
std::string chunkName(const unsigned char* id) {
    std::string name(4, '?');
    for (int i = 0; i < 4; ++i)
        if (id[i] >= 0x20 && id[i] < 0x7F)
            name[static_cast<std::size_t>(i)] = static_cast<char>(id[i]);
    return name;
}

// Reads `count` bytes at offset `at` of a sound's bytes, in a file or in memory; false on a short read.
using ReadAt = std::function<bool(std::uintmax_t at, unsigned char* out, std::size_t count)>;

struct WavFormat {
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0; // frames per second
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// The 'fmt ' chunk's fields; an extensible header is read as the encoding it wraps.
std::optional<WavFormat> readFormat(const unsigned char* bytes, std::uint32_t size, std::string& error) {
    if (size < 16) {
        error = fmt::format("is a WAV file whose 'fmt ' chunk is too short ({} bytes)", size);
        return std::nullopt;
    }
    WavFormat format{le16(bytes), le16(bytes + 2), le32(bytes + 4), le16(bytes + 12), le16(bytes + 14)};
    if (format.encoding == kExtensible) {
        const unsigned char* guid = bytes + 24;
        if (size < 40 || !std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), guid + 2)) {
            error = "is an extensible WAV file with no sub-format that can be read";
            return std::nullopt;
        }
        format.encoding = le16(guid);
    }
    return format;
}

// What playback could not handle in `format`; "" when it is fine.
std::string formatProblem(const WavFormat& f) {
    if (f.encoding != kPcm && f.encoding != kFloat)
        return fmt::format("is a WAV file in encoding 0x{:04X}; only PCM and IEEE float samples are read",
                           f.encoding);
    const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.encoding == kPcm && !pcmBits)
        return fmt::format("is a WAV file of {}-bit PCM samples; 8, 16, 24 or 32 bits are read", f.bits);
    if (f.encoding == kFloat && f.bits != 32)
        return fmt::format("is a WAV file of {}-bit float samples; 32 bits are read", f.bits);
    if (f.channels < 1 || f.channels > kMaxChannels)
        return fmt::format("is a WAV file with {} channels; 1 to {} are read", f.channels, kMaxChannels);
    if (f.rate < 1 || f.rate > kMaxSampleRate)
        return fmt::format("is a WAV file with a sample rate of {} Hz", f.rate);
    const int frameBytes = f.channels * f.bits / 8;
    if (f.blockAlign != frameBytes)
        return fmt::format("is a WAV file whose header gives {}-byte frames where {} channels of {} bits "
                           "take {}",
                           f.blockAlign, f.channels, f.bits, frameBytes);
    return "";
}

// Walks the chunks inside the RIFF size and the file, each checked against what is left, odd
// sizes padded to even, until both the format and the data are found.
std::optional<float> wavLength(const ReadAt& readAt, std::uintmax_t fileSize, std::uint32_t riffSize,
                               std::string& error) {
    const std::uintmax_t end = std::min<std::uintmax_t>(fileSize, std::uintmax_t{riffSize} + 8);
    std::optional<WavFormat> format;
    std::optional<std::uint32_t> dataBytes;
    std::uintmax_t at = 12;
    for (std::size_t count = 0; at + 8 <= end && !(format && dataBytes); ++count) {
        if (count == kMaxChunks) {
            error = fmt::format("is a WAV file of more than {} chunks", kMaxChunks);
            return std::nullopt;
        }
        unsigned char header[8];
        if (!readAt(at, header, sizeof header)) {
            error = "cannot be read";
            return std::nullopt;
        }
        const std::uint32_t size = le32(header + 4);
        if (size > end - at - 8) {
            error = fmt::format("is a WAV file whose '{}' chunk ({} bytes) runs past the end of the file",
                                chunkName(header), size);
            return std::nullopt;
        }
        const std::string_view id(reinterpret_cast<const char*>(header), 4);
        if (id == "fmt " && !format) {
            unsigned char bytes[40] = {};
            if (!readAt(at + 8, bytes, std::min<std::size_t>(size, sizeof bytes))) {
                error = "cannot be read";
                return std::nullopt;
            }
            format = readFormat(bytes, size, error);
            if (!format)
                return std::nullopt;
        } else if (id == "data" && !dataBytes) {
            dataBytes = size;
        }
        at += std::uintmax_t{size} + 8 + (size & 1u);
    }
    if (!format || !dataBytes) {
        error = fmt::format("is a WAV file with no '{}' chunk", format ? "data" : "fmt ");
        return std::nullopt;
    }
    error = formatProblem(*format);
    if (!error.empty())
        return std::nullopt;
    // A partial frame at the end of the data is not heard.
    return static_cast<float>(static_cast<double>(*dataBytes / format->blockAlign) / format->rate);
}

std::string vorbisProblem(int code) {
    switch (code) {
    case VORBIS_unexpected_eof:
        return "it ends early";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream:
        return "its Vorbis headers are damaged";
    case VORBIS_invalid_first_page:
    case VORBIS_missing_capture_pattern:
    case VORBIS_bad_packet_type:
        return "its first page holds no Vorbis stream";
    case VORBIS_feature_not_supported:
        return "it uses an encoding feature that is not read";
    case VORBIS_too_many_channels:
        return "it has too many channels";
    case VORBIS_cant_find_last_page:
        return "its last page cannot be found";
    default:
        return fmt::format("decoder error {}", code);
    }
}

// The first three packets of an Ogg file (Vorbis's identification, comment and setup headers), put
// together from its pages; none, with `problem` set, when those pages break the format (each
// "OggS", version 0, one segment at least, all of it in the file). The decoder reads a page that
// breaks it in ways of its own (an empty one through the previous page's segments), so the
// comment header it read could differ from the one checked here.
std::vector<std::string> headerPackets(std::string_view bytes, std::string& problem) {
    std::vector<std::string> packets(1); // the last one is being put together
    // Past the first two packets, what the pages hold of the setup header is enough: the decoder
    // refuses the rest of such a file with its own message.
    const auto stop = [&](const char* why) {
        if (packets.size() >= 3)
            return packets;
        problem = why;
        return std::vector<std::string>{};
    };
    std::size_t at = 0;
    while (packets.size() <= 3) {
        if (bytes.size() - at < 27)
            return stop("it ends early");
        const auto* page = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t segments = page[26];
        if (bytes.substr(at, 4) != "OggS" || page[4] != 0 || segments == 0)
            return stop("its first pages are damaged");
        // The lacing values, one a segment, must be in the file before any is read.
        std::size_t body = at + 27 + segments;
        if (body > bytes.size())
            return stop("it ends early");
        for (std::size_t i = 0; i < segments && packets.size() <= 3; ++i) {
            const std::size_t length = page[27 + i];
            if (length > bytes.size() - body)
                return stop("it ends early");
            packets.back().append(bytes.substr(body, length));
            if (length < 255) // a lacing value under 255 ends a packet
                packets.emplace_back();
            body += length;
        }
        at = body;
    }
    packets.pop_back();
    return packets;
}

// stb_vorbis trusts the counts and lengths of the comment header: one larger than the packet makes
// it allocate and fill gigabytes, or write past its list of comments, and a list it cannot
// allocate makes it read through a null pointer. So they are checked first, and what they will
// take must fit in half the decoder's budget.
bool commentsFit(std::string_view packet) {
    if (!packet.starts_with("\x03vorbis"))
        return true; // not a comment header: the decoder refuses it before reading any count
    std::size_t at = 7;
    std::size_t need = 0; // bytes the decoder will allocate, each block rounded up to 8 as it does
    const auto next = [&](std::uint32_t& value) {
        if (packet.size() - at < 4)
            return false;
        value = le32(reinterpret_cast<const unsigned char*>(packet.data() + at));
        at += 4;
        return true;
    };
    const auto text = [&](std::uint32_t length) {
        if (length > packet.size() - at)
            return false;
        at += length;
        need += (std::size_t{length} + 8) & ~std::size_t{7};
        return true;
    };
    std::uint32_t vendor = 0;
    std::uint32_t comments = 0;
    if (!next(vendor) || !text(vendor) || !next(comments) || comments > (packet.size() - at) / 4)
        return false;
    need += std::size_t{comments} * sizeof(char*);
    for (std::uint32_t i = 0; i < comments; ++i) {
        std::uint32_t length = 0;
        if (!next(length) || !text(length))
            return false;
    }
    return need <= kVorbisBudget / 2;
}

// Reads a packet's bits as Vorbis packs them: from each byte's lowest bit up, a value's first bit
// its lowest.
class PacketBits {
public:
    explicit PacketBits(std::string_view packet, std::size_t fromByte)
        : packet_(packet), bit_(fromByte * 8) {}
    // Nothing when the packet ends first.
    std::optional<std::uint32_t> read(int count) {
        if (packet_.size() * 8 - bit_ < static_cast<std::size_t>(count))
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit_) {
            const auto byte = static_cast<unsigned char>(packet_[bit_ / 8]);
            value |= static_cast<std::uint32_t>((byte >> (bit_ % 8)) & 1u) << i;
        }
        return value;
    }

    bool skip(std::uint64_t count) {
        if (packet_.size() * 8 - bit_ < count)
            return false;
        bit_ += static_cast<std::size_t>(count);
        return true;
    }

private:
    std::string_view packet_;
    std::size_t bit_;
};

int bitsFor(std::uint32_t n) {
    int bits = 0;
    for (; n; n >>= 1)
        ++bits;
    return bits;
}

// The largest r with r to the power `dimensions` at most `entries` (1 to 127 dimensions): the
// values a value-table codebook keeps per dimension.
std::uint64_t valuesPerDimension(std::uint32_t entries, std::uint32_t dimensions) {
    const auto fits = [&](std::uint64_t r) {
        std::uint64_t power = 1;
        for (std::uint32_t i = 0; i < dimensions; ++i)
            if ((power *= r) > entries)
                return false;
        return true;
    };
    std::uint64_t low = 0;
    std::uint64_t high = std::uint64_t{entries} + 1; // fits(low), !fits(high)
    while (high - low > 1) {
        const std::uint64_t middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// Skips one codebook's codeword lengths; false when they break the format or the packet ends.
bool skipLengths(PacketBits& bits, std::uint32_t entries) {
    const auto ordered = bits.read(1);
    if (!ordered)
        return false;
    if (*ordered) {
        auto length = bits.read(5);
        if (!length)
            return false;
        std::uint32_t entry = 0;
        for (std::uint32_t current = *length + 1; entry < entries; ++current) {
            const auto n = bits.read(bitsFor(entries - entry));
            if (!n || current >= 32 || *n > entries - entry)
                return false;
            entry += *n;
        }
        return true;
    }
    const auto sparse = bits.read(1);
    if (!sparse)
        return false;
    for (std::uint32_t j = 0; j < entries; ++j) {
        const auto present = *sparse ? bits.read(1) : std::optional<std::uint32_t>(1);
        if (!present || (*present && !bits.read(5)))
            return false;
    }
    return true;
}

// stb_vorbis works out a value-table codebook's size in floats: with 128 dimensions or more that
// is 2 to that power, past the float range, and it converts it to an integer all the same. So the
// setup header's codebooks are read first and such a codebook is refused; a header damaged in any
// other way (or cut short) is left to the decoder, which refuses it itself before that point.
bool codebooksFit(std::string_view packet) {
    if (!packet.starts_with("\x05vorbis"))
        return true; // not a setup header: the decoder refuses it before reading any codebook
    PacketBits bits(packet, 7);
    const auto count = bits.read(8);
    if (!count)
        return true;
    for (std::uint32_t book = 0; book <= *count; ++book) {
        const auto sync = bits.read(24);
        const auto dimensions = bits.read(16);
        const auto entries = bits.read(24);
        if (!sync || *sync != 0x564342 || !dimensions || !entries || !skipLengths(bits, *entries))
            return true;
        const auto lookup = bits.read(4);
        if (!lookup || *lookup > 2)
            return true;
        if (*lookup == 0)
            continue;
        if (*lookup == 1 && (*dimensions == 0 || *dimensions >= 128))
            return false;
        const auto minimum = bits.read(32);
        const auto delta = minimum ? bits.read(32) : std::nullopt;
        const auto valueBits = delta ? bits.read(4) : std::nullopt;
        if (!valueBits || !bits.read(1))
            return true;
        const std::uint64_t values =
            *lookup == 1 ? valuesPerDimension(*entries, *dimensions) : std::uint64_t{*entries} * *dimensions;
        if (!bits.skip(values * (*valueBits + 1)))
            return true;
    }
    return true;
}

std::optional<float> oggLength(std::string_view bytes, std::string& error) {
    std::string problem;
    const std::vector<std::string> headers = headerPackets(bytes, problem);
    if (headers.empty() || !commentsFit(headers[1]) || !codebooksFit(headers[2])) {
        if (problem.empty())
            problem = commentsFit(headers[1]) ? "its setup header has a codebook of too many dimensions"
                                              : "its comment header is damaged or too large";
        error = "is an Ogg file that cannot be read as Ogg Vorbis (" + problem + ")";
        return std::nullopt;
    }
    const VorbisOpening opening;
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &code, nullptr);
    if (!vorbis) {
        error = "is an Ogg file that cannot be read as Ogg Vorbis (" + vorbisProblem(code) + ")";
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const unsigned samples = stb_vorbis_stream_length_in_samples(vorbis);
    const int lengthCode = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    if (samples == 0 || info.sample_rate == 0) {
        error = "is an Ogg Vorbis file whose length cannot be found (" +
                vorbisProblem(lengthCode ? lengthCode : VORBIS_cant_find_last_page) + ")";
        return std::nullopt;
    }
    return static_cast<float>(static_cast<double>(samples) / info.sample_rate);
}

// The length of a sound of `size` bytes, told apart by its first bytes: a WAV file by its chunk
// headers alone, an Ogg file from all its bytes, which `whole` gives (kept in its first argument
// when they must be read).
using WholeBytes = std::function<std::optional<std::string_view>(std::string& storage, std::string& error)>;

std::optional<float> lengthOf(std::uintmax_t size, const ReadAt& readAt, const WholeBytes& whole,
                              std::string& error) {
    if (size > kMaxSoundFileBytes) {
        error =
            fmt::format("is {}, over the limit of {}", formatBytes(size), formatBytes(kMaxSoundFileBytes));
        return std::nullopt;
    }
    unsigned char head[12] = {};
    const std::size_t got = static_cast<std::size_t>(std::min<std::uintmax_t>(size, sizeof head));
    if (got > 0 && !readAt(0, head, got)) {
        error = "cannot be read (it ended early: was it changed while being read?)";
        return std::nullopt;
    }
    const std::string_view magic(reinterpret_cast<const char*>(head), got);
    std::optional<float> seconds;
    if (magic.size() == 12 && magic.starts_with("RIFF") && magic.substr(8) == "WAVE") {
        seconds = wavLength(readAt, size, le32(head + 4), error);
    } else if (magic.starts_with("OggS")) {
        std::string storage;
        const std::optional<std::string_view> bytes = whole(storage, error);
        seconds = bytes ? oggLength(*bytes, error) : std::nullopt;
    } else {
        error = magic.empty() ? "is empty" : "is neither a WAV nor an Ogg Vorbis file";
        return std::nullopt;
    }
    if (seconds && *seconds > kMaxSoundSeconds) {
        error = fmt::format("lasts {:.1f} s; a clip may last at most {:.0f} s", *seconds, kMaxSoundSeconds);
        return std::nullopt;
    }
    return seconds;
}

} // namespace

std::optional<float> soundFileLength(const std::filesystem::path& root, const std::filesystem::path& file,
                                     std::string& error) {
    std::optional<AssetFile> opened = AssetFile::open(root, file, kMaxSoundFileBytes, error);
    if (!opened)
        return std::nullopt;
    const ReadAt readAt = [&](std::uintmax_t at, unsigned char* out, std::size_t count) {
        return opened->seek(at) && opened->read(out, count) == count;
    };
    const WholeBytes whole = [&](std::string& storage, std::string& why) -> std::optional<std::string_view> {
        std::optional<std::string> bytes = opened->readAll(why);
        if (!bytes)
            return std::nullopt;
        storage = std::move(*bytes);
        return storage;
    };
    return lengthOf(opened->size(), readAt, whole, error);
}

std::optional<float> soundFileLength(const std::filesystem::path& file, std::string& error) {
    return soundFileLength("/", file, error); // any folder will do: the file is not one of a project's
}

std::optional<float> soundLength(std::string_view bytes, std::string& error) {
    const ReadAt readAt = [bytes](std::uintmax_t at, unsigned char* out, std::size_t count) {
        if (at > bytes.size() || count > bytes.size() - at)
            return false;
        std::memcpy(out, bytes.data() + at, count);
        return true;
    };
    const WholeBytes whole = [bytes](std::string&, std::string&) {
        return std::optional<std::string_view>(bytes);
    };
    return lengthOf(bytes.size(), readAt, whole, error);
}

} // namespace lantern
