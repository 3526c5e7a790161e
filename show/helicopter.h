// The box helicopter: fuselage, main rotor over a swirling hub, side pods, tail boom, fin, tail
// rotor and skids, all loose jittering boxes. Relies on the shared generator and the box drawer.
#pragma once

// Draws the helicopter at the current modelview matrix in the caller's colour and lighting state.
// t drives the jitter; rotorAngle, in degrees, turns the main rotor about y and the tail rotor
// about x.
void vortDrawHelicopter(float t, float rotorAngle);
