// vortmark-sound as a developer runs it, and the music it made as a player hears it: the same
// bytes on every run (and those are the committed ones), and music loops that join themselves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/temp_folder.h"
#include "data/sounds.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(VORTMARK_SOURCE_DIR) / "game";

fs::path generatorPath() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "vortmark-sound"; }

int runGenerator(const fs::path& out) {
    const std::string command = generatorPath().string() + " " + out.string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> allSoundFiles() {
    std::vector<std::string> files(std::begin(kSoundFiles), std::end(kSoundFiles));
    for (const MusicFile& m : kMusicFiles) files.push_back(m.file);
    return files;
}

TEST(SoundGenerator, WritesTheSameBytesTwiceAndTheyAreTheShippedOnes) {
    ASSERT_TRUE(fs::exists(generatorPath())) << "build the vortmark-sound target first";
    TempFolder first, second;
    ASSERT_EQ(runGenerator(first.path), 0);
    ASSERT_EQ(runGenerator(second.path), 0);
    for (const std::string& file : allSoundFiles()) {
        const std::string name = fs::path(file).filename().string();
        const std::string bytes = readWholeFile(first.file(name));
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, readWholeFile(second.file(name))) << name << " differs between two runs";
        EXPECT_EQ(bytes, readWholeFile((kShipped / file).string()))
            << file << " is not what vortmark-sound makes now: run it into game/sound and commit";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(first.path), fs::directory_iterator()),
              static_cast<long>(allSoundFiles().size()))
        << "the generator writes files the game does not know";
}

// A music file decoded whole, with the loop its comments name (0 and 0 when none).
struct DecodedMusic {
    std::vector<float> samples;
    long loopStart = 0;
    long loopLength = 0;
    int rate = 0;
    bool read = false;
};

DecodedMusic decode(const std::string& path) {
    DecodedMusic m;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return m;
    m.rate = static_cast<int>(ov_info(&vf, -1)->rate);
    if (const char* start = vorbis_comment_query(ov_comment(&vf, -1), "LOOPSTART", 0)) m.loopStart = std::atol(start);
    if (const char* length = vorbis_comment_query(ov_comment(&vf, -1), "LOOPLENGTH", 0)) m.loopLength = std::atol(length);
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    m.read = true;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) != 0) {
        if (n < 0) {
            m.read = false;
            break;
        }
        m.samples.insert(m.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return m;
}

// Root mean square of a signal after a gentle low-pass (about 3 kHz). The codec fills the
// hiss of the cymbals with noise of its own, which differs from copy to copy without being
// heard; a click is a step and carries plenty below that.
double lowRms(const std::vector<float>& s) {
    double sum = 0.0;
    float low = 0.0f;
    for (float x : s) {
        low += 0.25f * (x - low);
        sum += static_cast<double>(low) * low;
    }
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// When a loop jumps back, what plays next must be what the music itself would have played:
// the samples kept after the loop's end are compared with those at its start. A loop point
// off the bar grid, or a file that stops at its loop's end, clicks and fails here.
TEST(SoundGenerator, MusicLoopsContinueSeamlesslyAtTheirLoopPoint) {
    for (const MusicFile& music : kMusicFiles) {
        SCOPED_TRACE(music.file);
        const DecodedMusic m = decode((kShipped / music.file).string());
        ASSERT_TRUE(m.read);
        EXPECT_EQ(m.rate, kSoundRate);
        if (!music.loops) {
            EXPECT_EQ(m.loopLength, 0) << "a stinger plays once";
            // Ends in silence, so stopping on its last sample is no click either.
            EXPECT_LT(std::fabs(m.samples.back()), 0.01f);
            continue;
        }
        ASSERT_GT(m.loopLength, m.rate * 4) << "a loop of a few bars at least";
        constexpr long kCompared = 2048;
        const long end = m.loopStart + m.loopLength;
        ASSERT_GE(static_cast<long>(m.samples.size()), end + kCompared) << "no continuation after the loop";
        std::vector<float> start(kCompared), difference(kCompared);
        for (long k = 0; k < kCompared; ++k) {
            start[static_cast<size_t>(k)] = m.samples[static_cast<size_t>(m.loopStart + k)];
            difference[static_cast<size_t>(k)] = m.samples[static_cast<size_t>(end + k)] - start[static_cast<size_t>(k)];
        }
        const double level = lowRms(start);
        ASSERT_GT(level, 0.02) << "the loop starts with sound";
        // A loop one beat short gives about 1.1 here, the shipped ones 0.06 at most.
        EXPECT_LT(lowRms(difference), 0.2 * level);
    }
}

}  // namespace
