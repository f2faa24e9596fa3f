// The guitar preamp: the script's sections running on the runtime object.
// Standby, a resonant input high-pass, optional 2x/4x/8x oversampling, five to
// ten waveshaping gain stages with a smoother inside the run, a passive
// tone-stack model and an output level; the left input is processed and the
// result goes to both outputs.
#pragma once

#include <cstdint>

#include "effect/PanelLayout.h"
#include "effect/PreampVariables.h"
#include "runtime/Tavrin.h"

class TTavrinEffect : public TTavrin, public PreampVariables {
public:
    TTavrinEffect();

    void DoSlider() override;
    void DoBlock() override;
    void DoSample() override;
    void DoReset() override;
    void DoInit() override;
    void DoSerialize() override;
    // The amplifier panel: draws it and turns the mouse into slider changes.
    void DoGfx() override;

    // Derives every coefficient from the sliders; the panel calls it directly
    // after changing a slider.
    void UpdateCoefficients();

private:
    void DeclareSliders();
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
    void RestartChainIfNotFinite();
    template <class Visit>
    void ForEachChainMemory(Visit&& visit);

    // How many stages a run has and after which one (zero-based) the smoother
    // acts, -1 for none; read from the Stages slider at the start of a frame.
    std::int64_t stageCount_ = 0;
    std::int64_t smootherStage_ = -1;
};
