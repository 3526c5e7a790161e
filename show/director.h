// The timeline director: builds every frame of the show from the music position.
#pragma once

void drawShowFrame();
