// SPDX-License-Identifier: GPL-3.0-or-later
// The guitar preamp: the script's sections running on the runtime object.
// Standby, a resonant input high-pass, optional 2x/4x/8x oversampling, five to
// ten waveshaping gain stages with a smoother inside the run, a passive
// tone-stack model and an output level; the left input is processed and the
// result goes to both outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "effect/CabinetChoice.h"
#include "effect/ChainFilters.h"
#include "effect/PanelLayout.h"
#include "effect/PreampVariables.h"
#include "effect/StageKernel.h"
#include "runtime/Tavrin.h"

class TTavrinEffect : public TTavrin, public PreampVariables {
public:
    TTavrinEffect();

    void DoSlider() override;
    void DoBlock() override;
    // Resuming also tells the host the latency the settings give, so a host
    // that reads it before the first block (Audacity) can compensate it, and
    // settles the cabinet.
    void DoResume() override;
    void DoSample() override;
    // The sample section over whole blocks, bit for bit what DoSample gives
    // frame by frame (EffectSampleBlock.cpp).
    bool DoSampleBlock(const double* const* inputs, double* const* outputs, std::int32_t frames) override;
    // The block path uses the widest kernel the CPU runs; tests hold every
    // other one against the per-frame path too.
    void UseOversampledKernel(OversampledKernel kernel) { oversampledKernel_ = kernel; }
    void DoReset() override;
    void DoInit() override;
    // Hands the cabinet stage the response the settings choose, at the
    // session's rate, and starts it from silence; while no audio runs.
    void SettleCabinet();
    // The choice (CabinetChoice::None, or a Cabinet Type option) the Cabinet
    // and Cabinet Type values make.
    static int CabinetChoiceOf(double cabinet, double cabinetType);
    // Hands the stage the response of a choice a restore is about to make,
    // on a control thread, so that it plays from the block that takes the
    // restored settings (a format that hands a state to the audio thread).
    void SettleCabinetChoice(int choice);
    // Whether SetChunk settles the restored choice itself (the VST 2.x build,
    // which restores on a control thread); PreampInstance settles it instead.
    bool settlesOnRestore = true;
    // The sliders, then the user's cabinet when there is one (UserCabinet.h).
    void DoSerialize() override;
    // Refuses, changing nothing, a chunk whose cabinet is damaged.
    std::int32_t SetChunk(const void* data, std::uint32_t byteCount, bool isPreset) override;
    // The settings of a chunk alone, the user's cabinet left as it is: for a
    // restore on the audio thread, whose cabinet a control thread took before
    // (TakeRestoredCabinet); neither waits nor allocates.
    std::int32_t SetSettingsChunk(const void* data, std::uint32_t byteCount);
    // Takes, on a control thread, what a restore about to come brings for the
    // cabinet: the choice its settings make and its user cabinet (null: none),
    // settled so that they play from the block that takes the settings.
    void TakeRestoredCabinet(int choice, std::shared_ptr<const UserCabinet> user);
    // Whether whole floats follow the settings and begin as a cabinet.
    static bool ChunkHoldsCabinet(const void* data, std::size_t byteCount);
    // The floats after the settings read as a cabinet: none, the cabinet, or
    // why they are not one this build takes.
    static CabinetInChunk ChunkCabinet(const void* data, std::size_t byteCount);
    // Why the floats after the settings are not a cabinet this build takes;
    // empty for none or a good one.
    static std::string ChunkCabinetProblem(const void* data, std::size_t byteCount);
    // The values the serialize section writes before the cabinet: the marker
    // and sliders 1 to 64.
    static constexpr std::size_t SettingsValues = 65;

    // The user's cabinet as the state holds it (null: none); replaces it, to
    // be played when Cabinet Type is User.
    std::shared_ptr<const UserCabinet> UserCabinetInUse() const { return cabinetChoice_.User(); }
    void UseUserCabinet(std::shared_ptr<const UserCabinet> cabinet) { cabinetChoice_.SetUser(std::move(cabinet)); }
    const CabinetChoice& Cabinet() const { return cabinetChoice_; }
    // The amplifier panel: draws it and turns the mouse into slider changes.
    void DoGfx() override;
    // The knobs' and the switch's areas.
    bool ControlAt(double x, double y) const override;
    // The value a knob's readout shows, with its unit: HP CUT in the hertz
    // the filter runs at, STAGES as a count, the others in their unit.
    std::string ReadoutText(const PanelKnobLayout& knob) const;

    // Derives every coefficient from the sliders; the panel calls it directly
    // after changing a slider.
    void UpdateCoefficients();

    // A clean start, as a fresh instance with these settings makes it: every
    // memory of the signal path (filters, half-band records, the stage
    // smoother) back to silence and the latency reported again by the next
    // block. Coefficients and sliders stay; nothing is allocated.
    // The cabinet forgets its past too.
    void ClearHistory();

private:
    void DeclareSliders();
    // The cabinet's settings into the choice and the level trim.
    void UpdateCabinet();
    // The amplifier's block path; the cabinet follows it in DoSampleBlock.
    void PreampBlock(const double* const* inputs, double* const* outputs, std::int32_t frames);
    void UpdateOversampling();
    void UpdateInputHighpass(double rate);
    void UpdateToneStack(double rate);
    void ClearFilterMemories();

    void PanelMouseEdges();
    // One knob for one pass: capture, right-click default, frame, drag step.
    void PanelKnob(const PanelKnobLayout& knob, PanelKnobDrag& drag, double& value);
    void PanelWheel(const PanelKnobLayout& knob, PanelKnobDrag& drag, double& value);
    void PanelSwitch();
    // Edit gestures for the host, by slider number.
    void PanelGrab(int slider);
    void PanelEdited(int slider);
    void PanelRelease(int slider);
    // The name and value of the knob in hand or under the pointer.
    void PanelReadout();
    // Draws the filmstrip frame that matches position (0..1), centred in area.
    void PanelFrame(double image, double position, const PanelArea& area);
    void PanelLabel();

    // Runs the value through the given number of 2x levels (outermost first)
    // around the gain stages.
    template <int Levels>
    double RunLevels(double value);
    double StageRun(double value);
    double Stage(double value, double stageDrive, double limit) const;
    void ReadStageLayout();
    // How many 2x levels the oversampling setting runs: 0 (Off) to 3 (8x).
    int OversampleLevels() const;
    // The level next to the gain stages is 1, the outermost 3.
    HalfbandPair& LevelPair(int level);
    InputHighpass LoadInputHighpass() const;
    void StoreInputHighpass(const InputHighpass& filter);
    ToneStack LoadToneStack() const;
    void StoreToneStack(const ToneStack& filter);

    // The oversampled part of one stretch of at most BlockFrames frames of the
    // block path, its input taken from nextStretch_ and its result left in
    // lastStretch_; `work` runs alongside and is finished on return.
    void RunStretch(std::size_t frames, int levels, const StageRunLayout& run, HostRateWork& work);
    void RestartChainIfNotFinite();
    // Hands the latency to the host when it differs from the one reported last.
    void ReportChangedLatency();
    template <class Visit>
    void ForEachChainMemory(Visit&& visit);

    // How many stages a run has and after which one (zero-based) the smoother
    // acts, -1 for none; read from the Stages slider at the start of a frame.
    std::int64_t stageCount_ = 0;
    std::int64_t smootherStage_ = -1;

    // The block path works through a host block in stretches of this many
    // frames: large enough that the cost per stretch is small beside the work,
    // small enough that the oversampled stretch stays in the first-level cache
    // and that a common host block (512) has several stretches, whose
    // high-pass and tone stack run alongside their neighbours.
    static constexpr std::size_t BlockFrames = 128;
    // The deepest oversampling, 8x.
    static constexpr std::size_t MostOversampling = 8;
    static constexpr std::size_t BlockScratchSize = BlockFrames * MostOversampling + StageGroupPadding;
    // The stretch at each rate on its way up and down, alternately in the two.
    alignas(64) double blockScratchA_[BlockScratchSize] = {};
    alignas(64) double blockScratchB_[BlockScratchSize] = {};
    // The next stretch after the input high-pass, and the last one back from
    // the oversampled part on its way to the tone stack.
    alignas(64) double nextStretch_[BlockFrames] = {};
    alignas(64) double lastStretch_[BlockFrames] = {};
    // The widest kernel the CPU runs, chosen when the effect is created.
    OversampledKernel oversampledKernel_ = BestOversampledKernel();

    // The cabinet after the output level, and its trim (applied while the
    // cabinet is on). The choice is destroyed first: its thread uses the stage.
    CabinetStage cabinet_;
    CabinetChoice cabinetChoice_{cabinet_};
    bool cabinetOn_ = false;
    double cabinetGain_ = 1.0;
};
