/*
 * Writes samples to disk. writeWav builds a mono 16-bit PCM file whole in memory and writes it in
 * one call. writeOgg drives libvorbis: the headers are flushed onto pages of their own, then
 * 1024-sample chunks are analysed and paged out until the end-of-stream page is written. Encoder
 * holds the libvorbis and libogg state, and its destructor clears that state on every return path.
 */
#include "sound_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Quality -0.1 to 1; 0.2 keeps chip music clean at about 4 KB a second of mono 22050 Hz.
constexpr float kVorbisQuality = 0.2f;
// Any fixed number: a random stream serial would make every run's file differ.
constexpr int kStreamSerial = 0x566d6b00;  // "Vmk"

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File openForWriting(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), &std::fclose); }

// Least significant byte first, as RIFF requires.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

int16_t toPcm(float s) {
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    // Clamping first keeps the product within int16: 1.0 becomes 32767 and -1.0 becomes -32767.
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

bool writePage(FILE* f, const ogg_page& page) {
    // A short write of either the header or the body fails the page.
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

// The encoder's state, released in one place whatever happens.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set only once analysis, block and stream are all initialised, so the destructor never clears
    // state that was never set up.
    bool started = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (started) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

}  // namespace

bool writeWav(const std::string& path, const Wave& wave) {
    const uint32_t dataBytes = static_cast<uint32_t>(wave.size() * 2);
    std::string out;
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data. For
    // 1000 samples, that is 2036.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Mono 16-bit needs 2 bytes per sample: the byte rate is the rate times 2, the block align is
    // 2 and the sample width is 16 bits.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    // Casting int16 to uint16 keeps the two's-complement bit pattern, so -1 is written as bytes FF
    // FF.
    for (float s : wave) put16(out, static_cast<uint16_t>(toPcm(s)));
    File f = openForWriting(path);
    // The file is closed by the unique_ptr deleter when f leaves scope.
    return f && std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}

bool writeOgg(const std::string& path, const Wave& wave, size_t loopLength) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, kRate, kVorbisQuality) != 0) return false;
    vorbis_comment_add_tag(&e.comment, "TITLE", "Vortmark");
    if (loopLength > 0) {
        // Only loops carry the tags; a song played once has none.
        vorbis_comment_add_tag(&e.comment, "LOOPSTART", "0");
        vorbis_comment_add_tag(&e.comment, "LOOPLENGTH", std::to_string(loopLength).c_str());
    }
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kStreamSerial);
    e.started = true;

    File f = openForWriting(path);
    if (!f) return false;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    // The headers get pages of their own, so the audio starts on a fresh page.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        if (!writePage(f.get(), page)) return false;

    constexpr size_t kChunk = 1024;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // Once every sample has been handed over, n is 0, so the next wrote call ends the stream.
        // An empty wave ends it on the first pass.
        const size_t n = std::min(kChunk, wave.size() - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            std::memcpy(buffer[0], wave.data() + done, n * sizeof(float));
            done += n;
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));  // 0 marks the end of the stream
        // Each stage is drained fully: blocks into packets, and packets into pages.
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    if (!writePage(f.get(), page)) return false;
                    // The loop stops only after the page carrying end-of-stream has been written,
                    // so the encoder's last packets are not lost.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    return true;
}
