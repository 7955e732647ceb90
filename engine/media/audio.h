#ifndef QS_AUDIO_H
#define QS_AUDIO_H

#include <string>

// What sounds and music share before the audio library is given a file or a device is asked
// for. Used only inside engine/media.
namespace qs {
namespace audio {

/// The highest sample rate taken: that of the finest common audio formats. The audio library
/// plays far higher rates, but a music track holds a second of samples at its rate.
const unsigned int MAX_SAMPLE_RATE = 384000;

/// Whether a file may be handed to the audio library: a regular, readable file that the library
/// reads, with a channel count it has a format for and a rate of 1 to MAX_SAMPLE_RATE, and, for a
/// WAV file, a data chunk that the file holds.
bool fileFits(const std::string& filename);

/// Whether an audio device opens. Asked of the audio library once, at the first call; when none
/// opens, a warning naming `caller` goes to the log, once.
bool deviceOpens(const char* caller);

} // namespace audio
} // namespace qs

#endif
