// kissfft's real transform of one size, forward or inverse, owned. A
// configuration holds its own scratch: one per convolver and level, used by
// one thread at a time.
#pragma once

#include <kiss_fftr.h>

class RealTransform {
public:
    RealTransform(int size, bool inverse) : config_(kiss_fftr_alloc(size, inverse ? 1 : 0, nullptr, nullptr)) {}
    ~RealTransform() { kiss_fftr_free(config_); }
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;
    RealTransform(RealTransform&& other) noexcept : config_(other.config_) { other.config_ = nullptr; }
    RealTransform& operator=(RealTransform&&) = delete;

    void forward(const float* time, kiss_fft_cpx* spectrum) const { kiss_fftr(config_, time, spectrum); }
    // Unscaled: the result is the size times the signal.
    void inverse(const kiss_fft_cpx* spectrum, float* time) const { kiss_fftri(config_, spectrum, time); }

private:
    kiss_fftr_cfg config_;
};
