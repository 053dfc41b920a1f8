/*
 * Tells, by walking each format's own structure, whether a PNG, WAV, Ogg or font file is whole:
 * each *Damage function returns "" for a whole file, or a translated sentence naming the first
 * fault it meets. The checks work on a string that already holds the entire file, as readFileBytes
 * fills it, so a caller reads first and checks second. They share the byte readers and the CRC
 * table above. pngHeaderSize needs only the first kPngHeaderBytes bytes, which readFileStart can
 * supply without reading the rest.
 */
#include "platform/whole_file.h"
#include "platform/catalog.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace {

// Most significant byte first; the caller must know at + 4 fits. Example: 00 00 00 0D gives 13.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// Least significant byte first, size bytes of at most 4. Example: 24 08 00 00 gives 0x824, 2084.
uint32_t littleEndian(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// The CRC-32 of PNG chunks (the one of zlib and Ethernet).
uint32_t pngCrc(const std::string& bytes, size_t at, size_t size) {
    // Built on the first call and kept for every later one.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = at; i < at + size; ++i) crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

bool letters(const std::string& tag) {
    return std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

std::string pngDamage(const std::string& bytes) {
    if (bytes.compare(0, kPngSignature.size(), kPngSignature) != 0) return tr("PNGファイルではありません");
    size_t at = kPngSignature.size();
    bool imageData = false;
    for (int chunk = 0;; ++chunk) {
        // Every chunk needs at least 12 bytes: length, tag and CRC. The subtraction cannot wrap,
        // since at only moves past chunks whose length was checked to fit.
        if (bytes.size() - at < 12) return tr("壊れています: ファイルが途中で終わっています(IENDチャンクがありません)");
        const uint32_t length = bigEndian(bytes, at);
        const std::string tag = bytes.substr(at + 4, 4);
        if (!letters(tag)) return trFormat("壊れています: %d番目のチャンクが読めません", static_cast<int>(chunk + 1));
        // Written as a subtraction so that a length near 2^32 cannot overflow at + 12 + length.
        if (length > bytes.size() - at - 12) return trFormat("壊れています: ファイルが%sチャンクの途中で終わっています", tag.c_str());
        // The CRC covers the tag and the data but not the length field.
        if (pngCrc(bytes, at + 4, 4 + length) != bigEndian(bytes, at + 8 + length))
            return trFormat("壊れています: %sチャンクのチェックサムが合いません", tag.c_str());
        // A 13-byte IHDR chunk must come first.
        if (chunk == 0 && (tag != "IHDR" || length != 13)) return tr("壊れています: IHDRチャンクで始まっていません");
        at += 12 + length;
        if (tag == "IDAT") imageData = true;
        if (tag == "IEND") break;
    }
    if (!imageData) return tr("壊れています: 画像データ(IDATチャンク)がありません");
    // Bytes after IEND are refused too.
    if (at != bytes.size()) return tr("壊れています: IENDチャンクの後に余分なデータがあります");
    return "";
}

bool pngHeaderSize(const std::string& bytes, int& width, int& height) {
    const size_t at = kPngSignature.size();
    if (bytes.size() < kPngHeaderBytes || bytes.compare(0, at, kPngSignature) != 0 || bigEndian(bytes, at) != 13 ||
        bytes.compare(at + 4, 4, "IHDR") != 0)
        return false;
    const uint32_t w = bigEndian(bytes, at + 8);
    const uint32_t h = bigEndian(bytes, at + 12);
    // PNG's own limit, so either fits an int.
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string waveDamage(const std::string& bytes, WaveChunks* chunks) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return tr("WAVファイルではありません");
    // The RIFF length counts everything after its first 8 bytes: a 44-byte file holds 36. The sum
    // is taken in 64 bits, so a stored 0xFFFFFFFF cannot wrap.
    if (littleEndian(bytes, 4, 4) + uint64_t{8} != bytes.size())
        return tr("壊れています: RIFFの長さがファイルの大きさと違います");
    WaveChunks found;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = littleEndian(bytes, at + 4, 4);
        // The loop condition keeps at + 8 within the file, so this subtraction cannot wrap.
        if (size > bytes.size() - at - 8) return trFormat("壊れています: %sチャンクがファイルの終わりを越えます", id.c_str());
        if (id == "fmt ") {
            if (size < 16) return tr("壊れています: fmtチャンクが短すぎます");
            found.format = at + 8;
            found.formatSize = size;
        } else if (id == "data") {
            if (found.formatSize == 0) return tr("壊れています: fmtチャンクがdataチャンクの前にありません");
            if (size == 0) return tr("音がありません(dataチャンクが空です)");
            found.data = at + 8;
            found.dataSize = size;
            // The walk ends at the first data chunk; chunks after it are never read.
            if (chunks) *chunks = found;
            return "";
        }
        // Chunks are padded to an even size: a 7-byte chunk moves at on by 16.
        at += 8 + size + (size & 1);
    }
    return tr("壊れています: dataチャンクがありません");
}

std::string oggDamage(const std::string& bytes) {
    if (bytes.compare(0, 4, "OggS") != 0) return tr("Ogg Vorbisファイルではありません");
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into the sync layer at once. pageout then hands out pages one by one,
    // and returns 0 when no full page remains.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    std::string problem;
    bool ended = false;
    long pages = 0;
    int result = 0;
    while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
        // A page that does not hold together, or anything after the end of the stream.
        if (result < 0 || ended) {
            problem = trFormat("壊れています: %dページ目が読めません", static_cast<int>(pages + 1));
            break;
        }
        ++pages;
        // The last page taken decides: a stream whose last page lacks the end-of-stream mark was
        // cut short, and any page after that mark is refused.
        ended = ogg_page_eos(&page) != 0;
    }
    if (problem.empty() && !ended) problem = tr("壊れています: ストリームが途中で終わっています");
    ogg_sync_clear(&sync);
    return problem;
}

std::string fontDamage(const std::string& bytes) {
    if (bytes.size() < 12) return tr("フォントファイルではありません");
    const uint32_t version = bigEndian(bytes, 0);
    if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ && version != 0x74727565u /* true */)
        return tr("フォントファイルではありません");
    // The table count is bytes 4 and 5, big-endian.
    const size_t tables = static_cast<uint8_t>(bytes[4]) << 8 | static_cast<uint8_t>(bytes[5]);
    if (tables == 0) return tr("壊れています: テーブルがありません");
    if (bytes.size() < 12 + 16 * tables) return tr("壊れています: ファイルがテーブルの一覧の途中で終わっています");
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        const std::string tag = bytes.substr(record, 4);
        const uint32_t checksum = bigEndian(bytes, record + 4);
        const size_t offset = bigEndian(bytes, record + 8);
        const size_t length = bigEndian(bytes, record + 12);
        // The offset is checked first, so length > size − offset cannot wrap.
        if (offset > bytes.size() || length > bytes.size() - offset)
            return trFormat("壊れています: ファイルが%sテーブルの途中で終わっています", tag.c_str());
        // The sum of the table as 32-bit words, the last one padded with zeros; the head table's
        // checkSumAdjustment (its third word) counts as zero.
        uint32_t sum = 0;
        for (size_t word = 0; word * 4 < length; ++word) {
            uint32_t v = 0;
            for (size_t b = 0; b < 4; ++b) {
                const size_t at = word * 4 + b;
                v = v << 8 | (at < length ? static_cast<uint8_t>(bytes[offset + at]) : 0u);
            }
            // Word 2 covers bytes 8 to 11 of the head table.
            if (tag == "head" && word == 2) v = 0;
            sum += v;
        }
        if (sum != checksum) return trFormat("壊れています: %sテーブルのチェックサムが合いません", tag.c_str());
    }
    return "";
}

bool readFileStart(const std::string& path, size_t count, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(count);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A file shorter than count leaves fewer bytes but still returns true.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

bool readFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // In one piece: the font alone is some 5 MB, read at every start.
    const std::streamoff size = in.tellg();
    // Opened at the end, so tellg gives the size; a negative value means it could not be told.
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    // False when the read fell short of the size.
    return static_cast<bool>(in);
}
