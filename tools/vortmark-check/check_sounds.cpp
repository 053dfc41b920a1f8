#include "check_sounds.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/sounds.h"
#include "platform/kit.h"
#include "platform/whole_file.h"

namespace {

// The slot the checker loads every file into; it only asks whether the game's loader takes it.
constexpr int kProbeSlot = 0;

uint32_t le(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// What is wrong with a WAV effect, or "" when it is whole and in the game's format.
std::string waveProblem(const std::string& bytes) {
    WaveChunks chunks;
    const std::string damage = waveDamage(bytes, &chunks);
    if (!damage.empty()) return damage;
    const size_t f = chunks.format;
    if (!(le(bytes, f, 2) == 1 && le(bytes, f + 2, 2) == 1 && le(bytes, f + 4, 4) == static_cast<uint32_t>(kSoundRate) &&
          le(bytes, f + 14, 2) == 16))
        return "形式が違います: 22050Hz、モノラル、16ビットのPCMが必要です";
    return "";
}

// What is wrong with a piece of music, or "" when it decodes whole in the game's format with
// the loop (or none) its use asks for.
std::string musicProblem(const std::string& path, const std::string& bytes, bool loops) {
    const std::string pages = oggDamage(bytes);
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
        std::string bytes;
        if (!readFileBytes(path, bytes)) {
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
