#include "check_sounds.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/sounds.h"
#include "platform/kit.h"

namespace {

// The slot the checker loads every file into; it only asks whether the game's loader takes it.
constexpr int kProbeSlot = 0;

std::string readFile(const std::string& path, bool& present) {
    std::ifstream in(path, std::ios::binary);
    present = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// What is wrong with a WAV effect, or "" when it is whole and in the game's format.
std::string waveProblem(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return "WAVファイルではありません";
    if (le(bytes, 4, 4) + 8 != bytes.size()) return "壊れています: RIFFの長さがファイルの大きさと違います";
    bool format = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = le(bytes, at + 4, 4);
        if (size > bytes.size() - at - 8) return "壊れています: " + id + "チャンクがファイルの終わりを越えます";
        if (id == "fmt ") {
            if (size < 16) return "壊れています: fmtチャンクが短すぎます";
            format = le(bytes, at + 8, 2) == 1 && le(bytes, at + 10, 2) == 1 &&
                     le(bytes, at + 12, 4) == static_cast<uint32_t>(kSoundRate) && le(bytes, at + 22, 2) == 16;
            if (!format) return "形式が違います: 22050Hz、モノラル、16ビットのPCMが必要です";
        } else if (id == "data") {
            if (!format) return "壊れています: fmtチャンクがdataチャンクの前にありません";
            if (size == 0) return "音がありません(dataチャンクが空です)";
            return "";
        }
        at += 8 + size + (size & 1);
    }
    return "壊れています: dataチャンクがありません";
}

// Every byte of the file belongs to an Ogg page whose checksum holds, and the last page ends
// the stream: a cut or scribbled file fails here even where a decoder would skip on.
std::string pagesProblem(const std::string& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    std::string problem;
    bool ended = false;
    long pages = 0;
    int result = 0;
    while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
        if (result < 0 || ended) {
            problem = "壊れています: " + std::to_string(pages + 1) + "ページ目が読めません";
            break;
        }
        ++pages;
        ended = ogg_page_eos(&page) != 0;
    }
    if (problem.empty() && !ended) problem = "壊れています: ストリームが途中で終わっています";
    ogg_sync_clear(&sync);
    return problem;
}

// What is wrong with a piece of music, or "" when it decodes whole in the game's format with
// the loop (or none) its use asks for.
std::string musicProblem(const std::string& path, const std::string& bytes, bool loops) {
    if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0) return "Ogg Vorbisファイルではありません";
    const std::string pages = pagesProblem(bytes);
    if (!pages.empty()) return pages;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return "Vorbisとして読めません";
    std::string problem;
    const vorbis_info* info = ov_info(&vf, -1);
    const long total = static_cast<long>(ov_pcm_total(&vf, -1));
    const char* start = vorbis_comment_query(ov_comment(&vf, -1), "LOOPSTART", 0);
    const char* length = vorbis_comment_query(ov_comment(&vf, -1), "LOOPLENGTH", 0);
    if (info->channels != 1 || info->rate != kSoundRate) {
        problem = "形式が違います: 22050Hz、モノラルが必要です";
    } else if (loops && (!start || !length)) {
        problem = "ループ位置(LOOPSTART、LOOPLENGTH)がありません: 繰り返す曲です";
    } else if (loops && (std::atol(start) < 0 || std::atol(length) <= 0 || std::atol(start) + std::atol(length) > total)) {
        problem = "ループ位置が曲の外にあります";
    } else if (!loops && (start || length)) {
        problem = "ループ位置があります: 一度だけ鳴らす曲です";
    } else {
        float** pcm = nullptr;
        int section = 0;
        long decoded = 0;
        long n = 0;
        while ((n = ov_read_float(&vf, &pcm, 4096, &section)) != 0) {
            if (n < 0) {
                problem = "壊れています: " + std::to_string(decoded) + "サンプル目から先が読めません";
                break;
            }
            decoded += n;
        }
        if (problem.empty() && decoded != total) problem = "壊れています: 長さが合いません";
        if (problem.empty() && total == 0) problem = "音がありません";
    }
    ov_clear(&vf);
    return problem;
}

// The average level a sound may stray from zero, of full scale. Nobody hears an offset, but it
// takes that much headroom from the mix, and a sound that stops on it clicks.
constexpr double kLargestOffset = 0.005;

// The average of a sound's samples, of full scale; false when it cannot be read. Only for files
// that passed the checks above.
bool averageLevel(const std::string& path, const std::string& bytes, bool music, double& average) {
    double sum = 0.0;
    long count = 0;
    if (music) {
        OggVorbis_File vf;
        if (ov_fopen(path.c_str(), &vf) != 0) return false;
        float** pcm = nullptr;
        int section = 0;
        long n = 0;
        while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
            for (long i = 0; i < n; ++i) sum += pcm[0][i];
            count += n;
        }
        ov_clear(&vf);
    } else {
        size_t at = 12;
        while (at + 8 <= bytes.size() && bytes.compare(at, 4, "data") != 0) {
            const uint32_t size = le(bytes, at + 4, 4);
            at += 8 + size + (size & 1);
        }
        if (at + 8 > bytes.size()) return false;
        const size_t end = at + 8 + le(bytes, at + 4, 4);
        for (size_t i = at + 8; i + 1 < end; i += 2) {
            sum += static_cast<int16_t>(le(bytes, i, 2)) / 32768.0;
            ++count;
        }
    }
    if (count == 0) return false;
    average = sum / static_cast<double>(count);
    return true;
}

// What is wrong with where a sound sits, or "" when it is centred on zero.
std::string offsetProblem(const std::string& path, const std::string& bytes, bool music) {
    double average = 0.0;
    if (!averageLevel(path, bytes, music, average) || std::fabs(average) <= kLargestOffset) return "";
    char text[160];
    std::snprintf(text, sizeof text, "音の中心が0からずれています: 平均%+.3f(許されるのは±%.3fまで)", average,
                  kLargestOffset);
    return text;
}

}  // namespace

int checkSounds(const std::string& folder, Faults& faults) {
    // Without an output the game's loader cannot be asked; the checks of the bytes still run.
    const bool output = snd::open();
    int read = 0;
    auto check = [&](const char* file, bool music, bool loops) {
        const std::string path = folder + "/" + file;
        bool present = false;
        const std::string bytes = readFile(path, present);
        if (!present) {
            faults.push_back({path, 0, "音のファイルがないか読めません(その音は鳴りません)"});
            return;
        }
        ++read;
        std::string problem = music ? musicProblem(path, bytes, loops) : waveProblem(bytes);
        if (problem.empty()) problem = offsetProblem(path, bytes, music);
        std::string error;
        if (problem.empty() && output &&
            !(music ? snd::loadMusic(kProbeSlot, path, error) : snd::loadEffect(kProbeSlot, path, error)))
            problem = "ゲームが読み込めません: " + error;
        if (!problem.empty()) faults.push_back({path, 0, problem});
    };
    for (const char* file : kSoundFiles) check(file, false, false);
    for (const MusicFile& m : kMusicFiles) check(m.file, true, m.loops);
    return read;
}
