// The cabinet after the preamp: the preamp's two outputs convolved with an
// impulse response (PartitionedConvolver: no added delay at any block size),
// or passed untouched while there is none.
//
// Threads:
// - Use and Reclaim: control threads (never the audio thread), any number,
//   serialised among themselves by a lock the audio thread never takes. Use
//   builds the convolvers for the new response (this allocates and
//   transforms) and hands them over without waiting on the audio thread.
// - Process and Clear: the audio thread, or any one thread while no Process
//   runs (activation, reset). They allocate nothing and wait on nothing.
//
// The audio thread takes a new response whole at the start of its next
// Process and crossfades from the old response's output to the new one's
// over FadeSeconds: two responses never play mixed in one convolution, and a
// switch never clicks. A response handed over while a crossfade runs waits
// for it to finish; one handed over before the audio thread took the one
// before replaces it. Right after construction or Clear (no sound yet) a new
// response is taken without a crossfade. The response let go is freed by the
// next Use or Reclaim on a control thread, never on the audio thread.
#pragma once

#include "effect/cabinet/PartitionedConvolver.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CabinetStage {
public:
    static constexpr double FadeSeconds = 0.015;

    CabinetStage() = default;
    // Only once no thread uses the stage any more.
    ~CabinetStage();
    CabinetStage(const CabinetStage&) = delete;
    CabinetStage& operator=(const CabinetStage&) = delete;

    // A mono response at the session's rate for both channels (empty: no
    // cabinet); the rate sets the crossfade's length.
    void Use(const std::vector<float>& response, double sampleRate);
    // A response per channel (a stereo file); an empty right one repeats the left.
    void Use(const std::vector<float>& left, const std::vector<float>& right, double sampleRate);
    // Frees the convolvers the audio thread let go, if any.
    void Reclaim();

    // Both channels in place. Where they are equal (a mono preamp) and share
    // one response, one convolution serves both.
    void Process(double* left, double* right, int frames);
    // Forgets the past: the output starts as from silence, and a response
    // waiting is taken at once, without a crossfade.
    void Clear();

private:
    struct Loaded;
    static void Render(Loaded& loaded, double* left, double* right, int frames);
    void TakePending();
    void FinishFade();

    std::mutex control_;  // among control threads; the audio thread never takes it

    // The audio thread's. current_ null: no cabinet yet.
    Loaded* current_ = nullptr;
    bool fading_ = false;
    Loaded* fadingFrom_ = nullptr;  // null while fading: from the dry signal
    int fadePosition_ = 0;
    bool fresh_ = true;  // nothing processed since construction or Clear

    std::atomic<Loaded*> pending_{nullptr};
    std::atomic<Loaded*> retired_{nullptr};
};
