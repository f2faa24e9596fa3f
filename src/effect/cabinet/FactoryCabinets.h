// The cabinets that come with the effect: impulse responses of our own
// making, synthesised at the session's rate from models of a speaker, its
// cabinet and a close microphone (FactoryCabinets.cpp describes them), made
// minimum phase so the attack stays tight. Each is level-matched so that the
// factory presets through it play about as loud as they do without one.
#pragma once

#include <span>
#include <vector>

struct FactoryCabinet {
    const char* name;
    // The speaker: its cone's resonance in the box (the low-end corner),
    // where the cone breaks up into ringing zones (the presence peaks), and
    // how steeply its output falls above them.
    double resonanceHz;
    double resonanceQ;
    double breakupHz;  // centre of the break-up region
    double breakupDb;  // its peak over the midrange
    double rollOffHz;  // where the cone's mass takes over
    int rollOffOrder;  // the roll-off's order (6 dB an octave each)
    // The cabinet: an open back lets the rear wave cancel the lows below
    // about openBackHz (0: closed), the box's own air adds boxDb at boxHz,
    // and in a cabinet of several speakers the neighbours' sound reaches the
    // mic neighbourDelayMs later, neighbourLevel as loud, each.
    double openBackHz;
    double boxHz;
    double boxDb;
    int speakers;
    double neighbourDelayMs;
    double neighbourLevel;
    // The microphone: a dynamic close to the grille, offAxisDeg off the
    // cone's axis (a first-order roll-off that moves down as the angle
    // grows), with the proximity effect's low shelf of proximityDb.
    double offAxisDeg;
    double proximityDb;
    // The response's length, and the trim that matches its loudness.
    double seconds;
    double trimDb;
};

std::span<const FactoryCabinet> FactoryCabinetBank();

// The cabinet's impulse response at sampleRate (any rate from 8 kHz up).
std::vector<float> FactoryCabinetResponse(const FactoryCabinet& cabinet, double sampleRate);
