/*
 * Turns a container name or file extension, the input's format and a requested sample type into
 * one libsndfile format code. The containers on offer come from the library's own lists, each
 * confirmed by a trial write, and are gathered once for the whole run. A caller picks a container
 * from that list first and then passes it on to have the sample type chosen. That second step
 * tries candidate types against the real channel count and rate, and finishes with another trial
 * write to see which rate the file would keep. Choices that cannot work end in a UsageError.
 */
#include "OutputFormat.h"

#include "RenderError.h"
#include "TrialWrite.h"

#include <sndfile.h>
#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Used where only the format is in question and some rate must be given; Opus accepts just a few
// rates, and this is one of them.
constexpr int kProbeRate = 48000;

// "a wav file", "an opus file": containers are named as they are said, so
// initialisms whose first letter is said with a vowel take "an" too.
std::string aFileOf(const std::string& container) {
    static const std::set<std::string> saidWithAVowel = {"mp3", "rf64", "svx", "sds", "sd2", "htk", "xi", "mpc2k"};
    const bool vowel = !container.empty() && std::string("aeiou").find(container.front()) != std::string::npos;
    return (vowel || saidWithAVowel.count(container) > 0 ? "an " : "a ") + container + " file";
}

// Asks the library whether the combination is valid, without opening a file. The defaults, mono at
// the probe rate, ask whether the format can be written at all.
bool writable(int format, int channels = 1, int sampleRate = kProbeRate) {
    SF_INFO probe{};
    probe.format = format;
    probe.channels = channels;
    probe.samplerate = sampleRate;
    return sf_format_check(&probe) != 0;
}

bool isCodec(int subtype) {
    switch (subtype) {
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return true;
    default:
        return false;
    }
}

// The query takes an index in info.format and overwrites it with the subtype's code. The result
// keeps the library's order, which decides the type used for the trial write and the last resort
// in chooseOutputFormat().
std::vector<int> subtypesOf(int major) {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &count, sizeof count);
    std::vector<int> subtypes;
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &info, sizeof info);
        if (writable(major | info.format)) subtypes.push_back(info.format);
    }
    return subtypes;
}

// Containers written front to back into a pipe whole, so that the usual
// decoder for each reads every sample: AU, Ogg and MPEG as libsndfile writes
// them there, FLAC without the summary it would go back to fill in, WAV with
// its sizes at the largest value (as sox and ffmpeg stream it). AIFF is no
// stream: libsndfile cannot write it to a pipe.
bool streamable(int major) {
    switch (major) {
    case SF_FORMAT_AU:
    case SF_FORMAT_WAV:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPEG:
    case SF_FORMAT_RAW:
        return true;
    default:
        return false;
    }
}

// Order matters while the list is built: the first container to claim a name keeps it, so the
// names added by hand come before the library's own.
std::vector<Container> listWritableContainers() {
    std::vector<Container> containers;
    const auto add = [&](const std::string& name, int format) {
        const bool known =
            std::any_of(containers.begin(), containers.end(), [&](const Container& c) { return c.name == name; });
        if (known) return;
        const int major = format & SF_FORMAT_TYPEMASK;
        // Subtype bits in the format mean the codec is fixed, and that exact format is tried.
        // Otherwise the first subtype the container accepts stands in for it, and a container that
        // accepts none is left out.
        const bool codecGiven = (format & SF_FORMAT_SUBMASK) != 0;
        const std::vector<int> subtypes = codecGiven ? std::vector<int>{} : subtypesOf(major);
        if (!codecGiven && subtypes.empty()) return;
        // Offered only when a file of it can really be written and read back.
        if (!sampleRateAfterWriting(codecGiven ? format : major | subtypes.front(), 1, kProbeRate)) return;
        containers.push_back({name, format, streamable(major)});
    };
    // Lossy codecs live in shared containers; their usual extensions name the codec.
    add("ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    add("oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    add("opus", SF_FORMAT_OGG | SF_FORMAT_OPUS);
    add("mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    add("aif", SF_FORMAT_AIFF);
    int count = 0;
    // As with subtypes, the library is asked for a count and then for each entry by index.
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
        // The first of several containers with one extension is the usual one
        // (WAV before NIST and WAVEX); MPEG is written as MP3 only.
        if (info.format != SF_FORMAT_MPEG) add(info.extension, info.format);
    }
    // Sorting has to wait until here, because the order of adding settles which container gets a
    // shared extension.
    std::sort(containers.begin(), containers.end(),
              [](const Container& a, const Container& b) { return a.name < b.name; });
    return containers;
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string choicesWhere(bool streamingOnly) {
    std::string choices;
    for (const Container& container : writableContainers()) {
        if (streamingOnly && !container.streams) continue;
        choices += (choices.empty() ? "" : ", ") + container.name;
    }
    return choices;
}

int subtypeFor(SampleType type) {
    switch (type) {
    case SampleType::Float:
        return SF_FORMAT_FLOAT;
    case SampleType::Pcm24:
        return SF_FORMAT_PCM_24;
    case SampleType::Pcm16:
        return SF_FORMAT_PCM_16;
    case SampleType::SameAsInput:
        break;
    }
    // No subtype has the code 0. chooseOutputFormat() deals with SameAsInput before it calls this.
    return 0;
}

// The sample types to try for an input's type, the best first: the input's
// own when it is plain integer PCM or float; a type made for rendering when
// it is 8-bit, companded or lossy (float for what is decoded to float, 24-bit
// for the rest).
std::vector<int> preferredSubtypes(int inputSubtype) {
    // The first entry equals the input's subtype exactly when that type is fit for a render;
    // chooseOutputFormat() relies on this to word its note, so keep it when adding a case. For
    // 24-bit input float comes before 16-bit because a 32-bit float holds every 24-bit value
    // exactly.
    switch (inputSubtype) {
    case SF_FORMAT_PCM_16:
        return {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT};
    case SF_FORMAT_PCM_24:
        return {SF_FORMAT_PCM_24, SF_FORMAT_FLOAT, SF_FORMAT_PCM_16};
    case SF_FORMAT_PCM_32:
        return {SF_FORMAT_PCM_32, SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16};
    case SF_FORMAT_DOUBLE:
        return {SF_FORMAT_DOUBLE, SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16};
    default:
        if (inputSubtype == SF_FORMAT_FLOAT || isCodec(inputSubtype)) {
            return {SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16};
        }
        return {SF_FORMAT_PCM_24, SF_FORMAT_FLOAT, SF_FORMAT_PCM_16};
    }
}

}  // namespace

const std::vector<Container>& writableContainers() {
    // Built on the first call only, since it involves trial writes. The vector lives until the
    // program ends, so references into it, such as the one outputContainer() returns, stay valid.
    static const std::vector<Container> containers = listWritableContainers();
    return containers;
}

std::string containerChoices() { return choicesWhere(false); }
std::string streamingContainerChoices() { return choicesWhere(true); }

// The explicit name wins, then the extension, then AU for a stream. The extension of a stream's
// path counts as well: a FIFO named mix.wav gets WAV.
const Container& outputContainer(const std::string& name, const std::filesystem::path& output, bool stream) {
    std::string wanted = lower(name);
    const std::string extension = output.extension().string();
    // An extension includes its dot, so a size of 1 is a name ending in a bare dot and counts as
    // having none. Take.WAV gives "wav".
    if (wanted.empty() && extension.size() > 1) wanted = lower(extension.substr(1));
    if (wanted.empty() && stream) wanted = "au";
    if (wanted.empty()) {
        throw UsageError("the output " + output.string() +
                         " has no extension to choose its container by; add one or give "
                         "--container (" +
                         containerChoices() + ")");
    }
    const auto& containers = writableContainers();
    const auto found =
        std::find_if(containers.begin(), containers.end(), [&](const Container& c) { return c.name == wanted; });
    if (found == containers.end()) {
        throw UsageError("unknown output container '" + wanted + "'; choose one of " + containerChoices());
    }
    if (stream && !found->streams) {
        throw UsageError(aFileOf(found->name) + " cannot be streamed to " + output.string() + "; choose --container " +
                         streamingContainerChoices());
    }
    return *found;
}

// Three cases: a container with a fixed codec, a type asked for by the user, and a type derived
// from the input. Only the last may substitute another type, and only it fills in the note; the
// others throw if the type does not fit.
OutputFormat chooseOutputFormat(const Container& container, int inputFormat, SampleType requested, int channels,
                                int sampleRate) {
    const int major = container.format & SF_FORMAT_TYPEMASK;
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    // Keep the input's byte order only when the container stays the same.
    const int endian = major == (inputFormat & SF_FORMAT_TYPEMASK) ? (inputFormat & SF_FORMAT_ENDMASK) : 0;
    // Tests the whole combination, byte order, channels and rate included, so a type can be passed
    // over for a reason other than its sample format.
    const auto fits = [&](int subtype) { return writable(major | subtype | endian, channels, sampleRate); };

    OutputFormat chosen;
    if ((container.format & SF_FORMAT_SUBMASK) != 0) {
        chosen.format = container.format;
        if (requested != SampleType::SameAsInput) {
            throw UsageError("--format does not apply to " + container.name + ", which always holds " +
                             sampleTypeName(container.format));
        }
    } else if (requested != SampleType::SameAsInput) {
        chosen.format = major | subtypeFor(requested) | endian;
        if (!fits(subtypeFor(requested))) {
            throw UsageError(aFileOf(container.name) + " cannot hold " + sampleTypeName(chosen.format) + " samples");
        }
    } else {
        // For 32-bit float input and a FLAC container, float does not fit and 24-bit is taken,
        // giving the note "24-bit integer (a flac file cannot hold 32-bit float)".
        for (int subtype : preferredSubtypes(inputSubtype)) {
            if (fits(subtype)) {
                chosen.format = major | subtype | endian;
                break;
            }
        }
        // Some containers hold none of the preferred types; then the first type the library lists
        // that fits is used.
        if (chosen.format == 0) {
            for (int subtype : subtypesOf(major)) {
                if (fits(subtype)) {
                    chosen.format = major | subtype | endian;
                    break;
                }
            }
        }
        if (chosen.format != 0 && (chosen.format & SF_FORMAT_SUBMASK) != inputSubtype) {
            // Tells the two reasons for a change apart. Mu-law input written to WAV gives "24-bit
            // integer (the input is mu-law)", because the first preference for mu-law is already
            // another type.
            const bool renderType = preferredSubtypes(inputSubtype).front() == inputSubtype;
            chosen.note = sampleTypeName(chosen.format) + " (" +
                          (renderType ? aFileOf(container.name) + " cannot hold " + sampleTypeName(inputSubtype)
                                      : "the input is " + sampleTypeName(inputSubtype)) +
                          ")";
        }
    }
    // A fixed codec has not been checked against the channels and rate until here: six channels
    // for MP3 stop at this point. A format still 0 means that no subtype fitted.
    if (chosen.format == 0 || !writable(chosen.format, channels, sampleRate)) {
        throw UsageError(aFileOf(container.name) + " cannot hold " + std::to_string(channels) +
                         (channels == 1 ? " channel at " : " channels at ") + std::to_string(sampleRate) + " Hz");
    }
    // Passing the format check does not prove that the file keeps the rate, so a trial write reads
    // it back. An empty result also compares unequal to sampleRate, so a failed trial is refused
    // too, without the remark about the stored rate.
    const std::optional<int> storedRate = sampleRateAfterWriting(chosen.format, channels, sampleRate);
    if (storedRate != sampleRate) {
        throw UsageError(aFileOf(container.name) + " cannot hold " + std::to_string(sampleRate) + " Hz" +
                         (storedRate ? " (it would store " + std::to_string(*storedRate) + " Hz)" : "") +
                         "; choose another container");
    }
    return chosen;
}

// Takes a full format code or a bare subtype, as the container and byte order bits are masked off.
std::string sampleTypeName(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit integer";
    case SF_FORMAT_PCM_16:
        return "16-bit integer";
    case SF_FORMAT_PCM_24:
        return "24-bit integer";
    case SF_FORMAT_PCM_32:
        return "32-bit integer";
    case SF_FORMAT_FLOAT:
        return "32-bit float";
    case SF_FORMAT_DOUBLE:
        return "64-bit float";
    case SF_FORMAT_ULAW:
        return "mu-law";
    case SF_FORMAT_ALAW:
        return "A-law";
    case SF_FORMAT_VORBIS:
        return "Vorbis";
    case SF_FORMAT_OPUS:
        return "Opus";
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return "MPEG audio";
    default:
        break;
    }
    // Types without a wording of their own get the library's name for them.
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_SUBMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name != nullptr) return info.name;
    return "an unknown sample type";
}

bool clipsAtFullScale(int format) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    // Everything but float, double and the codecs counts, so mu-law and A-law do as well as plain
    // integers.
    return subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE && !isCodec(subtype);
}

// Covers only the codecs in isCodec(): mu-law and A-law lose precision too but give false.
bool isLossy(int format) { return isCodec(format & SF_FORMAT_SUBMASK); }
