// The show's assets: every texture, mesh and clip, loaded once in a fixed order.
#pragma once

void loadShowAssets();
