// SPDX-License-Identifier: GPL-3.0-or-later
// The thread pattern of the concurrency stress case with none of the
// plug-in's code: an audio thread running blocks of arithmetic, a parameter
// thread writing, reading and formatting values and copying small buffers,
// and a user-interface thread drawing with GDI+ on an offscreen bitmap, all
// started through a mutex and condition variable gate and each holding one
// recursive lock per step, as the plug-in's instance lock is held.
// Built two ways (scripts/wine32/thread-pattern): as one program, and with
// the three threads' work in a DLL the program loads and calls through
// exported functions, as a host calls a plug-in. Whatever happens to these
// under the 32-bit Wine on qemu happens without our code.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <xmmintrin.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxBlockSize = 4096;
constexpr int kAudioBlocks = 1500;
constexpr int kMinimumRounds = 50;

struct NoiseSource {
    std::uint64_t state;
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }
    double sample() { return static_cast<double>(next() >> 11) * 0x1.0p-52 - 1.0; }
};

}  // namespace

// The work, in the program or in the DLL.
#if defined(THREAD_PATTERN_DLL) || defined(THREAD_PATTERN_ALONE)
namespace {
std::recursive_mutex instanceLock;
double parameters[10];
double stageState[10];
}  // namespace

#if defined(THREAD_PATTERN_DLL)
#define WORK_ENTRY extern "C" __declspec(dllexport)
#else
#define WORK_ENTRY static
#endif

// One block: ten soft-clipping stages over the input, denormals flushed, as
// the plug-in's block path does it.
WORK_ENTRY int ProcessBlock(const float* input, float* output, int frames) {
    std::lock_guard lock(instanceLock);
    const unsigned savedCsr = _mm_getcsr();
    _mm_setcsr(savedCsr | 0x8040);
    int finite = 1;
    for (int i = 0; i < frames; ++i) {
        double x = input[i];
        for (int stage = 0; stage < 10; ++stage) {
            const double driven = x * (1.0 + parameters[stage]);
            x = driven / (1.0 + std::fabs(driven)) * 0.9 + stageState[stage] * 0.1;
            stageState[stage] = x;
        }
        output[i] = static_cast<float>(x);
        finite &= std::isfinite(output[i]) ? 1 : 0;
    }
    _mm_setcsr(savedCsr);
    return finite;
}

WORK_ENTRY void SetParameter(int index, double value) {
    std::lock_guard lock(instanceLock);
    parameters[index] = value;
}

WORK_ENTRY double GetParameter(int index) {
    std::lock_guard lock(instanceLock);
    return parameters[index];
}

WORK_ENTRY void ParameterText(int index, char* text, int size) {
    std::lock_guard lock(instanceLock);
    std::snprintf(text, static_cast<size_t>(size), "%.2f dB", 20.0 * std::log10(parameters[index] + 1e-9));
}

// A save of the state: a copy of the values in a buffer of its own.
WORK_ENTRY int SaveState(char* target, int size) {
    std::lock_guard lock(instanceLock);
    std::vector<char> chunk(sizeof parameters + 64);
    std::memcpy(chunk.data(), parameters, sizeof parameters);
    const int length = static_cast<int>(std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(size)));
    std::memcpy(target, chunk.data(), static_cast<std::size_t>(length));
    return length;
}

// One drawing pass of a panel-sized picture with GDI+, under the lock.
WORK_ENTRY int DrawPass(int seed) {
    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;
    std::lock_guard lock(instanceLock);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(704, 272, 0, PixelFormat32bppPARGB, nullptr, &bitmap) != Ok) return 0;
    GpGraphics* graphics = nullptr;
    int drawn = 0;
    if (GdipGetImageGraphicsContext(bitmap, &graphics) == Ok) {
        GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
        GpSolidFill* brush = nullptr;
        GdipCreateSolidFill(0xff202020u + static_cast<ARGB>(seed & 0xff), &brush);
        GpPen* pen = nullptr;
        GdipCreatePen1(0xffe0c080u, 2.0f, UnitPixel, &pen);
        for (int knob = 0; knob < 9; ++knob) {
            const float x = 40.0f + 64.0f * static_cast<float>(knob);
            GdipFillEllipse(graphics, brush, x, 170.0f, 48.0f, 48.0f);
            GdipDrawLine(graphics, pen, x + 24.0f, 194.0f, x + 24.0f + static_cast<float>(seed % 20), 175.0f);
        }
        GdipDeletePen(pen);
        GdipDeleteBrush(brush);
        GdipDeleteGraphics(graphics);
        drawn = 1;
    }
    GdipDisposeImage(bitmap);
    return drawn;
}
#endif

#if !defined(THREAD_PATTERN_DLL)
namespace {

struct Work {
    int (*processBlock)(const float*, float*, int);
    void (*setParameter)(int, double);
    double (*getParameter)(int);
    void (*parameterText)(int, char*, int);
    int (*saveState)(char*, int);
    int (*drawPass)(int);
};

class StartGate {
public:
    explicit StartGate(int threads) : waiting(threads) {}
    void arriveAndWait() {
        std::unique_lock lock(mutex);
        if (--waiting == 0) {
            opened.notify_all();
            return;
        }
        opened.wait(lock, [this] { return waiting == 0; });
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    int waiting;
};

int Run(const Work& work) {
    StartGate started(3);
    std::atomic<bool> audioFinished{false};
    std::atomic<int> nonFinite{0};
    std::atomic<long> rounds{0};
    const auto keepGoing = [&](int round, int cap) {
        return round < cap && (round < kMinimumRounds || !audioFinished.load());
    };
    {
        std::thread audio([&] {
            NoiseSource random{1};
            std::vector<float> input(kMaxBlockSize), output(kMaxBlockSize);
            started.arriveAndWait();
            for (int block = 0; block < kAudioBlocks; ++block) {
                const int frames = 1 + static_cast<int>(random.below(kMaxBlockSize));
                for (int i = 0; i < frames; ++i)
                    input[static_cast<std::size_t>(i)] = static_cast<float>(random.sample());
                if (!work.processBlock(input.data(), output.data(), frames)) ++nonFinite;
            }
            audioFinished = true;
        });
        std::thread parameters([&] {
            NoiseSource random{2};
            char text[256];
            std::vector<char> saved(256);
            started.arriveAndWait();
            for (int round = 0; keepGoing(round, 1000000); ++round) {
                const int index = static_cast<int>(random.below(10));
                work.setParameter(index, (random.sample() + 1.0) / 2.0);
                if (work.getParameter(index) >= 0.0) ++rounds;
                work.parameterText(index, text, sizeof text);
                if (round % 8 == 0) work.saveState(saved.data(), static_cast<int>(saved.size()));
            }
        });
        std::thread userInterface([&] {
            started.arriveAndWait();
            for (int round = 0; keepGoing(round, 20000); ++round) work.drawPass(round);
        });
        audio.join();
        parameters.join();
        userInterface.join();
    }
    std::printf("thread-pattern: %ld parameter rounds, %d blocks with non-finite output\n", rounds.load(),
                nonFinite.load());
    return nonFinite == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Gdiplus::GdiplusStartupInput input;
    input.SuppressBackgroundThread = TRUE;
    Gdiplus::GdiplusStartupOutput output{};
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, &output) != Gdiplus::Ok) {
        std::fprintf(stderr, "thread-pattern: GDI+ did not start\n");
        return 2;
    }
    Work work{};
#if defined(THREAD_PATTERN_ALONE)
    (void)argc;
    (void)argv;
    work = {ProcessBlock, SetParameter, GetParameter, ParameterText, SaveState, DrawPass};
#else
    if (argc != 2) {
        std::fprintf(stderr, "usage: thread-pattern-host.exe <work DLL>\n");
        return 2;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    if (library == nullptr) {
        std::fprintf(stderr, "thread-pattern: cannot load %s\n", argv[1]);
        return 2;
    }
    const auto find = [library](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
    work.processBlock = reinterpret_cast<int (*)(const float*, float*, int)>(find("ProcessBlock"));
    work.setParameter = reinterpret_cast<void (*)(int, double)>(find("SetParameter"));
    work.getParameter = reinterpret_cast<double (*)(int)>(find("GetParameter"));
    work.parameterText = reinterpret_cast<void (*)(int, char*, int)>(find("ParameterText"));
    work.saveState = reinterpret_cast<int (*)(char*, int)>(find("SaveState"));
    work.drawPass = reinterpret_cast<int (*)(int)>(find("DrawPass"));
#endif
    const int result = Run(work);
    Gdiplus::GdiplusShutdown(token);
    return result;
}
#endif
