// The box tank: two running caterpillar tracks, hull, deck, end plates, a turret and a barrel, all
// loose jittering boxes that swell with the bass and fly apart after a blast. Relies on the shared
// generator and table sine, the music spectrum and the box drawer.
#pragma once

// Draws the tank at the current modelview matrix in the caller's colour and lighting state.
// t: animation time (the track links go once round per unit); turretAngle: turret and barrel
// rotation about y in degrees; blastTime: how long the boxes have been flying since the blast
// (0 or less: intact, and only then the barrel is drawn). Reads vortSpectrum[0].
void vortDrawTank(float t, float turretAngle, float blastTime);
