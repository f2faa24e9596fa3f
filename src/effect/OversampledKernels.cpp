// SPDX-License-Identifier: GPL-3.0-or-later
// The oversampled part of the chain once per instruction set, and the choice
// among them. SSE2 is the baseline of every target we build; on x86-64, AVX2
// and AVX-512 run where the CPU and the operating system say they are there.
// No variant enables fused multiply-add: contraction would change the rounding.
#include <utility>

// The wide vector types never cross a call boundary here (every template is
// inlined into the kernel of its instruction set), so the note that their
// calling convention depends on the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "effect/HalfbandLevels.h"
#include "effect/StageKernel.h"

namespace {

// Vector lanes of each instruction set, and how many vectors the stage loop
// keeps in flight to hide the latency of a stage (as many as the registers
// hold without spilling).
constexpr int kSse2Lanes = 2;
constexpr int kSse2Interleave = 4;
constexpr int kAvx2Lanes = 4;
constexpr int kAvx2Interleave = 4;
constexpr int kAvx512Lanes = 8;
constexpr int kAvx512Interleave = 8;

#if defined(__i386__)
// 32-bit Windows hosts call with the stack aligned to 4 bytes only; vector
// values spilled to it need 16.
#define GROMBLER_REALIGN_STACK [[gnu::force_align_arg_pointer]]
#else
#define GROMBLER_REALIGN_STACK
#endif

GROMBLER_REALIGN_STACK double* OversampledSse2(OversampledStretch& stretch, const StageRunLayout& run,
                                               double& lowpassState, HostRateWork& work) {
    return stage_kernel::OversampledOver<kSse2Lanes, kSse2Interleave>(stretch, run, lowpassState, work);
}

// Only optimised builds have them: the kernels rely on every template being
// inlined, and an unoptimised build would pass wide vectors through calls
// compiled for the baseline instruction set.
#if defined(__x86_64__) && defined(__OPTIMIZE__)
#define GROMBLER_HAS_WIDE_KERNELS 1
// The wide kernels are leaf functions: their vectors live in registers and
// are loaded and stored unaligned, so nothing depends on a stack aligned to
// the vector width (which MinGW does not provide).
[[gnu::target("avx2")]] double* OversampledAvx2(OversampledStretch& stretch, const StageRunLayout& run,
                                                double& lowpassState, HostRateWork& work) {
    return stage_kernel::OversampledOver<kAvx2Lanes, kAvx2Interleave>(stretch, run, lowpassState, work);
}

[[gnu::target("avx512f")]] double* OversampledAvx512(OversampledStretch& stretch, const StageRunLayout& run,
                                                     double& lowpassState, HostRateWork& work) {
    return stage_kernel::OversampledOver<kAvx512Lanes, kAvx512Interleave>(stretch, run, lowpassState, work);
}

// Both also check that the operating system saves the wide registers.
bool CpuRunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool CpuRunsAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}
#endif

}  // namespace

std::vector<NamedOversampledKernel> AvailableOversampledKernels() {
    std::vector<NamedOversampledKernel> kernels{{"sse2", OversampledSse2}};
#ifdef GROMBLER_HAS_WIDE_KERNELS
    if (CpuRunsAvx2()) kernels.push_back({"avx2", OversampledAvx2});
    if (CpuRunsAvx512()) kernels.push_back({"avx512", OversampledAvx512});
#endif
    return kernels;
}

// Chosen once, when the first effect is created (never on the audio thread).
OversampledKernel BestOversampledKernel() {
    static const OversampledKernel best = AvailableOversampledKernels().back().kernel;
    return best;
}
