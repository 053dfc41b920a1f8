// Is a file the kit loads whole? The decoders forgive too much: libpng hands back a picture whose
// last chunk is gone, SDL a sound cut short, FreeType a font whose metrics are missing. These
// read the bytes against their format's own layout and checksums, so that a damaged file is
// named instead of shown half. Each answers "" for a whole file, or what is wrong, in words for
// the player.
#pragma once

#include <cstddef>
#include <string>

// Every chunk inside the file with its checksum holding, IHDR first, image data, IEND last and
// nothing after it.
std::string pngDamage(const std::string& bytes);

// The width and height a PNG's header claims, read from its first kPngHeaderBytes: the signature,
// then the IHDR chunk's length and name, then the two sizes. A picture of the wrong size can so be
// refused before decoding it takes seconds and gigabytes. False when bytes do not start so (the
// whole file's reading then says what is wrong).
constexpr size_t kPngHeaderBytes = 24;
bool pngHeaderSize(const std::string& bytes, int& width, int& height);

// Where the chunks of a WAV file lie (offsets of their contents).
struct WaveChunks {
    size_t format = 0;
    size_t formatSize = 0;
    size_t data = 0;
    size_t dataSize = 0;
};
// The RIFF length is the file's, every chunk lies inside the file, a format chunk comes before a
// data chunk that is not empty. chunks (when given) receives where they are.
std::string waveDamage(const std::string& bytes, WaveChunks* chunks = nullptr);

// Every byte belongs to an Ogg page whose checksum holds, and the last page ends the stream.
std::string oggDamage(const std::string& bytes);

// An OpenType or TrueType font: every table of its directory inside the file, its checksum
// holding.
std::string fontDamage(const std::string& bytes);

// The whole of a file; false when it cannot be opened.
bool readFileBytes(const std::string& path, std::string& bytes);
// The first count bytes of a file (all of a shorter one); false when it cannot be opened.
bool readFileStart(const std::string& path, size_t count, std::string& bytes);
