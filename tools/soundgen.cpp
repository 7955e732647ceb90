// Makes the game's sound effects and music loops from tones, noise and envelopes, and
// writes them as mono 16-bit PCM WAV files: soundgen OUTPUT_DIR.
//
// Everything is computed from fixed seeds, so every build writes the same bytes. Music
// loops are exact whole bars and every note ends inside its bar, so a loop starts and
// ends in silence and repeats without a click at the seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<double>;

int toSamples(double seconds) {
    return static_cast<int>(std::lround(seconds * RATE));
}

double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

/// From `from` to `to` along an exponential curve, `x` running from 0 to 1.
double sweep(double from, double to, double x) {
    return from * std::pow(to / from, x);
}

// xorshift32: a fixed sequence on every platform, unlike the standard distributions.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    /// Uniform in [-1, 1).
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }

private:
    uint32_t state;
};

/// Noise that holds each value for 1/hz seconds: the grainy rumble of old arcade boards.
class HeldNoise {
public:
    explicit HeldNoise(uint32_t seed) : noise(seed) {}
    double next(double hz) {
        held_for += hz / RATE;
        if (held_for >= 1.0) {
            held_for -= std::floor(held_for);
            value = noise.next();
        }
        return value;
    }

private:
    Noise noise;
    double held_for = 1.0;
    double value = 0.0;
};

class LowPass {
public:
    double next(double x, double cutoff) {
        y += (1.0 - std::exp(-2.0 * PI * cutoff / RATE)) * (x - y);
        return y;
    }

private:
    double y = 0.0;
};

class HighPass {
public:
    double next(double x, double cutoff) { return x - low.next(x, cutoff); }

private:
    LowPass low;
};

// Softens the jumps of square and saw waves, which would otherwise fold back as
// inharmonic whistles at this sample rate.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

enum class Wave { Sine, Triangle, Square, Pulse25, Pulse12, Saw };

/// One oscillator; every wave starts at zero so that notes start without a click.
class Osc {
public:
    double next(Wave wave, double hz) {
        const double dt = hz / RATE;
        double v = 0.0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(2.0 * PI * phase);
            break;
        case Wave::Triangle: {
            double p = phase + 0.25;
            if (p >= 1.0) p -= 1.0;
            v = 1.0 - 4.0 * std::fabs(p - 0.5);
            break;
        }
        case Wave::Square:
            v = pulse(0.5, dt);
            break;
        case Wave::Pulse25:
            v = pulse(0.25, dt);
            break;
        case Wave::Pulse12:
            v = pulse(0.125, dt);
            break;
        case Wave::Saw: {
            double p = phase + 0.5;
            if (p >= 1.0) p -= 1.0;
            v = 2.0 * p - 1.0 - polyBlep(p, dt);
            break;
        }
        }
        phase += dt;
        phase -= std::floor(phase);
        return v;
    }

private:
    // Without its mean, so that short notes do not thump.
    double pulse(double duty, double dt) const {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        double falling = phase + 1.0 - duty;
        falling -= std::floor(falling);
        v -= polyBlep(falling, dt);
        return v - (2.0 * duty - 1.0);
    }

    double phase = 0.0;
};

/// A struck sound: rises over `attack`, decays with time constant `tau` and is faded to
/// exactly zero over the last few milliseconds of `length`.
double strike(double t, double length, double attack, double tau) {
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double end = std::min(1.0, std::max(0.0, (length - t) / 0.006));
    return rise * std::exp(-t / tau) * end;
}

struct Adsr {
    double attack, decay, sustain, release;
};

/// A held note: `gate` seconds of attack, decay and sustain, then the release.
double adsr(const Adsr& e, double t, double gate) {
    auto held = [&](double at) {
        if (at < e.attack) return at / e.attack;
        if (at < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (at - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < gate) return held(t);
    return held(gate) * std::max(0.0, 1.0 - (t - gate) / e.release);
}

// ---------------------------------------------------------------------------------------
// Sound effects

/// The ship's shot, heard every few frames: a short falling blip, soft at the top end.
Buffer fire() {
    const double length = 0.11;
    Buffer out(toSamples(length));
    Osc tone, body;
    LowPass soften;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = static_cast<double>(i) / RATE;
        const double hz = sweep(1700.0, 280.0, t / length);
        const double v = 0.6 * tone.next(Wave::Pulse25, hz) + 0.5 * body.next(Wave::Sine, hz / 2);
        out[i] = soften.next(v, 3800.0) * strike(t, length, 0.0015, 0.035);
    }
    return out;
}

/// A shot striking an enemy: a metallic tick.
Buffer enemyHit() {
    const double length = 0.075;
    Buffer out(toSamples(length));
    Osc tone;
    Noise noise(0x51ed27u);
    HighPass click;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = static_cast<double>(i) / RATE;
        const double hz = sweep(1250.0, 520.0, t / length);
        const double ring = 0.55 * tone.next(Wave::Square, hz) * strike(t, length, 0.001, 0.018);
        const double tick = 0.8 * click.next(noise.next(), 2500.0) * std::exp(-t / 0.006);
        out[i] = (ring + tick) * std::min(1.0, t / 0.0005);
    }
    return out;
}

/// An enemy destroyed: a grainy noise burst closing down with a falling tone under it.
Buffer enemyDead() {
    const double length = 0.45;
    Buffer out(toSamples(length));
    HeldNoise grain(0xdead01u);
    LowPass close;
    Osc drop;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = static_cast<double>(i) / RATE;
        const double x = t / length;
        const double burst =
            close.next(grain.next(sweep(7000.0, 900.0, x)), sweep(5000.0, 500.0, x));
        const double tone = 0.35 * drop.next(Wave::Pulse25, sweep(480.0, 70.0, x));
        out[i] = (burst + tone * (1.0 - x)) * strike(t, length, 0.001, 0.12);
    }
    return out;
}

/// The boss destroyed: a long rumbling explosion, a low thump and scattered crackles.
Buffer explode() {
    const double length = 1.7;
    Buffer out(toSamples(length));
    HeldNoise grain(0xb0b0b0u);
    Noise crackle_noise(0xc4ac1eu);
    Noise crackle_times(0x7131e5u);
    LowPass close, crackle_filter;
    Osc thump;
    double next_crackle = 0.02;
    double crackle_start = -1.0;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = static_cast<double>(i) / RATE;
        const double x = t / length;
        const double rumble =
            close.next(grain.next(sweep(6000.0, 250.0, x)), sweep(3500.0, 200.0, x));
        const double low = 0.9 *
                           thump.next(Wave::Sine, sweep(110.0, 32.0, std::min(1.0, t / 0.5))) *
                           strike(t, length, 0.002, 0.3);
        if (t >= next_crackle && t < 1.0) {
            crackle_start = t;
            next_crackle = t + 0.03 + 0.05 * (crackle_times.next() + 1.0);
        }
        double crackle = 0.0;
        if (crackle_start >= 0.0 && t - crackle_start < 0.02)
            crackle = 0.6 * crackle_filter.next(crackle_noise.next(), 4000.0) *
                      std::exp(-(t - crackle_start) / 0.006) * (1.0 - t);
        out[i] = (rumble + crackle) * strike(t, length, 0.002, 0.45) + low;
    }
    return out;
}

/// A nuke: a tone sweeping up as it charges, then a boom while the tone sweeps down.
Buffer nuke() {
    const double length = 2.0;
    const double charge = 0.55;
    Buffer out(toSamples(length));
    Osc tone, boom_tone;
    Noise whoosh(0x4e4b45u);
    HeldNoise grain(0x0b00u);
    LowPass tone_filter, whoosh_filter, boom_filter;
    for (size_t i = 0; i < out.size(); i++) {
        const double t = static_cast<double>(i) / RATE;
        double hz, level, hiss;
        if (t < charge) {
            const double x = t / charge;
            hz = sweep(120.0, 1800.0, x);
            level = (0.15 + 0.6 * x) * std::min(1.0, t / 0.01);
            hiss = 0.5 * x * x;
        } else {
            const double x = (t - charge) / (length - charge);
            hz = sweep(1800.0, 80.0, x);
            level = 0.75 * std::exp(-(t - charge) / 0.35);
            hiss = 0.5 * std::exp(-(t - charge) / 0.05);
        }
        hz *= 1.0 + 0.03 * std::sin(2.0 * PI * 9.0 * t);
        double v = level * tone_filter.next(tone.next(Wave::Saw, hz), 3200.0);
        v += hiss * whoosh_filter.next(whoosh.next(), 800.0 + 5000.0 * std::min(1.0, t / charge));
        if (t >= charge) {
            const double b = t - charge;
            const double x = b / (length - charge);
            const double boom =
                boom_filter.next(grain.next(sweep(5000.0, 300.0, x)), sweep(2500.0, 150.0, x)) +
                0.8 * boom_tone.next(Wave::Sine, sweep(75.0, 30.0, x));
            v += boom * strike(b, length - charge, 0.004, 0.5);
        }
        out[i] = v * std::min(1.0, (length - t) / 0.01);
    }
    return out;
}

/// The ship lost: a falling minor phrase whose last note droops away.
Buffer gameOver() {
    struct Step {
        double midi, seconds;
    };
    const Step phrase[] = {{72, 0.15}, {67, 0.15}, {63, 0.15}, {62, 0.15}, {60, 0.95}};
    double length = 0.0;
    for (const Step& s : phrase) length += s.seconds;
    Buffer out(toSamples(length));
    size_t at = 0;
    for (const Step& s : phrase) {
        const size_t n = static_cast<size_t>(toSamples(s.seconds));
        const bool last = &s == std::end(phrase) - 1;
        Osc lead, under;
        LowPass soften;
        const Adsr env{0.006, 0.08, 0.7, last ? 0.4 : 0.03};
        const double gate = s.seconds - env.release;
        for (size_t i = 0; i < n && at + i < out.size(); i++) {
            const double t = static_cast<double>(i) / RATE;
            double midi = s.midi;
            if (last) {
                midi += 0.35 * std::sin(2.0 * PI * 5.0 * t) * std::min(1.0, t / 0.3);
                midi -= 2.0 * std::max(0.0, (t - 0.45) / (s.seconds - 0.45));
            }
            const double hz = midiToHz(midi);
            const double v =
                0.6 * lead.next(Wave::Square, hz) + 0.5 * under.next(Wave::Triangle, hz / 2);
            out[at + i] = soften.next(v, 1800.0) * adsr(env, t, gate);
        }
        at += n;
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Music: a small step sequencer. A step is a sixteenth note; patterns are strings of one
// token per step (blanks and bar lines '|' are only for the eye).

struct Voice {
    Wave wave;
    Adsr env;
    double cutoff;  ///< of a one-pole low-pass, Hz
    double vibrato; ///< depth in semitones, fading in after the attack
    double detune;  ///< cents of a second oscillator, 0 for none
};

const Voice LEAD{Wave::Square, {0.005, 0.09, 0.65, 0.03}, 3400.0, 0.25, 0.0};
const Voice SOFT_LEAD{Wave::Triangle, {0.02, 0.2, 0.8, 0.06}, 6000.0, 0.3, 0.0};
const Voice BRASS{Wave::Saw, {0.012, 0.12, 0.7, 0.03}, 2600.0, 0.2, 7.0};
const Voice BITE{Wave::Saw, {0.003, 0.06, 0.6, 0.02}, 3000.0, 0.15, 9.0};
const Voice PLUCK{Wave::Pulse12, {0.002, 0.07, 0.0, 0.02}, 4500.0, 0.0, 0.0};
const Voice PAD{Wave::Saw, {0.12, 0.3, 0.6, 0.12}, 1300.0, 0.0, 8.0};
const Voice BASS{Wave::Triangle, {0.003, 0.1, 0.75, 0.02}, 5000.0, 0.0, 0.0};
const Voice HARD_BASS{Wave::Saw, {0.002, 0.05, 0.6, 0.015}, 900.0, 0.0, 0.0};

/// Tokens of a pattern: blanks and '|' dropped, a note name ("c5", "f#4", "bb3") kept whole.
std::vector<std::string> tokens(const std::string& pattern) {
    std::vector<std::string> out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == ' ' || c == '|') {
            i++;
            continue;
        }
        size_t end = i + 1;
        if (c >= 'a' && c <= 'g')
            while (end < pattern.size() && pattern[end] != ' ' && pattern[end] != '|') end++;
        out.push_back(pattern.substr(i, end - i));
        i = end;
    }
    return out;
}

int noteNumber(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    int midi = semitone[name[0] - 'a'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        midi++, i++;
    else if (i < name.size() && name[i] == 'b')
        midi--, i++;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
        throw std::runtime_error("bad note name: " + name);
    return midi + 12 * (name[i] - '0' + 1);
}

/// A chord: root note number in octave 2 and the intervals of its tones.
struct Chord {
    int root;
    std::vector<int> tones;
    /// Tone `index` (0 root, 1 third, 2 fifth, 3 root an octave up), `octaves` above octave 2.
    int tone(int index, int octaves) const {
        const int semitones = index == 3 ? 12 : tones[static_cast<size_t>(index)];
        return root + 12 * octaves + semitones;
    }
};

Chord chord(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    Chord c{semitone[name[0] - 'A'] + 36, {}};
    std::string quality = name.substr(1);
    if (!quality.empty() && quality[0] == '#')
        c.root++, quality.erase(0, 1);
    else if (!quality.empty() && quality[0] == 'b')
        c.root--, quality.erase(0, 1);
    if (quality == "")
        c.tones = {0, 4, 7};
    else if (quality == "m")
        c.tones = {0, 3, 7};
    else if (quality == "7")
        c.tones = {0, 4, 7, 10};
    else if (quality == "m7")
        c.tones = {0, 3, 7, 10};
    else if (quality == "dim")
        c.tones = {0, 3, 6};
    else
        throw std::runtime_error("bad chord: " + name);
    return c;
}

class Song {
public:
    /// `chords`: one per bar, or two joined by a comma for the two halves of a bar.
    Song(int bpm, const std::string& chords)
        : step(toSamples(15.0 / bpm)), noise(0x5eed00u + static_cast<uint32_t>(bpm)) {
        for (const std::string& bar : words(chords)) {
            const size_t comma = bar.find(',');
            if (comma == std::string::npos) {
                for (int i = 0; i < 16; i++) harmony.push_back(chord(bar));
            } else {
                for (int i = 0; i < 8; i++) harmony.push_back(chord(bar.substr(0, comma)));
                for (int i = 0; i < 8; i++) harmony.push_back(chord(bar.substr(comma + 1)));
            }
        }
        mix.assign(harmony.size() * static_cast<size_t>(step), 0.0);
    }

    /// A written line: note names start notes, '-' holds the note on, '.' rests.
    void melody(const std::string& line, const Voice& voice, double gain) {
        const std::vector<std::string> t = tokens(line);
        if (t.size() != harmony.size())
            throw std::runtime_error("melody of " + std::to_string(t.size()) + " steps, song of " +
                                     std::to_string(harmony.size()));
        for (size_t i = 0; i < t.size(); i++)
            if (t[i] != "-" && t[i] != ".") note(i, held(t, i), noteNumber(t[i]), voice, gain);
    }

    /// A line drawn from the chords, the pattern repeated over the song: '0' to '3' are
    /// chord tones (see Chord::tone), with 'R' for the root, '5' for the fifth and 'O' for
    /// the root an octave up, as bass lines read better; '-' holds, '.' rests.
    void chordLine(const std::string& pattern, int octaves, const Voice& voice, double gain) {
        const std::vector<std::string> t = tokens(pattern);
        for (size_t i = 0; i < harmony.size(); i++) {
            const std::string& s = t[i % t.size()];
            int index = -1;
            if (s == "R")
                index = 0;
            else if (s == "5")
                index = 2;
            else if (s == "O")
                index = 3;
            else if (s.size() == 1 && s[0] >= '0' && s[0] <= '3')
                index = s[0] - '0';
            if (index < 0) continue;
            size_t length = 1;
            while (i + length < harmony.size() && t[(i + length) % t.size()] == "-" &&
                   (i + length) % t.size() != 0)
                length++;
            note(i, length, harmony[i].tone(index, octaves), voice, gain);
        }
    }

    /// Drum lines, each repeated over the song: 'x' a hit, 'o' a soft one.
    void drums(const std::string& kicks, const std::string& snares, const std::string& hats) {
        hits(kicks, 0.5, &Song::kick);
        hits(snares, 0.3, &Song::snare);
        hits(hats, 0.09, &Song::hat);
    }

    const Buffer& samples() const { return mix; }

private:
    static std::vector<std::string> words(const std::string& s) {
        std::vector<std::string> out;
        size_t i = 0;
        while (i < s.size()) {
            const size_t end = s.find(' ', i);
            const std::string w =
                s.substr(i, end == std::string::npos ? std::string::npos : end - i);
            if (!w.empty()) out.push_back(w);
            if (end == std::string::npos) break;
            i = end + 1;
        }
        return out;
    }

    static size_t held(const std::vector<std::string>& t, size_t at) {
        size_t length = 1;
        while (at + length < t.size() && t[at + length] == "-") length++;
        return length;
    }

    /// A note filling `steps` steps, its release ending with the last of them.
    void note(size_t first, size_t steps, int midi, const Voice& voice, double gain) {
        const size_t start = first * static_cast<size_t>(step);
        const size_t n = steps * static_cast<size_t>(step);
        const double seconds = static_cast<double>(n) / RATE;
        const double gate = seconds - voice.env.release;
        const double base = midiToHz(midi);
        const double spread = std::pow(2.0, voice.detune / 1200.0);
        Osc a, b;
        LowPass filter;
        for (size_t i = 0; i < n && start + i < mix.size(); i++) {
            const double t = static_cast<double>(i) / RATE;
            const double wobble = voice.vibrato * std::sin(2.0 * PI * 5.5 * t) *
                                  std::min(1.0, std::max(0.0, (t - 0.15) / 0.2));
            const double hz = base * std::pow(2.0, wobble / 12.0);
            double v = a.next(voice.wave, hz);
            if (voice.detune != 0.0) v = 0.5 * (v + b.next(voice.wave, hz * spread));
            mix[start + i] += gain * filter.next(v, voice.cutoff) * adsr(voice.env, t, gate);
        }
    }

    void hits(const std::string& pattern, double gain, void (Song::*drum)(size_t, double)) {
        const std::vector<std::string> t = tokens(pattern);
        for (size_t i = 0; i < harmony.size(); i++) {
            const std::string& s = t[i % t.size()];
            if (s == "x")
                (this->*drum)(i * static_cast<size_t>(step), gain);
            else if (s == "o")
                (this->*drum)(i * static_cast<size_t>(step), gain * 0.5);
        }
    }

    /// A drum sound starting at sample `start`, cut short (faded) by the end of the loop.
    template <typename F> void hit(size_t start, double seconds, F sample) {
        const size_t n = std::min(static_cast<size_t>(toSamples(seconds)), mix.size() - start);
        const double length = static_cast<double>(n) / RATE;
        for (size_t i = 0; i < n; i++) {
            const double t = static_cast<double>(i) / RATE;
            mix[start + i] += sample(t, length);
        }
    }

    void kick(size_t start, double gain) {
        Osc body;
        hit(start, 0.25, [&](double t, double length) {
            const double hz = 45.0 + 110.0 * std::exp(-t / 0.03);
            return gain * body.next(Wave::Sine, hz) * strike(t, length, 0.001, 0.09);
        });
    }

    void snare(size_t start, double gain) {
        Osc body;
        HighPass rattle;
        hit(start, 0.2, [&](double t, double length) {
            const double tone = 0.5 * body.next(Wave::Sine, 190.0) * std::exp(-t / 0.04);
            const double hiss = 0.8 * rattle.next(noise.next(), 1200.0) * std::exp(-t / 0.07);
            return gain * (tone + hiss) * strike(t, length, 0.001, 10.0);
        });
    }

    void hat(size_t start, double gain) {
        HighPass thin;
        hit(start, 0.06, [&](double t, double length) {
            return gain * thin.next(noise.next(), 7000.0) * strike(t, length, 0.0005, 0.015);
        });
    }

    int step; ///< samples per sixteenth note
    Noise noise;
    std::vector<Chord> harmony; ///< the chord of every step
    Buffer mix;
};

/// The title: a heroic minor theme over arpeggios.
Buffer startMusic() {
    Song s(116, "Am F C G Am F G E");
    s.melody("a4 - - - e5 - - - d5 - c5 - b4 - c5 - | a4 - - - - - - . f4 - a4 - c5 - f5 - |"
             "e5 - - - g5 - - - e5 - d5 - c5 - - - | d5 - - - - - - . b4 - d5 - g5 - - . |"
             "a5 - - - g5 - e5 - c5 - e5 - a4 - - - | f5 - - - e5 - c5 - a4 - c5 - f5 - - - |"
             "g5 - - - f5 - d5 - b4 - d5 - g5 - f5 - | e5 - - - - - - - g#5 - - - b5 - - . ",
             LEAD, 0.32);
    s.chordLine("0 1 2 1 3 1 2 1 0 1 2 1 3 1 2 1", 2, PLUCK, 0.12);
    s.chordLine("R - R - O - R - R - R - O - 5 -", 0, BASS, 0.4);
    s.drums("x . . . . . . . x . . . . . . .", ". . . . x . . . . . . . x . . .",
            ". . x . . . x . . . x . . . x .");
    return s.samples();
}

/// Play: a driving minor tune.
Buffer inGameMusic() {
    Song s(144, "Em C D Em Em C D B7");
    s.melody("e5 . e5 . g5 - e5 . b5 - - - a5 - g5 - | e5 - - - . . c5 - e5 - g5 - e5 - c5 - |"
             "d5 . d5 . f#5 - d5 . a5 - - - g5 - f#5 - | e5 - - - - - - - . . b4 - d5 - e5 - |"
             "g5 . g5 . a5 - g5 . b5 - - - d6 - b5 - | c6 - - - b5 - g5 - e5 - g5 - c6 - b5 - |"
             "a5 - - - f#5 - d5 - a5 - - - b5 - c6 - | b5 - - - - - - - d#5 - f#5 - a5 - . . ",
             Voice{Wave::Pulse25, {0.004, 0.08, 0.6, 0.025}, 3600.0, 0.2, 0.0}, 0.3);
    s.chordLine("0 1 2 1", 2, PLUCK, 0.08);
    s.chordLine("R . O . R . O . R . O . 5 . O .", 0, BASS, 0.42);
    s.drums("x . . . x . . . x . . . x . . .",
            ". . . . x . . . . . . . x . . . | . . . . x . . . . . . . x . . . |"
            ". . . . x . . . . . . . x . . . | . . . . x . . . x . x . x x x x",
            "o . x . o . x . o . x . o . x x");
    return s.samples();
}

/// The boss: fast, dark and restless, with a semitone shift that will not settle.
Buffer bossMusic() {
    Song s(160, "Dm Dm Eb Dm Dm Dm Bb A");
    s.melody("d5 - - - a4 - - - d5 - e5 - f5 - - - | e5 - d5 - c#5 - d5 - a4 - - - - - - . |"
             "eb5 - - - bb4 - - - eb5 - f5 - g5 - - - | f5 - e5 - d5 - - - a4 - - - . . . . |"
             "d6 - - - a5 - - - f5 - a5 - d6 - e6 - | f6 - e6 - d6 - c#6 - d6 - - - a5 - - - |"
             "bb5 - - - f5 - - - d5 - f5 - bb5 - a5 - | a5 - - - - - - - c#6 - - - e6 - - . ",
             BITE, 0.27);
    s.chordLine("0 2 1 2", 2, PLUCK, 0.07);
    s.chordLine("R R O R R R O R R R O R R O R O", 0, HARD_BASS, 0.4);
    s.drums("x . . x . . x . x . . x . . x .", ". . . . x . . . . . . . x . . x",
            "o o x o o o x o o o x o o o x o");
    return s.samples();
}

/// Victory: a bright fanfare.
Buffer victoryMusic() {
    Song s(126, "C F G C");
    s.melody("c5 - e5 - g5 - - - e5 - g5 - c6 - - - | a5 - - - g5 - f5 - a5 - - - c6 - - - |"
             "d6 - - - c6 - b5 - g5 - b5 - d6 - - - | c6 - - - - - - - g5 - e5 - c5 - - . ",
             BRASS, 0.33);
    s.chordLine("0 1 2 3", 2, PLUCK, 0.1);
    s.chordLine("R - - - - - 5 - O - - - 5 - - -", 0, BASS, 0.4);
    s.drums("x . . . x . . . x . . . x . . .", ". . . . x . . . . . . . x . x x",
            ". . x . . . x . . . x . . . x .");
    return s.samples();
}

/// Defeat: slow and quiet, a falling line over sustained chords.
Buffer deadMusic() {
    Song s(72, "Am F Dm E");
    s.melody("e5 - - - - - - - c5 - - - a4 - - - | c5 - - - - - b4 - a4 - - - - - - - |"
             "f4 - - - a4 - - - d5 - - - c5 - b4 - | b4 - - - - - - - g#4 - - - - - - . ",
             SOFT_LEAD, 0.34);
    s.chordLine("0 - - - - - - - - - - - - - - -", 1, PAD, 0.16);
    s.chordLine("1 - - - - - - - - - - - - - - -", 1, PAD, 0.13);
    s.chordLine("2 - - - - - - - - - - - - - - -", 1, PAD, 0.13);
    s.chordLine("R - - - - - - - 5 - - - - - - -", 0, BASS, 0.36);
    return s.samples();
}

/// Another play tune, lighter and bouncier.
Buffer gameplayMusic() {
    Song s(132, "G F C G G F C D");
    s.melody("g5 - d5 - g5 - a5 - b5 - a5 - g5 - d5 - | f5 - - - c5 - f5 - a5 - - - g5 - f5 - |"
             "e5 - - - g5 - e5 - c5 - - - d5 - e5 - | d5 - - - - - - - b4 - d5 - g5 - - - |"
             "b5 - b5 - a5 - g5 - a5 - b5 - d6 - - - | c6 - - - a5 - f5 - a5 - c6 - a5 - - - |"
             "g5 - - - e5 - c5 - e5 - g5 - c6 - - - | a5 - - - f#5 - - - d5 - - - . . . . ",
             LEAD, 0.3);
    s.chordLine("0 . 1 . 2 . 1 .", 2, PLUCK, 0.1);
    s.chordLine("R . 5 . O . 5 . R . 5 . O . 5 .", 0, BASS, 0.42);
    s.drums("x . . . . . x . x . . . . . . .", ". . . . x . . . . . . . x . . .",
            "o . x . o . x . o . x . o . x .");
    return s.samples();
}

// ---------------------------------------------------------------------------------------
// Output

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

/// Scales the samples to the given peak (of full scale) and writes a mono 16-bit WAV file.
void writeWav(const std::string& path, const Buffer& samples, double peak) {
    double loudest = 0.0;
    for (double s : samples) loudest = std::max(loudest, std::fabs(s));
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;

    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, RATE);
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, bytes);
    for (double s : samples)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * scale))));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    struct Output {
        const char* file;
        Buffer (*make)();
        double peak; ///< the fire sound repeats all the time, so it stays quieter
    };
    const Output outputs[] = {
        {"fire.wav", fire, 0.4},
        {"explode.wav", explode, 0.85},
        {"nuke.wav", nuke, 0.8},
        {"game-over.wav", gameOver, 0.5},
        {"enemy-dead.wav", enemyDead, 0.7},
        {"enemy-hit.wav", enemyHit, 0.5},
        {"GameDead.wav", deadMusic, 0.5},
        {"start-music.wav", startMusic, 0.5},
        {"gameplay.wav", gameplayMusic, 0.5},
        {"InGameBGM.wav", inGameMusic, 0.5},
        {"VictoryBGM.wav", victoryMusic, 0.5},
        {"Boss1BattleBGM.wav", bossMusic, 0.5},
    };
    try {
        for (const Output& o : outputs) writeWav(dir + o.file, o.make(), o.peak);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
